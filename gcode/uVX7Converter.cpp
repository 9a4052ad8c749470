// One G-code line to device command lines.
//
// Steps change Param as they run, and a later fault does not undo them:
// 'G20 G21' leaves the unit on inch, 'F600 G4' leaves the new feed in
// force. The controller relies on that state model, so it is kept as is.
#include "uVX7Converter.h"

#include "CommandWords.h"
#include "StopRow.h"

#include <algorithm>
#include <array>

namespace {

constexpr int NoFixture = -1;

// Which groups a code number belongs to, as bits, so that a line's groups
// are found with one pass over its codes instead of a lookup per member.
enum GroupBit : std::uint8_t {
    LengthUnitBit = 1,
    DwellBit = 2,
    PlaneBit = 4,
    DistanceModeBit = 8,
    ArcCenterModeBit = 16,
    MotionBit = 32,
};
// The largest member of any group (G91.1); a larger one fails to compile.
constexpr std::int32_t HighestGroupCode = CodeNumber::G91_1;

// A list of codes and the bit that marks it.
struct CodeTable {
    std::span<const std::int32_t> Codes;
    std::uint8_t Bit;
};
constexpr CodeTable Groups[] = {
    {CodeGroup::LengthUnit, LengthUnitBit},
    {CodeGroup::Dwell, DwellBit},
    {CodeGroup::Plane, PlaneBit},
    {CodeGroup::DistanceMode, DistanceModeBit},
    {CodeGroup::ArcCenterMode, ArcCenterModeBit},
    {CodeGroup::Motion, MotionBit},
};

// Per code number: the bit of its group, and its position in that group
// (a code is in one group only).
struct CodeGroupEntry {
    std::uint8_t Bit;
    std::uint8_t Rank;
};
constexpr std::array<CodeGroupEntry, HighestGroupCode + 1> CodeGroups = [] {
    std::array<CodeGroupEntry, HighestGroupCode + 1> entries{};
    for (const CodeTable& group : Groups) {
        for (std::size_t i = 0; i < group.Codes.size(); ++i)
            entries[static_cast<std::size_t>(group.Codes[i])] = {group.Bit, static_cast<std::uint8_t>(i)};
    }
    return entries;
}();

// A code's rank within the group of the given bit, or -1 when the code is
// no member.
int RankIn(std::int32_t code, std::uint8_t groupBit)
{
    if (code < 0 || code > HighestGroupCode || (CodeGroups[static_cast<std::size_t>(code)].Bit & groupBit) == 0)
        return -1;
    return CodeGroups[static_cast<std::size_t>(code)].Rank;
}

std::uint8_t GroupsOf(const TCodeList& codes)
{
    std::uint8_t groups = 0;
    for (std::size_t i = 0; i < codes.Count(); ++i) {
        const std::int32_t code = codes[i].Number;
        if (code >= 0 && code <= HighestGroupCode)
            groups |= CodeGroups[static_cast<std::size_t>(code)].Bit;
    }
    return groups;
}

// What a code does to the meaning of its line's words, as bits, found in
// one pass like the groups.
enum RoleBit : std::uint8_t {
    AxisWordsNotAMoveBit = 1,
    HomingPointBit = 2,
    CutterCompensationBit = 4,
};
// The largest code with a role (G92.3); a larger one fails to compile.
constexpr std::int32_t HighestRoleCode = CodeNumber::G92_3;

constexpr CodeTable Roles[] = {
    {CodeRole::AxisWordsNotAMove, AxisWordsNotAMoveBit},
    {CodeRole::HomingPoint, HomingPointBit},
    {CodeRole::CutterCompensation, CutterCompensationBit},
};

constexpr std::array<std::uint8_t, HighestRoleCode + 1> CodeRoles = [] {
    std::array<std::uint8_t, HighestRoleCode + 1> roles{};
    for (const CodeTable& role : Roles) {
        for (const std::int32_t code : role.Codes)
            roles[static_cast<std::size_t>(code)] |= role.Bit;
    }
    return roles;
}();

std::uint8_t RolesOf(const TCodeList& codes)
{
    std::uint8_t roles = 0;
    for (std::size_t i = 0; i < codes.Count(); ++i) {
        const std::int32_t code = codes[i].Number;
        if (code >= 0 && code <= HighestRoleCode)
            roles |= CodeRoles[static_cast<std::size_t>(code)];
    }
    return roles;
}

bool AnyGiven(const TGCodeParam& param, std::span<const char> letters)
{
    return std::ranges::any_of(letters, [&param](char letter) { return param.Given(letter); });
}

constexpr char AxisLetters[] = {'X', 'Y', 'Z'};
constexpr char ArcShapeLetters[] = {'I', 'J', 'K', 'R'};

// Takes every entry of the code out of the list; true when there was one.
bool TakeCode(TCodeList& codes, std::int32_t code)
{
    bool found = false;
    for (int i = TGCodeLine::FindCode(codes, code); i >= 0; i = TGCodeLine::FindCode(codes, code)) {
        codes.Delete(static_cast<std::size_t>(i));
        found = true;
    }
    return found;
}

// The longest stop row, a tool change naming its tool, fits a line.
static_assert(StopRow::Opening.size() + std::string_view("M6 T").size() + TOutputLines::MaxDecimalLength +
                  StopRow::Closing.size() <=
              TOutputLines::MaxLineLength);

} // namespace

ResultCode TGCodeConverter::ConvertLine(std::string_view text, std::uint32_t lineIndex)
{
    bool hasWords = false;
    const ResultCode parsed = Line.Parse(text, hasWords);
    if (parsed != RESULT_SUCCESS)
        return parsed;
    return ConvertParsed(&Line, lineIndex);
}

ResultCode TGCodeConverter::TakeGroup(TGCodeLine& line, std::span<const std::int32_t> group, std::uint8_t groupBit,
                                      std::int32_t& found)
{
    // Looking each member up in table order takes the first member present
    // (its first entry) and fails on a second, different member. One pass
    // over the line's codes finds the same: the present member earliest in
    // the table, and whether another one is present.
    found = -1;
    const auto none = static_cast<int>(group.size());
    int bestRank = none;
    std::size_t bestIndex = 0;
    bool another = false;
    for (std::size_t i = 0; i < line.GCodes.Count(); ++i) {
        const int rank = RankIn(line.GCodes[i].Number, groupBit);
        if (rank < 0 || rank == bestRank)
            continue;
        another = another || bestRank != none;
        if (rank < bestRank) {
            bestRank = rank;
            bestIndex = i;
        }
    }
    if (bestRank == none)
        return RESULT_SUCCESS;
    line.GCodes.Delete(bestIndex);
    found = group[static_cast<std::size_t>(bestRank)];
    return another ? ERR_MULTI_GCODE : RESULT_SUCCESS;
}

ResultCode TGCodeConverter::TakeLengthUnit(TGCodeLine& line, std::uint8_t present)
{
    if ((present & LengthUnitBit) == 0)
        return RESULT_SUCCESS;
    std::int32_t unit = -1;
    const ResultCode result = TakeGroup(line, CodeGroup::LengthUnit, LengthUnitBit, unit);
    if (unit >= 0)
        Param.SetLengthUnit(unit == CodeNumber::G20);
    return result;
}

ResultCode TGCodeConverter::ReadWords(TGCodeLine& line)
{
    // The parser keeps Params in ParamLetterOrder, each letter once, so
    // walking the entries reads the letters in that order; letters that
    // are not there would read as absent and do nothing. Entries read are
    // deleted, also those read before a value that is not a number.
    std::uint32_t read = 0;
    ResultCode result = RESULT_SUCCESS;
    for (std::size_t i = 0; i < line.Params.Count(); ++i) {
        double value = 0;
        const TParamRead outcome = line.ReadParamAt(i, value, true);
        if (outcome == TParamRead::NotANumber) {
            result = ERR_BAD_NUMBER;
            break;
        }
        if (outcome == TParamRead::Read) {
            Param.SetWord(line.Params.Letter(i), value);
            read |= 1u << i;
        }
    }
    line.Params.DeleteMarked(read);
    return result;
}

ResultCode TGCodeConverter::RefuseUnsupported(std::uint8_t roles) const
{
    if ((roles & CutterCompensationBit) != 0)
        return ERR_GCODE_NOT_SUPPORTED;
    if ((roles & AxisWordsNotAMoveBit) != 0 && AnyGiven(Param, AxisLetters))
        return ERR_GCODE_NOT_SUPPORTED;
    return RESULT_SUCCESS;
}

void TGCodeConverter::AppendFeed(std::uint32_t lineIndex)
{
    Param.SetVmaxUnits(Param.Word('F'));
    const std::pair<std::string_view, std::uint32_t> settings[] = {
        {CommandWord::SetVmaxFifo, Param.Vmax()},
        {CommandWord::SetVminFifo, Param.Vmin()},
        {CommandWord::SetAccelFifo, Param.Accel()},
        {CommandWord::SetDecelFifo, Param.Decel()},
    };
    for (const auto& [word, value] : settings) {
        Output.Begin(lineIndex);
        Output.Put(word);
        Output.Put(':');
        Output.PutUnsigned(value);
        Output.End();
    }
}

void TGCodeConverter::AppendStopRow(const StopMCode& stop, std::uint32_t lineIndex)
{
    Output.Begin(lineIndex);
    Output.Put(StopRow::Opening);
    Output.Put('M');
    Output.PutUnsigned(static_cast<std::uint64_t>(stop.Code / 10));
    if (stop.NamesTool && Param.Given('T')) {
        Output.Put(" T");
        Output.PutDecimal(Param.Word('T'));
    }
    Output.Put(StopRow::Closing);
    Output.End();
}

ResultCode TGCodeConverter::AppendDwell(TGCodeLine& line, std::uint32_t lineIndex)
{
    const int index = TGCodeLine::FindCode(line.GCodes, CodeGroup::Dwell[0]);
    if (index < 0)
        return RESULT_SUCCESS;
    if (!Param.Given('P'))
        return ERR_MISSING_PARAM;
    // The device takes an unsigned count; a negative dwell has no form.
    if (Param.Word('P') < 0)
        return ERR_BAD_NUMBER;
    line.GCodes.Delete(static_cast<std::size_t>(index));
    Output.Begin(lineIndex);
    Output.Put(CommandWord::SetDelay);
    Output.Put(':');
    Output.PutUnsigned(static_cast<std::uint64_t>(TGCodeParam::DwellToMicroseconds(Param.Word('P'))));
    Output.End();
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::TakeModalGroups(TGCodeLine& line, std::uint8_t present)
{
    struct ModalGroup {
        std::span<const std::int32_t> Codes;
        std::uint8_t Bit;
        std::int32_t& Mode;
    };
    const ModalGroup groups[] = {
        {CodeGroup::Plane, PlaneBit, Param.Plane},
        {CodeGroup::DistanceMode, DistanceModeBit, Param.DistanceMode},
        {CodeGroup::ArcCenterMode, ArcCenterModeBit, Param.ArcCenterMode},
        {CodeGroup::Motion, MotionBit, Param.MotionMode},
    };
    for (const ModalGroup& group : groups) {
        if ((present & group.Bit) == 0)
            continue;
        std::int32_t found = -1;
        const ResultCode result = TakeGroup(line, group.Codes, group.Bit, found);
        // A code found before the conflict is already in force.
        if (found >= 0)
            group.Mode = found;
        if (result != RESULT_SUCCESS)
            return result;
    }
    return RESULT_SUCCESS;
}

bool TGCodeConverter::FieldSteps(char letter, int fixtureAxis, std::int32_t& steps) const
{
    std::int32_t word = 0;
    if (!Param.TryUnitsToSteps(Param.Word(letter), word))
        return false;
    std::int64_t sum = word;
    if (fixtureAxis == 0)
        sum += Param.FixtureXSteps();
    else if (fixtureAxis == 1)
        sum += Param.FixtureYSteps();
    else if (fixtureAxis == 2)
        sum += Param.FixtureZSteps();
    if (sum < INT32_MIN || sum > INT32_MAX)
        return false;
    steps = static_cast<std::int32_t>(sum);
    return true;
}

ResultCode TGCodeConverter::AppendLinearMove(std::uint32_t lineIndex)
{
    const bool absolute = Param.DistanceMode == CodeNumber::G90;
    constexpr char axes[] = {'X', 'Y', 'Z'};
    std::int32_t steps[3] = {};
    for (int axis = 0; axis < 3; ++axis) {
        if (Param.Given(axes[axis]) && !FieldSteps(axes[axis], absolute ? axis : NoFixture, steps[axis]))
            return ERR_BAD_NUMBER;
    }
    Output.Begin(lineIndex);
    Output.Put(absolute ? CommandWord::MoveAbsolute : CommandWord::MoveRelative);
    Output.Put(":N");
    Output.PutUnsigned(lineIndex);
    for (int axis = 0; axis < 3; ++axis) {
        if (Param.Given(axes[axis])) {
            Output.Put(axes[axis]);
            Output.PutSigned(steps[axis]);
        }
    }
    Output.End();
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::AppendCircularMove(std::uint32_t lineIndex)
{
    // Per plane: the two end point axes (letter and fixture axis) and the
    // words sent as the centre's "I" and "J".
    struct PlaneFields {
        char First, Second;
        int FirstAxis, SecondAxis;
        char CentreI, CentreJ;
    };
    PlaneFields plane{'X', 'Y', 0, 1, 'I', 'J'};
    if (Param.Plane == CodeNumber::G18)
        plane = {'X', 'Z', 0, 2, 'I', 'K'};
    else if (Param.Plane == CodeNumber::G19)
        plane = {'Y', 'Z', 1, 2, 'J', 'K'};
    for (const char letter : {plane.First, plane.Second, plane.CentreI, plane.CentreJ}) {
        if (!Param.Given(letter))
            return ERR_MISSING_PARAM;
    }
    const bool endAbsolute = Param.DistanceMode == CodeNumber::G90;
    const bool centreAbsolute = Param.ArcCenterMode == CodeNumber::G90_1;
    std::int32_t first = 0, second = 0, centreI = 0, centreJ = 0;
    if (!FieldSteps(plane.First, endAbsolute ? plane.FirstAxis : NoFixture, first) ||
        !FieldSteps(plane.Second, endAbsolute ? plane.SecondAxis : NoFixture, second) ||
        !FieldSteps(plane.CentreI, centreAbsolute ? plane.FirstAxis : NoFixture, centreI) ||
        !FieldSteps(plane.CentreJ, centreAbsolute ? plane.SecondAxis : NoFixture, centreJ))
        return ERR_BAD_NUMBER;
    Output.Begin(lineIndex);
    Output.Put(CircularWord(Param.MotionMode == CodeNumber::G2, !endAbsolute, !centreAbsolute));
    Output.Put(":N");
    Output.PutUnsigned(lineIndex);
    Output.Put(plane.First);
    Output.PutSigned(first);
    Output.Put(plane.Second);
    Output.PutSigned(second);
    Output.Put('I');
    Output.PutSigned(centreI);
    Output.Put('J');
    Output.PutSigned(centreJ);
    Output.End();
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::AppendMove(std::uint32_t lineIndex)
{
    const std::int32_t mode = Param.MotionMode;
    if (mode == CodeNumber::G0 || mode == CodeNumber::G1)
        return AppendLinearMove(lineIndex);
    if (mode == CodeNumber::G2 || mode == CodeNumber::G3)
        return AppendCircularMove(lineIndex);
    // G38.2 and the canned cycles have no device form; refusing the line
    // beats a silently skipped move, and no empty line may reach the device.
    return ERR_GCODE_NOT_SUPPORTED;
}

ResultCode TGCodeConverter::AppendMotion(std::uint8_t roles, std::uint32_t lineIndex)
{
    // A homing line moves nothing; nor does a line of the other point codes,
    // which gets here only without axis words.
    if ((roles & (HomingPointBit | AxisWordsNotAMoveBit)) != 0)
        return RESULT_SUCCESS;
    if (AnyGiven(Param, AxisLetters))
        return AppendMove(lineIndex);
    // An arc with a centre or radius and no end point is a full circle,
    // which misses words like any arc that lacks one.
    const bool arc = Param.MotionMode == CodeNumber::G2 || Param.MotionMode == CodeNumber::G3;
    return arc && AnyGiven(Param, ArcShapeLetters) ? ERR_MISSING_PARAM : RESULT_SUCCESS;
}

ResultCode TGCodeConverter::ConvertParsed(TGCodeLine* line, std::uint32_t lineIndex)
{
    Output.Clear();
    Param.ClearGiven();
    if (line == nullptr)
        return ERR_NIL_GCODELINE_OBJECT;
    if (!line->HasWords())
        return ERR_GCODELINE_OBJECT_EMPTY;

    // A group that none of the line's codes belongs to has nothing to take.
    const std::uint8_t present = GroupsOf(line->GCodes);
    const std::uint8_t roles = RolesOf(line->GCodes);
    ResultCode result = RESULT_SUCCESS;
    // The unit first, so that an F on a G20 or G21 line is in the new unit.
    if ((result = TakeLengthUnit(*line, present)) != RESULT_SUCCESS)
        return result;
    if ((result = ReadWords(*line)) != RESULT_SUCCESS)
        return result;
    // Before anything else takes effect: a refused line leaves the feed and
    // the modes as they were.
    if ((result = RefuseUnsupported(roles)) != RESULT_SUCCESS)
        return result;
    const bool toolChange = TakeCode(line->MCodes, StopMCodes::ToolChange.Code);
    const bool plannedStop = TakeCode(line->MCodes, StopMCodes::Planned.Code);
    if (Param.Given('F'))
        AppendFeed(lineIndex);
    // As on a machine controller: the tool is changed before the line's
    // dwell and motion, the planned stop comes after its motion.
    if (toolChange)
        AppendStopRow(StopMCodes::ToolChange, lineIndex);
    if ((present & DwellBit) && (result = AppendDwell(*line, lineIndex)) != RESULT_SUCCESS)
        return result;
    if ((result = TakeModalGroups(*line, present)) != RESULT_SUCCESS)
        return result;
    if ((result = AppendMotion(roles, lineIndex)) != RESULT_SUCCESS)
        return result;
    if (plannedStop)
        AppendStopRow(StopMCodes::Planned, lineIndex);
    return RESULT_SUCCESS;
}
