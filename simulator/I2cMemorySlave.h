// A 256-byte memory on the I2C bus: the first byte written sets the register pointer,
// further bytes are stored from it; reads start at the pointer. The pointer wraps at 256.
#pragma once

#include "I2cBus.h"

#include <array>

class I2cMemorySlave : public I2cSlave {
public:
    void Write(const std::vector<std::uint8_t>& data) override;
    std::vector<std::uint8_t> Read(std::size_t count) override;

private:
    std::array<std::uint8_t, 256> memory_{};
    std::uint8_t pointer_ = 0;
};
