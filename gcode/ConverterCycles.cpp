// The drilling cycles G73, G81, G82, G83, G85 and G89: their words kept from
// line to line while the cycle lasts, and each hole's moves.
#include "uVX7Converter.h"

#include "DecimalText.h"
#include "DrillingCycle.h"

#include <algorithm>
#include <cmath>

namespace {

// How far G73 backs off after a peck, and how far above the depth reached
// G83 comes back down at rapid.
constexpr double ChipBreakMm = 0.25;
constexpr double ReentryMm = 0.25;
// Velocity lines around each move of a hole, at most: a switch between
// rapid and feed before every move.
constexpr std::size_t LinesPerMove = 5;

std::string CycleName(std::int32_t code)
{
    return CodeName('G', code, {});
}

} // namespace

ResultCode TGCodeConverter::StoreCycleWords()
{
    std::int32_t steps = 0;
    double exact = 0;
    if (Param.Given('R')) {
        if (!Param.TryUnitsToSteps(Param.Word('R'), steps, exact))
            return ERR_BAD_NUMBER;
        cycle_.R = steps;
        cycle_.HaveR = true;
    }
    if (Param.Given('Z')) {
        if (!Param.TryUnitsToSteps(Param.Word('Z'), steps, exact))
            return ERR_BAD_NUMBER;
        cycle_.Z = steps;
        cycle_.HaveZ = true;
    }
    if (Param.Given('Q')) {
        if (!(Param.Word('Q') > 0) || !Param.TryUnitsToSteps(Param.Word('Q'), steps, exact) || steps == 0)
            return Refuse(ERR_BAD_NUMBER, "Q: the depth of one peck must be at least one step");
        cycle_.Q = std::abs(static_cast<std::int64_t>(steps));
        cycle_.HaveQ = true;
    }
    if (Param.Given('P')) {
        if (Param.Word('P') < 0)
            return Refuse(ERR_BAD_NUMBER, "P: a dwell cannot be negative");
        cycle_.P = Param.Word('P');
        cycle_.HaveP = true;
    }
    return RESULT_SUCCESS;
}

ResultCode TGCodeConverter::AppendCycle(std::uint32_t lineIndex)
{
    const std::int32_t code = Param.MotionMode;
    const std::string name = CycleName(code);
    usedLetters_ |= (1u << ('X' - 'A')) | (1u << ('Y' - 'A')) | (1u << ('Z' - 'A')) | (1u << ('R' - 'A')) |
                    (1u << ('L' - 'A'));
    if (CyclePecks(code))
        usedLetters_ |= 1u << ('Q' - 'A');
    if (CycleDwells(code))
        usedLetters_ |= 1u << ('P' - 'A');
    if (const ResultCode stored = StoreCycleWords(); stored != RESULT_SUCCESS)
        return stored;
    // Axis words drill; the other words only change what the next hole takes.
    if (!Param.Given('X') && !Param.Given('Y') && !Param.Given('Z'))
        return RESULT_SUCCESS;
    if (!cycle_.HaveR)
        return Refuse(ERR_MISSING_PARAM, name + " needs R, the level it feeds from");
    if (!cycle_.HaveZ)
        return Refuse(ERR_MISSING_PARAM, name + " needs Z, the depth of the hole");
    if (CyclePecks(code) && !cycle_.HaveQ)
        return Refuse(ERR_MISSING_PARAM, name + " needs Q, the depth of one peck");
    if (CycleDwells(code) && !cycle_.HaveP)
        return Refuse(ERR_MISSING_PARAM, name + " needs P, the dwell at the bottom in seconds");
    std::int64_t repeats = 1;
    if (Param.Given('L')) {
        const double l = Param.Word('L');
        if (!(l >= 1 && l == std::floor(l)))
            return Refuse(ERR_BAD_NUMBER, "L: the number of repeats must be a whole number from 1");
        // Beyond this many the line check below refuses it anyway.
        repeats = static_cast<std::int64_t>(std::min(l, static_cast<double>(MaxLinesPerBlock) + 1));
    }
    if (!cycle_.Active) {
        cycle_.Active = true;
        cycle_.InitialZ = steps_[2];
        cycle_.InitialKnown = known_[2];
    }
    // The initial level and where the tool stands decide the moves: whether
    // it rises to R first, goes sideways at all, and where relative holes
    // are.
    for (int axis = 0; axis < 3; ++axis)
        UsePosition(axis);
    const bool absolute = Param.DistanceMode == CodeNumber::G90;
    DrillCycle cycle;
    cycle.Code = code;
    cycle.ReturnToInitial = Param.RetractMode == CodeNumber::G98;
    cycle.InitialZ = cycle_.InitialZ;
    cycle.RZ = absolute ? cycle_.R + OffsetSteps(2) : cycle_.InitialZ + cycle_.R;
    cycle.BottomZ = absolute ? cycle_.Z + OffsetSteps(2) : cycle.RZ + cycle_.Z;
    cycle.Up = Param.UnitsPerStep() < 0 ? -1 : 1;
    cycle.Peck = cycle_.Q;
    const double mmPerStep = MmPerStep();
    cycle.ChipBreak = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::nearbyint(ChipBreakMm / mmPerStep)));
    cycle.Reentry = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::nearbyint(ReentryMm / mmPerStep)));
    if (cycle.Up * cycle.BottomZ > cycle.Up * cycle.RZ) {
        const double unitsPerStep = std::abs(Param.UnitsPerStep());
        return Refuse(ERR_BAD_NUMBER, name + ": the bottom of the hole lies " +
                                          FixedText(static_cast<double>(cycle.Up * (cycle.BottomZ - cycle.RZ)) * unitsPerStep, 4, '.') +
                                          " above R");
    }
    // Three moves a peck, and at most five more a hole.
    const std::size_t room = MaxLinesPerBlock - std::min(MaxLinesPerBlock, Output.Count());
    const std::int64_t movesPerHole = 3 * PeckCount(cycle) + 6;
    if (movesPerHole > static_cast<std::int64_t>(room) ||
        repeats > static_cast<std::int64_t>(room / (LinesPerMove * static_cast<std::size_t>(movesPerHole))))
        return Refuse(ERR_BAD_NUMBER, name + " needs more than " + std::to_string(room) + " device lines on one line");
    return DrillHoles(cycle, repeats, lineIndex);
}

ResultCode TGCodeConverter::DrillHoles(const DrillCycle& cycle, std::int64_t repeats, std::uint32_t lineIndex)
{
    const bool absolute = Param.DistanceMode == CodeNumber::G90;
    std::int64_t hole[2] = {};
    for (int axis = 0; axis < 2; ++axis) {
        const char letter = axis == 0 ? 'X' : 'Y';
        std::int32_t field = 0;
        double exact = 0;
        if (Param.Given(letter) && !AxisField(letter, absolute ? axis : -1, field, exact))
            return ERR_BAD_NUMBER;
        hole[axis] = Param.Given(letter) ? field : absolute ? steps_[axis] : 0;
    }
    ResultCode result = RESULT_SUCCESS;
    const auto emit = [&](const CycleMove& move) {
        if (result != RESULT_SUCCESS)
            return;
        if (move.What == CycleMove::Kind::Dwell) {
            AppendDelay(cycle_.P, lineIndex);
            return;
        }
        UseSpeed(move.What == CycleMove::Kind::Rapid ? DeviceSpeed::Rapid : DeviceSpeed::Feed, lineIndex);
        result = AppendAbsoluteMove(move.Target, move.Axes, lineIndex);
    };
    for (std::int64_t k = 0; k < repeats && result == RESULT_SUCCESS; ++k) {
        const std::int64_t x = absolute ? hole[0] : steps_[0] + hole[0];
        const std::int64_t y = absolute ? hole[1] : steps_[1] + hole[1];
        const StepTriple at = DrillHole(cycle, steps_, x, y, emit);
        for (int axis = 0; axis < 3; ++axis)
            SetPosition(axis, at[axis], static_cast<double>(at[axis]), false);
    }
    if (result != RESULT_SUCCESS)
        return result;
    // Known from here when the file's words alone fix the point.
    known_[0] = known_[0] || (absolute && Param.Given('X'));
    known_[1] = known_[1] || (absolute && Param.Given('Y'));
    known_[2] = known_[2] || (absolute && (!cycle.ReturnToInitial || cycle_.InitialKnown));
    return RESULT_SUCCESS;
}
