// The device's I2C bus master with the slaves attached to it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class I2cSlave {
public:
    virtual ~I2cSlave() = default;
    virtual void Write(const std::vector<std::uint8_t>& data) = 0;
    virtual std::vector<std::uint8_t> Read(std::size_t count) = 0;
};

class I2cBus {
public:
    static constexpr std::size_t MaxTransfer = 32;

    // A bus with the 256-byte memory at 7-bit address 0x21 (bus byte 0x42).
    static I2cBus WithDefaultSlaves();

    void Attach(std::uint8_t address7, std::unique_ptr<I2cSlave> slave);
    // Null when no slave answers the 7-bit address.
    I2cSlave* Find(std::uint8_t address7) const;

    bool SetClock(std::uint32_t kHz); // 25, 50 or 100
    std::uint32_t ClockKHz() const { return clockKHz_; }

private:
    std::map<std::uint8_t, std::unique_ptr<I2cSlave>> slaves_;
    std::uint32_t clockKHz_ = 100;
};
