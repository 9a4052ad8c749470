// One G-code line to device command lines: the order of its steps, its
// words and codes, what it passes over and what it refuses.
//
// Steps change Param as they run, and a later fault does not undo them:
// 'G20 G21' leaves the unit on inch, 'F600 G4' leaves the new feed in
// force. The controller relies on that state model, so it is kept as is.
#include "uVX7Converter.h"

#include "CommandWords.h"
#include "ForeignForms.h"
#include "StopRow.h"

#include <algorithm>
#include <array>

namespace {

// Which groups a code number belongs to, as bits, so that a line's groups
// are found with one pass over its codes instead of a lookup per member.
enum GroupBit : std::uint8_t {
    LengthUnitBit = 1,
    DwellBit = 2,
    PlaneBit = 4,
    DistanceModeBit = 8,
    ArcCenterModeBit = 16,
    MotionBit = 32,
    RetractModeBit = 64,
    WorkOffsetBit = 128,
};
// The largest member of any group (G99); a larger one fails to compile.
constexpr std::int32_t HighestGroupCode = CodeNumber::G99;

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
    {CodeGroup::RetractMode, RetractModeBit},
    {CodeGroup::WorkOffset, WorkOffsetBit},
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

// What a code does to the meaning of its line, as bits, found in one pass
// like the groups. A code without a group or a role gives a note, or none.
enum RoleBit : std::uint8_t {
    AxisWordsNotAMoveBit = 1,
    CoordinateBit = 2,
    CutterCompensationBit = 4,
    RefusedBit = 8,
    ToolLengthBit = 16,
    PathControlBit = 32,
    SilentBit = 128,
};
constexpr std::int32_t HighestRoleCode = 999;

constexpr CodeTable Roles[] = {
    {CodeRole::AxisWordsNotAMove, AxisWordsNotAMoveBit},
    {CodeRole::Coordinate, CoordinateBit},
    {CodeRole::CutterCompensation, CutterCompensationBit},
    {CodeRole::Refused, RefusedBit},
    {CodeNote::ToolLength, ToolLengthBit},
    {CodeNote::PathControl, PathControlBit},
    {CodeNote::Silent, SilentBit},
};

constexpr std::array<std::uint8_t, HighestRoleCode + 1> CodeRoles = [] {
    std::array<std::uint8_t, HighestRoleCode + 1> roles{};
    for (const CodeTable& role : Roles) {
        for (const std::int32_t code : role.Codes)
            roles[static_cast<std::size_t>(code)] |= role.Bit;
    }
    return roles;
}();

std::uint8_t RoleOf(std::int32_t code)
{
    return code >= 0 && code <= HighestRoleCode ? CodeRoles[static_cast<std::size_t>(code)] : 0;
}

std::uint8_t RolesOf(const TCodeList& codes)
{
    std::uint8_t roles = 0;
    for (std::size_t i = 0; i < codes.Count(); ++i)
        roles |= RoleOf(codes[i].Number);
    return roles;
}

bool IsGroupMember(std::int32_t code)
{
    return code >= 0 && code <= HighestGroupCode && CodeGroups[static_cast<std::size_t>(code)].Bit != 0;
}

template <std::size_t N>
bool Contains(const std::array<std::int32_t, N>& codes, std::int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool AnyGiven(const TGCodeParam& param, std::string_view letters)
{
    return std::ranges::any_of(letters, [&param](char letter) { return param.Given(letter); });
}

constexpr std::string_view AxisLetters = "XYZ";

constexpr std::uint32_t LetterBit(char letter)
{
    return 1u << static_cast<unsigned>(letter - 'A');
}

constexpr std::uint32_t LetterBits(std::string_view letters)
{
    std::uint32_t bits = 0;
    for (const char letter : letters)
        bits |= LetterBit(letter);
    return bits;
}

// Words that are always taken: F acts, N and O name the line and the
// program, and S, T and H have notes of their own.
constexpr std::uint32_t AlwaysUsedLetters = LetterBits("FNOSTH");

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

std::string Name(char letter, const TCodeEntry& code)
{
    return CodeName(letter, code.Number, code.Text);
}

// The first code of the list that has the role, by name.
std::string FirstWithRole(const TCodeList& codes, std::uint8_t role)
{
    for (std::size_t i = 0; i < codes.Count(); ++i)
        if ((RoleOf(codes[i].Number) & role) != 0)
            return Name('G', codes[i]);
    return {};
}

// The longest stop row, a tool change naming its tool, fits a line.
static_assert(StopRow::Opening.size() + std::string_view("M6 T").size() + TOutputLines::MaxDecimalLength +
                  StopRow::Closing.size() <=
              TOutputLines::MaxLineLength);

} // namespace

void TGCodeConverter::StartJob(const std::array<std::int32_t, 3>& startSteps)
{
    for (int axis = 0; axis < 3; ++axis) {
        steps_[axis] = startSteps[axis];
        exact_[axis] = startSteps[axis];
        known_[axis] = false;
    }
    startDependent_ = false;
    programEnded_ = false;
    speed_ = DeviceSpeed::Unknown;
    spindleOffPending_ = false;
    cycle_ = CycleWords{};
    jobCoordinates_.reset();
    coordinateChanges_.clear();
    report_.Clear();
}

ResultCode TGCodeConverter::Refuse(ResultCode result, std::string detail)
{
    refusal_ = std::move(detail);
    return result;
}

ResultCode TGCodeConverter::ConvertLine(std::string_view text, std::uint32_t lineIndex)
{
    if (programEnded_) {
        SkipAfterProgramEnd(text, lineIndex);
        return RESULT_SUCCESS;
    }
    refusal_.clear();
    bool hasWords = false;
    const ResultCode parsed = Line.Parse(text, hasWords);
    // A foreign form explains a line better than the fault it makes in the
    // parse, and a line of one holds no word the parse would report. A line
    // that parsed without stray characters holds none.
    if (Line.Cleaned() && (parsed != RESULT_SUCCESS || Line.HasStrays())) {
        ForeignForm foreign = FindForeignForm(Line.Text);
        if (foreign.Result != RESULT_SUCCESS)
            return Refuse(foreign.Result, std::move(foreign.Detail));
    }
    if (parsed != RESULT_SUCCESS)
        return parsed;
    const ResultCode result = ConvertParsed(&Line, lineIndex);
    if (result == RESULT_SUCCESS && notes_.Kinds != 0)
        report_.Add(lineIndex, notes_);
    return result;
}

// After M2 or M30 nothing more is sent, whatever a line holds; lines with
// more than blanks, comments and "%" are counted for the user.
void TGCodeConverter::SkipAfterProgramEnd(std::string_view text, std::uint32_t lineIndex)
{
    Output.Clear();
    notes_.Clear();
    refusal_.clear();
    bool hasWords = false;
    const ResultCode parsed = Line.Parse(text, hasWords);
    const bool blank = parsed == ERR_LINE_EMPTY ||
                       (parsed == ERR_GCODELIST_EMPTY && Line.Cleaned() &&
                        Line.Text.find_first_not_of('%') == std::string::npos);
    if (blank)
        return;
    notes_.Add(NoteKind::AfterProgramEnd);
    report_.Add(lineIndex, notes_);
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
            givenLetters_ |= LetterBit(line.Params.Letter(i));
        }
    }
    line.Params.DeleteMarked(read);
    return result;
}

ResultCode TGCodeConverter::RefuseUnsupported(const TGCodeLine& line, std::uint8_t roles)
{
    if ((roles & RefusedBit) != 0) {
        const std::string code = FirstWithRole(line.GCodes, RefusedBit);
        const bool feedMode = code == "G93" || code == "G95";
        const char* why = feedMode ? ": only feeds in units per minute (G94) are supported; F would be misread"
                          : code == "G54.1" ? ": extended work offsets are not supported; use G54 to G59.3"
                                            : ": this cycle needs a spindle the controller cannot synchronise or orient";
        return Refuse(ERR_GCODE_NOT_SUPPORTED, code + why);
    }
    if (line.MCodes.Count() > 0 && TGCodeLine::FindCode(line.MCodes, CodeNumber::M98) >= 0)
        return Refuse(ERR_GCODE_NOT_SUPPORTED, "M98: this controller does not run the macro language (parameters, "
                                               "expressions, O-word and M98 subprograms)");
    if ((roles & CutterCompensationBit) != 0)
        return Refuse(ERR_GCODE_NOT_SUPPORTED, FirstWithRole(line.GCodes, CutterCompensationBit) +
                                                   ": cutter radius compensation is not supported");
    if ((roles & AxisWordsNotAMoveBit) != 0 && AnyGiven(Param, AxisLetters))
        return Refuse(ERR_GCODE_NOT_SUPPORTED, FirstWithRole(line.GCodes, AxisWordsNotAMoveBit) +
                                                   " with axis words is not supported: it would move where the "
                                                   "file does not ask");
    return RESULT_SUCCESS;
}

void TGCodeConverter::AppendFeed(std::uint32_t lineIndex)
{
    Param.SetVmaxUnits(Param.Word('F'));
    AppendSpeedLines(Param, lineIndex);
    speed_ = DeviceSpeed::Feed;
}

void TGCodeConverter::AppendStopRow(const StopMCode& stop, std::uint32_t lineIndex)
{
    Output.Begin(lineIndex);
    Output.Put(StopRow::Opening);
    Output.Put('M');
    Output.PutUnsigned(static_cast<std::uint64_t>(stop.Code / 10));
    if (stop.Names != 0 && Param.Given(stop.Names)) {
        Output.Put(' ');
        Output.Put(stop.Names);
        Output.PutDecimal(Param.Word(stop.Names));
    }
    Output.Put(StopRow::Closing);
    Output.End();
    // The operator is there anyway: a spindle left to switch off is told
    // at this stop.
    spindleOffPending_ = false;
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
    usedLetters_ |= LetterBit('P');
    line.GCodes.Delete(static_cast<std::size_t>(index));
    AppendDelay(Param.Word('P'), lineIndex);
    return RESULT_SUCCESS;
}

void TGCodeConverter::AppendDelay(double seconds, std::uint32_t lineIndex)
{
    Output.Begin(lineIndex);
    Output.Put(CommandWord::SetDelay);
    Output.Put(':');
    Output.PutUnsigned(static_cast<std::uint64_t>(TGCodeParam::DwellToMicroseconds(seconds)));
    Output.End();
}

ResultCode TGCodeConverter::TakeModalGroups(TGCodeLine& line, std::uint8_t present)
{
    struct ModalGroup {
        std::span<const std::int32_t> Codes;
        std::uint8_t Bit;
        std::int32_t TGCodeParam::*Mode;
    };
    static constexpr ModalGroup Modal[] = {
        {CodeGroup::Plane, PlaneBit, &TGCodeParam::Plane},
        {CodeGroup::DistanceMode, DistanceModeBit, &TGCodeParam::DistanceMode},
        {CodeGroup::ArcCenterMode, ArcCenterModeBit, &TGCodeParam::ArcCenterMode},
        {CodeGroup::Motion, MotionBit, &TGCodeParam::MotionMode},
        {CodeGroup::RetractMode, RetractModeBit, &TGCodeParam::RetractMode},
    };
    ResultCode result = RESULT_SUCCESS;
    for (const ModalGroup& group : Modal) {
        if ((present & group.Bit) == 0)
            continue;
        std::int32_t found = -1;
        result = TakeGroup(line, group.Codes, group.Bit, found);
        // A code found before the conflict is already in force.
        if (found >= 0)
            Param.*group.Mode = found;
        if (result != RESULT_SUCCESS)
            break;
    }
    // Any motion but a drilling cycle ends the cycle and forgets its words.
    if (cycle_.Stored() && !DrillCycles::IsExpanded(Param.MotionMode))
        cycle_ = CycleWords{};
    return result;
}

ResultCode TGCodeConverter::AppendMotion(std::uint8_t roles, std::uint32_t lineIndex)
{
    const std::int32_t mode = Param.MotionMode;
    const bool axisWords = AnyGiven(Param, AxisLetters);
    // G53 moves in machine coordinates, G28 and G30 home; the axis words of
    // the other coordinate codes, and of the point codes (which get here
    // only without them), name no move of the motion mode.
    const std::int32_t code = lineCoordinates_.Code;
    if (code == CodeNumber::G53 && axisWords)
        return AppendMachineMove(lineIndex);
    if (code == CodeNumber::G28 || code == CodeNumber::G30)
        return AppendHoming(lineIndex);
    if (code >= 0 || (roles & AxisWordsNotAMoveBit) != 0) {
        usedLetters_ |= LetterBits(AxisLetters);
        return RESULT_SUCCESS;
    }
    if (mode == CodeNumber::G0 || mode == CodeNumber::G1)
        return axisWords ? AppendLinearMove(mode == CodeNumber::G0 ? DeviceSpeed::Rapid : DeviceSpeed::Feed, lineIndex)
                         : RESULT_SUCCESS;
    if (mode == CodeNumber::G2 || mode == CodeNumber::G3) {
        const PlaneAxes axes = PlaneAxesOf(Param.Plane);
        const char centreFirst = "IJK"[axes.First], centreSecond = "IJK"[axes.Second];
        const bool arcWords = axisWords || Param.Given(centreFirst) || Param.Given(centreSecond) || Param.Given('R');
        return arcWords ? AppendArc(lineIndex) : RESULT_SUCCESS;
    }
    if (DrillCycles::IsExpanded(mode))
        return AppendCycle(lineIndex);
    if (!axisWords)
        return RESULT_SUCCESS;
    // G38.2 has no device form, and G80 leaves no motion to make; refusing
    // the line beats a silently skipped move, and no empty line may reach
    // the device.
    if (mode == CodeNumber::G38_2)
        return Refuse(ERR_GCODE_NOT_SUPPORTED, "G38.2 probing is not supported");
    return Refuse(ERR_GCODE_NOT_SUPPORTED,
                  "axis words without a motion mode: give G0, G1, G2, G3 or a drilling cycle first");
}

// What the line passed over: the codes it left untaken and the words that
// did nothing.
void TGCodeConverter::NoteLine(const TGCodeLine& line, bool toolChange, bool spindleRow)
{
    const std::uint32_t unused = givenLetters_ & ~(usedLetters_ | AlwaysUsedLetters);
    const auto unknown = [this](char letter, const TCodeEntry& code) {
        if (!notes_.Has(NoteKind::UnknownCode)) {
            notes_.UnknownLetter = letter;
            notes_.UnknownNumber = code.Number;
            notes_.UnknownText = code.Text;
        }
        notes_.Add(NoteKind::UnknownCode);
    };
    for (std::size_t i = 0; i < line.GCodes.Count(); ++i) {
        const std::int32_t code = line.GCodes[i].Number;
        const std::uint8_t role = RoleOf(code);
        if ((role & ToolLengthBit) != 0)
            notes_.Add(NoteKind::ToolLength);
        else if ((role & PathControlBit) != 0)
            notes_.Add(NoteKind::PathControl);
        else if (role == 0 && !IsGroupMember(code))
            unknown('G', line.GCodes[i]);
    }
    for (std::size_t i = 0; i < line.MCodes.Count(); ++i) {
        const std::int32_t code = line.MCodes[i].Number;
        if (Contains(CodeNote::SpindleM, code))
            notes_.Add(NoteKind::Spindle);
        else if (Contains(CodeNote::CoolantM, code))
            notes_.Add(NoteKind::Coolant);
        else if (code == CodeNote::OptionalStopM)
            notes_.Add(NoteKind::OptionalStop);
        else
            unknown('M', line.MCodes[i]);
    }
    if (Param.Given('S') && !spindleRow)
        notes_.Add(NoteKind::Spindle);
    if (Param.Given('T') && !toolChange)
        notes_.Add(NoteKind::ToolWord);
    if (Param.Given('H'))
        notes_.Add(NoteKind::ToolLength);
    notes_.UnusedLetters = unused;
    if (notes_.UnusedLetters != 0)
        notes_.Add(NoteKind::UnusedWord);
}

ResultCode TGCodeConverter::ConvertParsed(TGCodeLine* line, std::uint32_t lineIndex)
{
    Output.Clear();
    Param.ClearGiven();
    notes_.Clear();
    usedLetters_ = 0;
    givenLetters_ = 0;
    lineCoordinates_ = LineCoordinates{};
    if (programEnded_)
        return RESULT_SUCCESS;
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
    if ((result = RefuseUnsupported(*line, roles)) != RESULT_SUCCESS)
        return result;
    const bool coordinateCode = (roles & CoordinateBit) != 0, workOffset = (present & WorkOffsetBit) != 0;
    if ((coordinateCode || workOffset) &&
        (result = CheckCoordinateCodes(*line, coordinateCode, workOffset)) != RESULT_SUCCESS)
        return result;
    bool toolChange = false, plannedStop = false, programEnd = false;
    const StopMCode* spindle = nullptr;
    if (line->MCodes.Count() > 0) {
        toolChange = TakeCode(line->MCodes, StopMCodes::ToolChange.Code);
        plannedStop = TakeCode(line->MCodes, StopMCodes::Planned.Code);
        for (const std::int32_t end : ProgramEndMCodes::Codes)
            programEnd = TakeCode(line->MCodes, end) || programEnd;
        if (Param.ManualSpindle && (result = TakeSpindle(*line, spindle)) != RESULT_SUCCESS)
            return result;
    }
    if (Param.Given('F'))
        AppendFeed(lineIndex);
    // As on a machine controller: the tool is changed, then the spindle
    // switched, before the line's dwell and motion; the planned stop comes
    // after its motion. A spindle to switch off waits for the next move:
    // a stop or the program end before it makes it needless.
    if (toolChange)
        AppendToolChange(lineIndex);
    if (spindle == &StopMCodes::SpindleOff)
        spindleOffPending_ = true;
    else if (spindle != nullptr)
        AppendStopRow(*spindle, lineIndex);
    if ((present & DwellBit) && (result = AppendDwell(*line, lineIndex)) != RESULT_SUCCESS)
        return result;
    if ((result = TakeModalGroups(*line, present)) != RESULT_SUCCESS)
        return result;
    // As on a machine controller: the work offset is chosen before offsets
    // are set, and both before the motion.
    if (workOffset)
        SelectFixture(*line, lineIndex);
    if (coordinateCode && (result = ApplyCoordinateCode(lineIndex)) != RESULT_SUCCESS)
        return result;
    if ((result = AppendMotion(roles, lineIndex)) != RESULT_SUCCESS)
        return result;
    if (plannedStop)
        AppendStopRow(StopMCodes::Planned, lineIndex);
    // G10 takes L, P and R; path control takes its tolerances P and Q.
    if (TGCodeLine::FindCode(line->GCodes, CodeNumber::G10) >= 0)
        usedLetters_ |= LetterBits("LPR");
    if ((roles & PathControlBit) != 0)
        usedLetters_ |= LetterBits("PQ");
    // Most lines leave nothing to note.
    constexpr std::uint32_t notedLetters = (1u << ('S' - 'A')) | (1u << ('T' - 'A')) | (1u << ('H' - 'A'));
    if (line->GCodes.Count() > 0 || line->MCodes.Count() > 0 ||
        (givenLetters_ & ~(usedLetters_ | AlwaysUsedLetters)) != 0 || (givenLetters_ & notedLetters) != 0)
        NoteLine(*line, toolChange, spindle != nullptr && spindle->Names == 'S');
    programEnded_ = programEnd;
    spindleOffPending_ = spindleOffPending_ && !programEnd;
    return RESULT_SUCCESS;
}

// M3, M4 or M5 when the spindle is switched by hand: at most one of them.
ResultCode TGCodeConverter::TakeSpindle(TGCodeLine& line, const StopMCode*& spindle)
{
    for (const StopMCode* code :
         {&StopMCodes::SpindleClockwise, &StopMCodes::SpindleCounterClockwise, &StopMCodes::SpindleOff}) {
        if (!TakeCode(line.MCodes, code->Code))
            continue;
        if (spindle != nullptr)
            return ERR_MULTI_GCODE;
        spindle = code;
    }
    return RESULT_SUCCESS;
}

// M6: a stop where the tool stands, or, with a park set and every axis
// referenced, up to the safe height, over the park, the stop, and back over
// the spot and down to it.
void TGCodeConverter::AppendToolChange(std::uint32_t lineIndex)
{
    // The spindle is stopped for the change anyway, up at the park.
    spindleOffPending_ = false;
    const TGCodeParam::ToolChangePark& park = Param.Park;
    if (!Param.ParksAtToolChange()) {
        notes_.Add(park.Enabled ? NoteKind::ToolChangeWithoutReference : NoteKind::ToolChangeWithoutPark);
        AppendStopRow(StopMCodes::ToolChange, lineIndex);
        return;
    }
    for (int axis = 0; axis < 3; ++axis)
        UsePosition(axis);
    const StepTriple spot = steps_;
    const int up = Param.UnitsPerStep() < 0 ? -1 : 1;
    const std::int64_t safe = up > 0 ? std::max<std::int64_t>(spot[2], park.SafeZ)
                                     : std::min<std::int64_t>(spot[2], park.SafeZ);
    UseSpeed(DeviceSpeed::Rapid, lineIndex);
    AppendMoveLine(CommandWord::MoveAbsolute, {0, 0, safe}, 4, lineIndex);
    AppendMoveLine(CommandWord::MoveAbsolute, {park.X, park.Y, 0}, 3, lineIndex);
    AppendStopRow(StopMCodes::ToolChange, lineIndex);
    AppendMoveLine(CommandWord::MoveAbsolute, {spot[0], spot[1], 0}, 3, lineIndex);
    AppendMoveLine(CommandWord::MoveAbsolute, {0, 0, spot[2]}, 4, lineIndex);
}
