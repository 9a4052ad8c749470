// The converter's position, the velocity lines of feed and rapid moves, and
// straight moves.
#include "uVX7Converter.h"

#include "CommandWords.h"

#include <cmath>

namespace {

constexpr char AxisLetters[] = {'X', 'Y', 'Z'};
constexpr double MmPerInch = 25.4;

} // namespace

// A device line or a decision took the position on this axis: before the
// job's first absolute word there, that is the start position.
void TGCodeConverter::UsePosition(int axis)
{
    if (!known_[static_cast<std::size_t>(axis)])
        startDependent_ = true;
}

double TGCodeConverter::MmPerStep() const
{
    return std::abs(Param.UnitsPerStep()) * (Param.LengthUnit() != 0 ? MmPerInch : 1.0);
}

void TGCodeConverter::AppendSpeedLines(const TGCodeParam& profile, std::uint32_t lineIndex)
{
    const std::pair<std::string_view, std::uint32_t> settings[] = {
        {CommandWord::SetVmaxFifo, profile.Vmax()},
        {CommandWord::SetVminFifo, profile.Vmin()},
        {CommandWord::SetAccelFifo, profile.Accel()},
        {CommandWord::SetDecelFifo, profile.Decel()},
    };
    for (const auto& [word, value] : settings) {
        Output.Begin(lineIndex);
        Output.Put(word);
        Output.Put(':');
        Output.PutUnsigned(value);
        Output.End();
    }
}

void TGCodeConverter::SwitchSpeed(DeviceSpeed speed, std::uint32_t lineIndex)
{
    if (speed == DeviceSpeed::Rapid) {
        TGCodeParam rapid = Param;
        rapid.SetVmax(Param.RapidVmax());
        AppendSpeedLines(rapid, lineIndex);
    } else {
        AppendSpeedLines(Param, lineIndex);
    }
    speed_ = speed;
}

ResultCode TGCodeConverter::AppendLinearMove(DeviceSpeed speed, std::uint32_t lineIndex)
{
    const bool absolute = Param.DistanceMode == CodeNumber::G90;
    StepTriple steps{};
    std::array<double, 3> exact{};
    std::uint8_t axes = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!Param.Given(AxisLetters[axis]))
            continue;
        std::int32_t field = 0;
        if (!AxisField(AxisLetters[axis], absolute ? axis : -1, field, exact[axis]))
            return ERR_BAD_NUMBER;
        steps[axis] = field;
        axes = static_cast<std::uint8_t>(axes | (1u << axis));
    }
    UseSpeed(speed, lineIndex);
    AppendMoveLine(absolute ? CommandWord::MoveAbsolute : CommandWord::MoveRelative, steps, axes, lineIndex);
    for (int axis = 0; axis < 3; ++axis) {
        if ((axes & (1u << axis)) == 0)
            continue;
        if (absolute)
            SetPosition(axis, steps[axis], exact[axis], true);
        else
            SetPosition(axis, steps_[axis] + steps[axis], exact_[axis] + exact[axis], false);
    }
    usedLetters_ |= (1u << ('X' - 'A')) | (1u << ('Y' - 'A')) | (1u << ('Z' - 'A'));
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::AppendAbsoluteMove(const StepTriple& target, std::uint8_t axes, std::uint32_t lineIndex)
{
    for (int axis = 0; axis < 3; ++axis)
        if ((axes & (1u << axis)) != 0 && !FitsInt32(target[axis]))
            return ERR_BAD_NUMBER;
    AppendMoveLine(CommandWord::MoveAbsolute, target, axes, lineIndex);
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::AppendRelativeMove(const StepTriple& by, std::uint32_t lineIndex)
{
    for (const std::int64_t distance : by)
        if (!FitsInt32(distance))
            return ERR_BAD_NUMBER;
    AppendMoveLine(CommandWord::MoveRelative, by, 7, lineIndex);
    return RESULT_SUCCESS;
}

// "s51:N7X1000Z-5": the word, the line number, then the named axes in the
// order X, Y, Z.
void TGCodeConverter::AppendMoveLine(std::string_view word, const StepTriple& values, std::uint8_t axes,
                                     std::uint32_t lineIndex)
{
    BeforeMove(lineIndex);
    Output.Begin(lineIndex);
    Output.Put(word);
    Output.Put(":N");
    Output.PutUnsigned(lineIndex);
    for (int axis = 0; axis < 3; ++axis) {
        if ((axes & (1u << axis)) == 0)
            continue;
        Output.Put(AxisLetters[axis]);
        Output.PutSigned(values[axis]);
    }
    Output.End();
}
