// Every device command word, declared once for the converter, the engine,
// the panels, the command-line tool and the simulator.
#pragma once

#include <optional>
#include <string_view>

namespace CommandWord {
inline constexpr std::string_view HardStop = "d";
inline constexpr std::string_view SoftStop = "t";
inline constexpr std::string_view ResetFifo = "r";
inline constexpr std::string_view ContinueMotion = "c";
inline constexpr std::string_view ResetSwitchFlags = "f";

inline constexpr std::string_view SetVmax = "s1";
inline constexpr std::string_view SetVmin = "s2";
inline constexpr std::string_view SetAccel = "s3";
inline constexpr std::string_view SetDecel = "s4";
inline constexpr std::string_view SetVmaxFifo = "s5";
inline constexpr std::string_view SetVminFifo = "s6";
inline constexpr std::string_view SetAccelFifo = "s7";
inline constexpr std::string_view SetDecelFifo = "s8";
inline constexpr std::string_view SetDelay = "s40";
inline constexpr std::string_view MoveRelative = "s50";
inline constexpr std::string_view MoveAbsolute = "s51";
inline constexpr std::string_view SetRadiusAccuracy = "s60";
inline constexpr std::string_view SetActualPosition = "s61";

inline constexpr std::string_view GetVersion = "g0";
inline constexpr std::string_view GetVmax = "g1";
inline constexpr std::string_view GetVmin = "g2";
inline constexpr std::string_view GetVact = "g3";
inline constexpr std::string_view GetAccel = "g4";
inline constexpr std::string_view GetDecel = "g5";
inline constexpr std::string_view GetActualPosition = "g6";
inline constexpr std::string_view GetTargetPosition = "g7";
inline constexpr std::string_view GetStatus = "g8";
inline constexpr std::string_view GetCommandNumber = "g9";
inline constexpr std::string_view GetActs = "g10";
inline constexpr std::string_view GetRadiusAccuracy = "g11";

inline constexpr std::string_view I2cWrite = "iw";
inline constexpr std::string_view I2cRead = "ir";
inline constexpr std::string_view I2cSetClock = "if";

inline constexpr std::string_view ErrorEcho = "?";
} // namespace CommandWord

// The device's error words, the payload of a reply whose echo is "?".
namespace ErrorWord {
inline constexpr std::string_view FifoFull = "fifo_full";
inline constexpr std::string_view UnknownCmd = "unknown_cmd";
inline constexpr std::string_view ParamError = "param_error";
inline constexpr std::string_view I2cParamErr = "i2c_param_err";
inline constexpr std::string_view I2cSclErr = "i2c_scl_err";
inline constexpr std::string_view Running = "running";
} // namespace ErrorWord

// Circular move word by the three flags: s52..s59.
constexpr std::string_view CircularWord(bool clockwise, bool endPointIncremental, bool ijIncremental)
{
    constexpr std::string_view words[] = {"s52", "s53", "s54", "s55", "s56", "s57", "s58", "s59"};
    return words[(clockwise ? 0 : 1) + (ijIncremental ? 0 : 2) + (endPointIncremental ? 4 : 0)];
}

struct CircularFlags {
    bool Clockwise = true;
    bool EndPointIncremental = false;
    bool IjIncremental = true;
};

// The three flags of a circular move word; nothing for any other word.
constexpr std::optional<CircularFlags> CircularFlagsOf(std::string_view word)
{
    for (int flags = 0; flags < 8; ++flags) {
        const CircularFlags read{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
        if (CircularWord(read.Clockwise, read.EndPointIncremental, read.IjIncremental) == word)
            return read;
    }
    return std::nullopt;
}
