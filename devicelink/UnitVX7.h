// The VX7 protocol: exchange shapes under DeviceLock, the command set, and
// the device status. Every operation is one request/reply exchange.
#pragma once

#include "DeviceStatus.h"
#include "UnitComport.h"
#include "UnitErrorCode.h"

#include <cstdint>
#include <string>
#include <string_view>

// ---- reply judging (pure) ----
// Trims bytes 0..32 at both ends.
std::string_view TrimReply(std::string_view text);
ResultCode ErrorWordToCode(std::string_view word);
ResultCode CheckReply(std::string_view expectedEcho, std::string_view trimmedReply);
// A request that holds a byte below 32 could split into two device
// commands; such requests are refused with ERR_PARAM_INVALID, unsent.
bool RequestTextIsSafe(std::string_view text);

// ---- exchange shapes ----
ResultCode SendSimpleCommand(TPortHandle port, std::string_view word);
ResultCode SendValueCommand(TPortHandle port, std::string_view word, std::uint32_t value);
ResultCode ReadNumber(TPortHandle port, std::string_view word, std::uint32_t& value);
ResultCode QueryText(TPortHandle port, std::string_view word, std::string_view arguments,
                     std::string& payload);
// SendCommandLine is declared in SendCommandLine.h: only the streaming
// programs link it.

// ---- control commands ----
ResultCode HardStop(TPortHandle port);
ResultCode SoftStop(TPortHandle port);
ResultCode ResetFifo(TPortHandle port);
ResultCode ContinueMotion(TPortHandle port);
ResultCode ResetSwitchFlags(TPortHandle port);

// ---- settings ----
ResultCode SetVmax(TPortHandle port, std::uint32_t value, bool viaFifo);
ResultCode SetVmin(TPortHandle port, std::uint32_t value, bool viaFifo);
ResultCode SetAccel(TPortHandle port, std::uint32_t value, bool viaFifo);
ResultCode SetDecel(TPortHandle port, std::uint32_t value, bool viaFifo);
ResultCode SetDelay(TPortHandle port, std::uint32_t microseconds);
ResultCode SetRadiusAccuracy(TPortHandle port, std::uint32_t value); // low byte sent
ResultCode I2cSetClock(TPortHandle port, std::uint32_t kHz);         // 25, 50, 100

// ---- motion ----
ResultCode MoveLinear(TPortHandle port, std::string_view fields, bool relative);
ResultCode SetActualPosition(TPortHandle port, std::string_view fields);
// plane: 0 XY, 1 XZ, 2 XU, 3 YZ, 4 YU, 5 ZU; any other index sends nothing, 0.
ResultCode MoveCircular(TPortHandle port, std::uint32_t commandNumber, std::int32_t axis1,
                        std::int32_t axis2, std::int32_t i, std::int32_t j, int plane,
                        bool clockwise, bool ijIncremental, bool endPointIncremental);

// ---- single-number reads ----
ResultCode GetVersion(TPortHandle port, std::uint32_t& value);
ResultCode GetVmax(TPortHandle port, std::uint32_t& value);
ResultCode GetVmin(TPortHandle port, std::uint32_t& value);
ResultCode GetVact(TPortHandle port, std::uint32_t& value);
ResultCode GetAccel(TPortHandle port, std::uint32_t& value);
ResultCode GetDecel(TPortHandle port, std::uint32_t& value);
ResultCode GetStatus(TPortHandle port, std::uint32_t& value);
ResultCode GetCommandNumber(TPortHandle port, std::uint32_t& value);
ResultCode GetRadiusAccuracy(TPortHandle port, std::uint32_t& value);

// ---- multi-value reads (may throw ConversionError after the lock is released) ----
struct AxisQuad {
    std::int32_t X = 0, Y = 0, Z = 0, U = 0;
};
ResultCode ReadAxisQuad(TPortHandle port, std::string_view word, AxisQuad& quad);
ResultCode GetActualPosition(TPortHandle port, AxisQuad& quad);
ResultCode GetTargetPosition(TPortHandle port, AxisQuad& quad);
ResultCode GetActs(TPortHandle port, DeviceActs& acts);

// ---- I2C (address is the bus byte; bit 0 is set by the operation) ----
ResultCode I2cWrite(TPortHandle port, std::uint8_t address, std::string_view hexData);
ResultCode I2cRead(TPortHandle port, std::uint8_t address, std::uint8_t count, std::string& hexData);

// ---- payload parsers (pure; the exchanges above use them) ----
ResultCode ParseAxisQuad(std::string_view payload, AxisQuad& quad);
ResultCode ParseActs(std::string_view payload, DeviceActs& acts);
