// Each vx7cli device command mapped onto one device link operation.
#include "DeviceCommandTable.h"

#include "CliArguments.h"
#include "SendCommandLine.h"
#include "UnitVX7.h"

#include <cstdio>

namespace {

using Args = std::vector<std::string>;
using Flags = std::set<std::string>;
using SetOperation = ResultCode (*)(TPortHandle, std::uint32_t, bool);
using ReadOperation = ResultCode (*)(TPortHandle, std::uint32_t&);
using QuadOperation = ResultCode (*)(TPortHandle, AxisQuad&);
using ValueOperation = ResultCode (*)(TPortHandle, std::uint32_t);
using FieldOperation = ResultCode (*)(TPortHandle, std::string_view);

constexpr int kPlaneCount = 6;

std::string HexWord(std::uint32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

void AddStatusFields(const DeviceStatus& status, NamedValues& values)
{
    values.emplace_back("ErrorBit", std::to_string(status.ErrorBit));
    values.emplace_back("FifoEnabled", std::to_string(status.FifoEnabled));
    values.emplace_back("DelayBit", std::to_string(status.DelayBit));
    values.emplace_back("RunState", std::to_string(status.RunState));
    values.emplace_back("Switches", std::to_string(status.Switches));
    values.emplace_back("FlagBits", std::to_string(status.FlagBits));
}

DeviceCommandEntry Control(const char* name, const char* label, ResultCode (*operation)(TPortHandle))
{
    return {name, "", {}, {}, label, [operation](const Args&, const Flags&) -> DeviceAction {
                return [operation](TPortHandle port, NamedValues&) { return operation(port); };
            }};
}

DeviceCommandEntry Setting(const char* name, const char* label, SetOperation operation)
{
    return {name, "V [--fifo]", {"V"}, {"--fifo"}, label, [operation](const Args& args, const Flags& flags) {
                const std::uint32_t value = ArgUInt32(args[0]);
                const bool viaFifo = flags.count("--fifo") != 0;
                return DeviceAction([=](TPortHandle port, NamedValues&) { return operation(port, value, viaFifo); });
            }};
}

DeviceCommandEntry SingleRead(const char* name, const char* label, const char* valueName, ReadOperation operation)
{
    return {name, "", {}, {}, label, [=](const Args&, const Flags&) -> DeviceAction {
                return [=](TPortHandle port, NamedValues& values) {
                    std::uint32_t value = 0;
                    ResultCode result = operation(port, value);
                    values.emplace_back(valueName, std::to_string(value));
                    return result;
                };
            }};
}

DeviceCommandEntry FieldCommand(const char* name, const char* label, FieldOperation operation)
{
    return {name, "FIELDS", {"FIELDS"}, {}, label, [operation](const Args& args, const Flags&) -> DeviceAction {
                const std::string fields = args[0];
                return [=](TPortHandle port, NamedValues&) { return operation(port, fields); };
            }};
}

DeviceCommandEntry ValueCommand(const char* name, const char* argument, const char* label, ValueOperation operation)
{
    return {name, argument, {argument}, {}, label, [operation](const Args& args, const Flags&) -> DeviceAction {
                const std::uint32_t value = ArgUInt32(args[0]);
                return [=](TPortHandle port, NamedValues&) { return operation(port, value); };
            }};
}

DeviceCommandEntry QuadRead(const char* name, const char* label, QuadOperation operation)
{
    return {name, "", {}, {}, label, [operation](const Args&, const Flags&) -> DeviceAction {
                return [operation](TPortHandle port, NamedValues& values) {
                    AxisQuad quad;
                    ResultCode result = operation(port, quad);
                    values = {{"X", std::to_string(quad.X)}, {"Y", std::to_string(quad.Y)},
                              {"Z", std::to_string(quad.Z)}, {"U", std::to_string(quad.U)}};
                    return result;
                };
            }};
}

DeviceAction PrepareCircle(const Args& args, const Flags& flags)
{
    const std::uint32_t number = ArgUInt32(args[0]);
    const std::int32_t axis1 = ArgInt32(args[1]);
    const std::int32_t axis2 = ArgInt32(args[2]);
    const std::int32_t i = ArgInt32(args[3]);
    const std::int32_t j = ArgInt32(args[4]);
    const std::int32_t plane = ArgInt32(args[5]);
    // The device link sends nothing for other planes and reports success;
    // a script should hear about its mistake instead.
    if (plane < 0 || plane >= kPlaneCount)
        throw UsageError("PLANE is 0 (XY), 1 (XZ), 2 (XU), 3 (YZ), 4 (YU) or 5 (ZU)");
    const bool clockwise = flags.count("--cw") != 0;
    const bool ijIncremental = flags.count("--inc-ij") != 0;
    const bool endPointIncremental = flags.count("--inc-ep") != 0;
    return [=](TPortHandle port, NamedValues&) {
        return MoveCircular(port, number, axis1, axis2, i, j, plane, clockwise, ijIncremental, endPointIncremental);
    };
}

DeviceAction PrepareGetActs(const Args&, const Flags&)
{
    return [](TPortHandle port, NamedValues& values) {
        DeviceActs acts;
        ResultCode result = GetActs(port, acts);
        // The record keeps the decoded fields only; the word is rebuilt.
        values.emplace_back("status", HexWord(EncodeStatusWord(acts)));
        AddStatusFields(acts, values);
        values.emplace_back("PosX", std::to_string(acts.PosX));
        values.emplace_back("PosY", std::to_string(acts.PosY));
        values.emplace_back("PosZ", std::to_string(acts.PosZ));
        values.emplace_back("PosU", std::to_string(acts.PosU));
        // Shown unsigned, as the panel shows them.
        values.emplace_back("CurrentLine", std::to_string(static_cast<std::uint32_t>(acts.CurrentLine)));
        values.emplace_back("Velocity", std::to_string(acts.Velocity));
        return result;
    };
}

DeviceAction PrepareStatus(const Args&, const Flags&)
{
    return [](TPortHandle port, NamedValues& values) {
        std::uint32_t word = 0;
        ResultCode result = GetStatus(port, word);
        values.emplace_back("status", HexWord(word));
        AddStatusFields(DecodeStatusWord(word), values);
        return result;
    };
}

DeviceAction PrepareVersion(const Args&, const Flags&)
{
    return [](TPortHandle port, NamedValues& values) {
        std::uint32_t word = 0;
        ResultCode result = GetVersion(port, word);
        values.emplace_back("version", FormatVersion(word));
        return result;
    };
}

DeviceAction PrepareI2cWrite(const Args& args, const Flags&)
{
    const auto address = static_cast<std::uint8_t>(ArgHex32(args[0]));
    const std::string data = args[1];
    return [=](TPortHandle port, NamedValues&) { return I2cWrite(port, address, data); };
}

DeviceAction PrepareI2cRead(const Args& args, const Flags&)
{
    const auto address = static_cast<std::uint8_t>(ArgHex32(args[0]));
    const std::int32_t typed = ArgInt32(args[1]);
    // A count that does not fit a byte becomes 0, which the device link
    // refuses like any count outside 1..32, rather than wrapping into range.
    const auto count = static_cast<std::uint8_t>(typed >= 0 && typed <= 255 ? typed : 0);
    return [=](TPortHandle port, NamedValues& values) {
        std::string data;
        ResultCode result = I2cRead(port, address, count, data);
        values.emplace_back("data", data);
        return result;
    };
}

DeviceAction PrepareSend(const Args& args, const Flags&)
{
    const std::string line = args[0];
    return [=](TPortHandle port, NamedValues&) { return SendCommandLine(port, line); };
}

std::vector<DeviceCommandEntry> BuildTable()
{
    return {
        Control("hardstop", "hardstop:..", HardStop),
        Control("softstop", "softstop:..", SoftStop),
        Control("fiforeset", "fifo reset:..", ResetFifo),
        Control("continue", "continue:..", ContinueMotion),
        Control("resetflags", "reset esflag:..", ResetSwitchFlags),
        Setting("setvmax", "set vmax:..", SetVmax),
        Setting("setvmin", "set vmin:..", SetVmin),
        Setting("setaccel", "set accel:..", SetAccel),
        Setting("setdecel", "set decel:..", SetDecel),
        SingleRead("getvmax", "get vmax:..", "vmax", GetVmax),
        SingleRead("getvmin", "get vmin:..", "vmin", GetVmin),
        SingleRead("getvact", "get vact:..", "vact", GetVact),
        SingleRead("getaccel", "get accel:..", "accel", GetAccel),
        SingleRead("getdecel", "get decel:..", "decel", GetDecel),
        ValueCommand("delay", "US", "delay:..", SetDelay),
        ValueCommand("setra", "N", "set radius error:..", SetRadiusAccuracy),
        SingleRead("getra", "get radius err:..", "ra", GetRadiusAccuracy),
        FieldCommand("rel", "relative:..", [](TPortHandle p, std::string_view f) { return MoveLinear(p, f, true); }),
        FieldCommand("abs", "absolute:..", [](TPortHandle p, std::string_view f) { return MoveLinear(p, f, false); }),
        FieldCommand("act", "zero position:..", SetActualPosition),
        {"circle", "NUM AX1 AX2 I J PLANE [--cw] [--inc-ij] [--inc-ep]", {"NUM", "AX1", "AX2", "I", "J", "PLANE"},
         {"--cw", "--inc-ij", "--inc-ep"}, "circular:..", PrepareCircle},
        QuadRead("actpos", "get act. position:..", GetActualPosition),
        QuadRead("targpos", "get target position:..", GetTargetPosition),
        {"getacts", "", {}, {}, "get acts:..", PrepareGetActs},
        {"status", "", {}, {}, "get status:..", PrepareStatus},
        SingleRead("cmdnum", "cmd num:..", "cmdnum", GetCommandNumber),
        {"version", "", {}, {}, "get version:..", PrepareVersion},
        {"i2cwrite", "ADDR HEXDATA", {"ADDR", "HEXDATA"}, {}, "write i2c:..", PrepareI2cWrite},
        {"i2cread", "ADDR COUNT", {"ADDR", "COUNT"}, {}, "read i2c:..", PrepareI2cRead},
        ValueCommand("i2cclock", "KHZ", "set scl:..", I2cSetClock),
        {"send", "LINE", {"LINE"}, {}, "send:..", PrepareSend},
    };
}

} // namespace

const std::vector<DeviceCommandEntry>& DeviceCommands()
{
    static const std::vector<DeviceCommandEntry> table = BuildTable();
    return table;
}

const DeviceCommandEntry* FindDeviceCommand(const std::string& name)
{
    for (const DeviceCommandEntry& entry : DeviceCommands()) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}
