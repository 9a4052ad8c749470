// The device's status word decoded, the combined status record, run state
// names and the firmware version text.
#pragma once

#include <cstdint>
#include <string>

struct DeviceStatus {
    std::uint8_t ErrorBit = 0;    // bit 13
    std::uint8_t FifoEnabled = 0; // bit 12
    std::uint8_t DelayBit = 0;    // bit 14
    std::uint8_t RunState = 0;    // bits 8-11; 0 = STOPPED
    std::uint8_t Switches = 0;    // bits 0-7: RX RY RZ RU LX LY LZ LU
    std::uint8_t FlagBits = 0;    // bits 24-31, same order
};

struct DeviceActs : DeviceStatus {
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    std::int32_t PosZ = 0;
    std::int32_t PosU = 0;
    std::int32_t CurrentLine = 0;
    std::uint32_t Velocity = 0;
};

DeviceStatus DecodeStatusWord(std::uint32_t word);
// The word rebuilt from its decoded fields (bits 15-23 read as 0).
std::uint32_t EncodeStatusWord(const DeviceStatus& status);
// Panel names: "STOPPED" ... "STOPPING"; empty for 8..15.
std::string RunStateName(unsigned runState);
// "V%u.%2.2u" of the high and low byte of the low 16 bits.
std::string FormatVersion(std::uint32_t versionWord);
