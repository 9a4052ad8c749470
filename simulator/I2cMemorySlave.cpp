// A 256-byte memory on the I2C bus.
#include "I2cMemorySlave.h"

void I2cMemorySlave::Write(const std::vector<std::uint8_t>& data)
{
    if (data.empty())
        return;
    pointer_ = data[0];
    // The 8-bit pointer wraps from 255 to 0, which keeps the index in range: data FE 01 02 03
    // fills addresses 254, 255 and 0.
    for (std::size_t i = 1; i < data.size(); ++i)
        memory_[pointer_++] = data[i];
}

std::vector<std::uint8_t> I2cMemorySlave::Read(std::size_t count)
{
    std::vector<std::uint8_t> data;
    data.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        data.push_back(memory_[pointer_++]);
    return data;
}
