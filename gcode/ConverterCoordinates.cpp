// Work offsets (G54 to G59.3), G10 L2 and L20, the G92 family, G53, and G28
// and G30 with the positions G28.1 and G30.1 store. The job's lines change
// the converter's copy of the coordinate systems and list each change for
// whoever runs the job.
#include "uVX7Converter.h"

#include "CommandWords.h"

#include <cmath>

namespace {

constexpr char AxisLetters[] = {'X', 'Y', 'Z'};
constexpr std::uint32_t AxisLetterBits = (1u << ('X' - 'A')) | (1u << ('Y' - 'A')) | (1u << ('Z' - 'A'));

// The member of `codes` on the line, the first in table order, or -1;
// `another` when a different member is there too.
std::int32_t FindMember(const TCodeList& list, std::span<const std::int32_t> codes, bool& another)
{
    std::size_t best = codes.size();
    another = false;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        for (std::size_t rank = 0; rank < codes.size(); ++rank) {
            if (codes[rank] != list[i].Number || rank == best)
                continue;
            another = another || best != codes.size();
            best = std::min(best, rank);
        }
    }
    return best == codes.size() ? -1 : codes[best];
}

// "X, Z" for the axes of the mask.
std::string AxisList(std::uint8_t axes)
{
    std::string text;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if ((axes >> axis & 1u) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += AxisLetters[axis];
    }
    return text;
}

} // namespace

ResultCode TGCodeConverter::CheckCoordinateCodes(const TGCodeLine& line, bool coordinateCode, bool workOffset)
{
    bool another = false;
    if (workOffset) {
        const int fixture = FixtureOfCode(FindMember(line.GCodes, CodeGroup::WorkOffset, another));
        if (another)
            return ERR_MULTI_GCODE;
        // G54 serves unset; a job in another offset nobody set would cut
        // wherever its zero happens to be.
        if (fixture > 0 && !Coordinates().IsSet(static_cast<std::size_t>(fixture)))
            return Refuse(ERR_MISSING_PARAM,
                          std::string(FixtureName(static_cast<std::size_t>(fixture))) +
                              ": this work offset was never set: set it in the window, or with G10 L2 P" +
                              std::to_string(fixture + 1) + " earlier in the job");
        lineCoordinates_.Fixture = fixture;
    }
    if (!coordinateCode)
        return RESULT_SUCCESS;
    const std::int32_t code = FindMember(line.GCodes, CodeRole::Coordinate, another);
    if (another)
        return ERR_MULTI_GCODE;
    lineCoordinates_.Code = code;
    const std::uint8_t given = GivenAxes();
    switch (code) {
    case CodeNumber::G10:
        return CheckOffsetSetting();
    case CodeNumber::G53: {
        if (given == 0)
            return RESULT_SUCCESS;
        bool otherMotion = false;
        std::int32_t motion = FindMember(line.GCodes, CodeGroup::Motion, otherMotion);
        if (motion < 0)
            motion = Param.MotionMode;
        if (motion != CodeNumber::G0 && motion != CodeNumber::G1)
            return Refuse(ERR_GCODE_NOT_SUPPORTED, "G53 moves under G0 or G1 only");
        return CheckReference("G53", given);
    }
    case CodeNumber::G28_1:
    case CodeNumber::G30_1:
        return CheckReference(code == CodeNumber::G28_1 ? "G28.1" : "G30.1", 7);
    default:
        return RESULT_SUCCESS;
    }
}

// G10 L2 and L20 set a work offset; the other forms (tool tables and the
// like) keep what the controller does not have, and with axis words they
// would be lost.
ResultCode TGCodeConverter::CheckOffsetSetting()
{
    const double l = Param.Given('L') ? Param.Word('L') : -1;
    if (l != 2 && l != 20) {
        if (GivenAxes() != 0)
            return Refuse(ERR_GCODE_NOT_SUPPORTED, "G10 with axis words is supported as G10 L2 and G10 L20 (work "
                                                   "offsets) only: it would move where the file does not ask");
        return RESULT_SUCCESS;
    }
    const std::string form = l == 2 ? "G10 L2" : "G10 L20";
    if (!Param.Given('P'))
        return Refuse(ERR_MISSING_PARAM, form + " needs P: 1 to 9 for G54 to G59.3, 0 for the active offset");
    const double p = Param.Word('P');
    if (!(p >= 0 && p <= static_cast<double>(CoordinateSystems::FixtureCount) && p == std::floor(p)))
        return Refuse(ERR_BAD_NUMBER, form + ": P must be a whole number from 0 to 9");
    if (Param.Given('R') && Param.Word('R') != 0)
        return Refuse(ERR_GCODE_NOT_SUPPORTED, form + " R: rotated coordinate systems are not supported");
    lineCoordinates_.Target = static_cast<int>(p);
    lineCoordinates_.RelativeToPosition = l == 20;
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::CheckReference(const char* code, std::uint8_t axes)
{
    std::uint8_t missing = 0;
    for (std::size_t axis = 0; axis < 3; ++axis)
        if ((axes >> axis & 1u) != 0 && !Param.ReferenceKnown[axis])
            missing = static_cast<std::uint8_t>(missing | 1u << axis);
    if (missing == 0)
        return RESULT_SUCCESS;
    refusal_ = std::string(code) + " on " + AxisList(missing) + ": the machine has no reference: home it first";
    return ERR_GCODE_NOT_SUPPORTED;
}

void TGCodeConverter::SelectFixture(TGCodeLine& line, std::uint32_t lineIndex)
{
    const std::int32_t code = CodeGroup::WorkOffset[static_cast<std::size_t>(lineCoordinates_.Fixture)];
    for (int i = TGCodeLine::FindCode(line.GCodes, code); i >= 0; i = TGCodeLine::FindCode(line.GCodes, code))
        line.GCodes.Delete(static_cast<std::size_t>(i));
    if (Coordinates().Active == lineCoordinates_.Fixture)
        return;
    CoordinateChange change;
    change.What = CoordinateChange::Kind::Select;
    change.Index = static_cast<std::uint8_t>(lineCoordinates_.Fixture);
    ChangeCoordinates(change, lineIndex);
}

ResultCode TGCodeConverter::ApplyCoordinateCode(std::uint32_t lineIndex)
{
    const CoordinateSystems& systems = Coordinates();
    CoordinateChange change;
    switch (lineCoordinates_.Code) {
    case CodeNumber::G10:
        return SetOffsetFromWords(lineIndex);
    case CodeNumber::G92:
        return SetShiftFromWords(lineIndex);
    case CodeNumber::G92_1:
        if (!systems.HasShift() && !systems.ShiftSuspended)
            return RESULT_SUCCESS;
        change.What = CoordinateChange::Kind::ClearShift;
        break;
    case CodeNumber::G92_2:
        if (systems.ShiftSuspended)
            return RESULT_SUCCESS;
        change.What = CoordinateChange::Kind::SuspendShift;
        break;
    case CodeNumber::G92_3:
        if (!systems.ShiftSuspended)
            return RESULT_SUCCESS;
        change.What = CoordinateChange::Kind::RestoreShift;
        break;
    case CodeNumber::G28_1:
    case CodeNumber::G30_1:
        return StorePosition(lineCoordinates_.Code == CodeNumber::G28_1 ? 0 : 1, lineIndex);
    default:
        return RESULT_SUCCESS;
    }
    ChangeCoordinates(change, lineIndex);
    return RESULT_SUCCESS;
}

// G10 L2: the offset is the words, in machine coordinates, in either
// distance mode. G10 L20: the offset that gives the tool's position the
// words as its coordinates (with the G92 shift in force).
ResultCode TGCodeConverter::SetOffsetFromWords(std::uint32_t lineIndex)
{
    if (lineCoordinates_.Target < 0)
        return RESULT_SUCCESS;
    const CoordinateSystems& systems = Coordinates();
    CoordinateChange change;
    change.What = CoordinateChange::Kind::SetFixture;
    change.Index = static_cast<std::uint8_t>(lineCoordinates_.Target == 0 ? systems.Active
                                                                           : lineCoordinates_.Target - 1);
    const bool fromPosition = lineCoordinates_.RelativeToPosition;
    return ChangeFromWords(change, "G10: the offset", lineIndex, [&](int axis, std::int32_t word) -> std::int64_t {
        if (!fromPosition)
            return word;
        UsePosition(axis);
        return steps_[static_cast<std::size_t>(axis)] - systems.ShiftOf(axis) - word;
    });
}

// G92: the shift that gives the tool's position the words as its
// coordinates, in either distance mode.
ResultCode TGCodeConverter::SetShiftFromWords(std::uint32_t lineIndex)
{
    const CoordinateSystems& systems = Coordinates();
    CoordinateChange change;
    change.What = CoordinateChange::Kind::SetShift;
    return ChangeFromWords(change, "G92: the shift", lineIndex, [&](int axis, std::int32_t word) -> std::int64_t {
        UsePosition(axis);
        const auto k = static_cast<std::size_t>(axis);
        return steps_[k] - systems.Fixture[systems.Active][k] - word;
    });
}

// The change's values from the line's axis words, each word's steps made
// into the value kept by `value`; made when the line gave any.
template <class Value>
ResultCode TGCodeConverter::ChangeFromWords(CoordinateChange& change, const char* what, std::uint32_t lineIndex,
                                            Value&& value)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (!Param.Given(AxisLetters[axis]))
            continue;
        std::int32_t word = 0;
        double exact = 0;
        if (!Param.TryUnitsToSteps(Param.Word(AxisLetters[axis]), word, exact))
            return ERR_BAD_NUMBER;
        const std::int64_t kept = value(axis, word);
        if (!FitsInt32(kept))
            return Refuse(ERR_BAD_NUMBER, std::string(what) + " lies outside the device's step range");
        change.Values[static_cast<std::size_t>(axis)] = static_cast<std::int32_t>(kept);
        change.Axes = static_cast<std::uint8_t>(change.Axes | 1u << axis);
    }
    if (change.Axes != 0)
        ChangeCoordinates(change, lineIndex);
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::StorePosition(int which, std::uint32_t lineIndex)
{
    CoordinateChange change;
    change.What = CoordinateChange::Kind::SetStored;
    change.Index = static_cast<std::uint8_t>(which);
    change.Axes = 7;
    for (int axis = 0; axis < 3; ++axis) {
        UsePosition(axis);
        const std::int64_t position = steps_[static_cast<std::size_t>(axis)];
        if (!FitsInt32(position))
            return ERR_BAD_NUMBER;
        change.Values[static_cast<std::size_t>(axis)] = static_cast<std::int32_t>(position);
    }
    ChangeCoordinates(change, lineIndex);
    return RESULT_SUCCESS;
}

// G53: the words are machine coordinates for this line, in either distance
// mode; CheckCoordinateCodes made sure of G0 or G1 and of the reference.
ResultCode TGCodeConverter::AppendMachineMove(std::uint32_t lineIndex)
{
    StepTriple target{};
    std::array<double, 3> exact{};
    std::uint8_t axes = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto k = static_cast<std::size_t>(axis);
        if (!Param.Given(AxisLetters[axis]))
            continue;
        std::int32_t field = 0;
        if (!AxisField(AxisLetters[axis], -1, field, exact[k]))
            return ERR_BAD_NUMBER;
        target[k] = field;
        axes = static_cast<std::uint8_t>(axes | 1u << axis);
    }
    UseSpeed(Param.MotionMode == CodeNumber::G0 ? DeviceSpeed::Rapid : DeviceSpeed::Feed, lineIndex);
    AppendMoveLine(CommandWord::MoveAbsolute, target, axes, lineIndex);
    for (int axis = 0; axis < 3; ++axis)
        if ((axes >> axis & 1u) != 0)
            SetPosition(axis, target[static_cast<std::size_t>(axis)], exact[static_cast<std::size_t>(axis)], true);
    usedLetters_ |= AxisLetterBits;
    return RESULT_SUCCESS;
}

// G28 and G30: at rapid to the point the words name, in the distance mode
// in force, then the named axes alone to the stored position. Without words
// or without a reference on those axes nothing moves, and a note says so.
ResultCode TGCodeConverter::AppendHoming(std::uint32_t lineIndex)
{
    usedLetters_ |= AxisLetterBits;
    const std::uint8_t axes = GivenAxes();
    if (axes == 0) {
        notes_.Add(NoteKind::HomingPoint);
        return RESULT_SUCCESS;
    }
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if ((axes >> axis & 1u) != 0 && !Param.ReferenceKnown[axis]) {
            notes_.Add(NoteKind::HomingWithoutReference);
            return RESULT_SUCCESS;
        }
    }
    if (const ResultCode result = AppendLinearMove(DeviceSpeed::Rapid, lineIndex); result != RESULT_SUCCESS)
        return result;
    const AxisSteps& stored = Coordinates().Stored[lineCoordinates_.Code == CodeNumber::G28 ? 0 : 1];
    StepTriple target{};
    for (std::size_t axis = 0; axis < 3; ++axis)
        target[axis] = stored[axis];
    AppendMoveLine(CommandWord::MoveAbsolute, target, axes, lineIndex);
    for (int axis = 0; axis < 3; ++axis) {
        const auto k = static_cast<std::size_t>(axis);
        if ((axes >> axis & 1u) != 0)
            SetPosition(axis, target[k], static_cast<double>(target[k]), true);
    }
    return RESULT_SUCCESS;
}

std::uint8_t TGCodeConverter::GivenAxes() const
{
    std::uint8_t axes = 0;
    for (int axis = 0; axis < 3; ++axis)
        axes = static_cast<std::uint8_t>(axes | (Param.Given(AxisLetters[axis]) ? 1u << axis : 0u));
    return axes;
}

void TGCodeConverter::ChangeCoordinates(CoordinateChange change, std::uint32_t lineIndex)
{
    change.Line = lineIndex;
    if (!jobCoordinates_)
        jobCoordinates_ = Param.Coordinates;
    ApplyChange(*jobCoordinates_, change);
    coordinateChanges_.push_back(change);
}
