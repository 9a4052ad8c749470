// The device's I2C bus master with the slaves attached to it.
#include "I2cBus.h"

#include "I2cMemorySlave.h"

I2cBus I2cBus::WithDefaultSlaves()
{
    I2cBus bus;
    bus.Attach(0x21, std::make_unique<I2cMemorySlave>());
    return bus;
}

void I2cBus::Attach(std::uint8_t address7, std::unique_ptr<I2cSlave> slave)
{
    // Attaching to an occupied address destroys the slave that was there, so pointers from Find to
    // it become invalid.
    slaves_[address7] = std::move(slave);
}

I2cSlave* I2cBus::Find(std::uint8_t address7) const
{
    auto it = slaves_.find(address7);
    return it == slaves_.end() ? nullptr : it->second.get();
}

bool I2cBus::SetClock(std::uint32_t kHz)
{
    // A refused value leaves the earlier clock in force.
    if (kHz != 25 && kHz != 50 && kHz != 100)
        return false;
    clockKHz_ = kHz;
    return true;
}
