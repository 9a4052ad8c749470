// The command set's one-exchange operations: control, settings, motion
// and the single-number reads.
#include "CommandWords.h"
#include "Exchange.h"
#include "UnitVX7.h"

#include <string>

namespace {

std::string_view SpeedWord(std::string_view immediate, std::string_view viaFifo, bool fifo)
{
    return fifo ? viaFifo : immediate;
}

ResultCode SendFields(TPortHandle port, std::string_view word, std::string_view fields)
{
    std::string request(word);
    request += ": ";
    request += fields;
    return ExchangeAcknowledged(port, request, word);
}

struct AxisPair {
    const char* first;
    const char* second;
};

constexpr AxisPair kPlaneAxes[] = {
    {" x", " y"}, {" x", " z"}, {" x", " u"}, {" y", " z"}, {" y", " u"}, {" z", " u"},
};

} // namespace

ResultCode HardStop(TPortHandle port) { return SendSimpleCommand(port, CommandWord::HardStop); }
ResultCode SoftStop(TPortHandle port) { return SendSimpleCommand(port, CommandWord::SoftStop); }
ResultCode ResetFifo(TPortHandle port) { return SendSimpleCommand(port, CommandWord::ResetFifo); }
ResultCode ContinueMotion(TPortHandle port) { return SendSimpleCommand(port, CommandWord::ContinueMotion); }
ResultCode ResetSwitchFlags(TPortHandle port) { return SendSimpleCommand(port, CommandWord::ResetSwitchFlags); }

ResultCode SetVmax(TPortHandle port, std::uint32_t value, bool viaFifo)
{
    return SendValueCommand(port, SpeedWord(CommandWord::SetVmax, CommandWord::SetVmaxFifo, viaFifo), value);
}

ResultCode SetVmin(TPortHandle port, std::uint32_t value, bool viaFifo)
{
    return SendValueCommand(port, SpeedWord(CommandWord::SetVmin, CommandWord::SetVminFifo, viaFifo), value);
}

ResultCode SetAccel(TPortHandle port, std::uint32_t value, bool viaFifo)
{
    return SendValueCommand(port, SpeedWord(CommandWord::SetAccel, CommandWord::SetAccelFifo, viaFifo), value);
}

ResultCode SetDecel(TPortHandle port, std::uint32_t value, bool viaFifo)
{
    return SendValueCommand(port, SpeedWord(CommandWord::SetDecel, CommandWord::SetDecelFifo, viaFifo), value);
}

ResultCode SetDelay(TPortHandle port, std::uint32_t microseconds)
{
    return SendValueCommand(port, CommandWord::SetDelay, microseconds);
}

ResultCode SetRadiusAccuracy(TPortHandle port, std::uint32_t value)
{
    return SendValueCommand(port, CommandWord::SetRadiusAccuracy, value & 0xFFu);
}

ResultCode MoveLinear(TPortHandle port, std::string_view fields, bool relative)
{
    return SendFields(port, relative ? CommandWord::MoveRelative : CommandWord::MoveAbsolute, fields);
}

ResultCode SetActualPosition(TPortHandle port, std::string_view fields)
{
    return SendFields(port, CommandWord::SetActualPosition, fields);
}

ResultCode MoveCircular(TPortHandle port, std::uint32_t commandNumber, std::int32_t axis1, std::int32_t axis2,
                        std::int32_t i, std::int32_t j, int plane, bool clockwise, bool ijIncremental,
                        bool endPointIncremental)
{
    if (plane < 0 || plane >= static_cast<int>(std::size(kPlaneAxes)))
        return RESULT_SUCCESS;
    const std::string_view word = CircularWord(clockwise, endPointIncremental, ijIncremental);
    const AxisPair& axes = kPlaneAxes[plane];
    std::string request(word);
    request += " n" + std::to_string(commandNumber);
    request += axes.first + std::to_string(axis1);
    request += axes.second + std::to_string(axis2);
    request += " i" + std::to_string(i);
    request += " j" + std::to_string(j);
    return ExchangeAcknowledged(port, request, word);
}

ResultCode GetVersion(TPortHandle port, std::uint32_t& value) { return ReadNumber(port, CommandWord::GetVersion, value); }
ResultCode GetVmax(TPortHandle port, std::uint32_t& value) { return ReadNumber(port, CommandWord::GetVmax, value); }
ResultCode GetVmin(TPortHandle port, std::uint32_t& value) { return ReadNumber(port, CommandWord::GetVmin, value); }
ResultCode GetVact(TPortHandle port, std::uint32_t& value) { return ReadNumber(port, CommandWord::GetVact, value); }
ResultCode GetAccel(TPortHandle port, std::uint32_t& value) { return ReadNumber(port, CommandWord::GetAccel, value); }
ResultCode GetDecel(TPortHandle port, std::uint32_t& value) { return ReadNumber(port, CommandWord::GetDecel, value); }
ResultCode GetStatus(TPortHandle port, std::uint32_t& value) { return ReadNumber(port, CommandWord::GetStatus, value); }

ResultCode GetCommandNumber(TPortHandle port, std::uint32_t& value)
{
    return ReadNumber(port, CommandWord::GetCommandNumber, value);
}

ResultCode GetRadiusAccuracy(TPortHandle port, std::uint32_t& value)
{
    std::uint32_t read = value;
    ResultCode result = ReadNumber(port, CommandWord::GetRadiusAccuracy, read);
    // Only the low byte is the radius accuracy.
    if (result == RESULT_SUCCESS)
        value = read & 0xFFu;
    return result;
}
