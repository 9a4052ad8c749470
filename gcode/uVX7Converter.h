// One G-code line to the device command lines that do its work: velocity
// settings for F and for rapid moves, a delay for a dwell, linear and
// circular moves, the straight moves of helices and drilling cycles, and
// stop rows for a tool change or a planned stop.
#pragma once

#include "ArcGeometry.h"
#include "CoordinateSystems.h"
#include "StepTriple.h"
#include "TOutputLines.h"
#include "TranslationNotes.h"
#include "UnitErrorCode.h"
#include "uGCodeAnatomizer.h"
#include "uGCodeParameter.h"

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct DrillCycle;

class TGCodeConverter {
public:
    TGCodeConverter() = default;
    virtual ~TGCodeConverter() = default;
    TGCodeConverter(const TGCodeConverter&) = delete;
    TGCodeConverter& operator=(const TGCodeConverter&) = delete;

    TGCodeLine Line;
    // Lines of the last converted G-code line; valid after a result of 0.
    TOutputLines Output;
    // Carries over between lines and jobs; never reset.
    TGCodeParam Param;

    ResultCode ConvertLine(std::string_view text, std::uint32_t lineIndex);
    ResultCode ConvertParsed(TGCodeLine* line, std::uint32_t lineIndex);

    // A job begins with the machine at startSteps (X, Y, Z): the position on
    // an axis until the job's first absolute word on it. Forgets the last
    // job's position, program end, drilling cycle, notes and coordinate
    // changes; Param stays.
    void StartJob(const std::array<std::int32_t, 3>& startSteps);
    // The coordinate systems the job's lines see: Param's, as the job's own
    // lines (G10, G92, G5x, G28.1) have changed them. Param's own stay as
    // they were: the changes reach them only once the device has run past
    // their lines, which only whoever runs the job knows.
    const CoordinateSystems& Coordinates() const
    {
        return jobCoordinates_ ? *jobCoordinates_ : Param.Coordinates;
    }
    // The job's changes so far, in line order, each tagged with its line.
    const std::vector<CoordinateChange>& CoordinateChanges() const { return coordinateChanges_; }
    // Where the lines converted so far leave the tool, in steps.
    const StepTriple& Position() const { return steps_; }
    // Some device line or refusal so far came out of the start position:
    // translated from another start, the job may differ.
    bool StartDependent() const { return startDependent_; }
    bool ProgramEnded() const { return programEnded_; }
    // Why the last line was refused, naming the word or the form; empty for
    // the faults of the line format that the result code names alone.
    const std::string& Refusal() const { return refusal_; }
    // What the last line passed over, and the notes of the job so far.
    const LineNotes& Notes() const { return notes_; }
    const TranslationReport& Report() const { return report_; }

    // Most device lines one G-code line may give; more is refused.
    static constexpr std::size_t MaxLinesPerBlock = 1u << 18;

    double InchToMm(double x) const { return TGCodeParam::InchToMm(x); }
    double MmToInch(double x) const { return TGCodeParam::MmToInch(x); }
    std::int32_t UnitsToSteps(double x) const { return Param.UnitsToSteps(x); }
    double StepsToUnits(std::int32_t n) const { return Param.StepsToUnits(n); }
    double VelStepsToUnits(std::uint32_t n) const { return Param.VelStepsToUnits(n); }
    double VelStepsToUnitsWith(std::uint32_t n, double ups) const { return TGCodeParam::VelStepsToUnitsWith(n, ups); }
    std::uint32_t VelUnitsToStepsWith(double x, double ups) const { return TGCodeParam::VelUnitsToStepsWith(x, ups); }
    double AccStepsToUnitsWith(std::uint32_t n, double ups) const { return TGCodeParam::AccStepsToUnitsWith(n, ups); }
    std::uint32_t AccUnitsToStepsWith(double x, double ups) const { return TGCodeParam::AccUnitsToStepsWith(x, ups); }

private:
    // A point both as the device holds it and as the file wrote it, in
    // steps: arcs are judged by what the file meant, moved by what the
    // device holds.
    struct Point {
        StepTriple Steps{};
        std::array<double, 3> Exact{};
    };
    // What the velocity lines last sent set in the device.
    enum class DeviceSpeed : std::uint8_t { Unknown, Feed, Rapid };
    // The stored words of a drilling cycle, in steps, for the lines after
    // the one that gave them.
    struct CycleWords {
        bool Active = false;
        std::int64_t InitialZ = 0;
        bool InitialKnown = false;
        bool HaveR = false, HaveZ = false, HaveQ = false, HaveP = false;
        std::int64_t R = 0, Z = 0, Q = 0;
        double P = 0;
        bool Stored() const { return Active || HaveR || HaveZ || HaveQ || HaveP; }
    };

    // uVX7Converter.cpp: the line's words, codes, notes and refusals.
    ResultCode TakeGroup(TGCodeLine& line, std::span<const std::int32_t> group, std::uint8_t groupBit,
                         std::int32_t& found);
    ResultCode TakeLengthUnit(TGCodeLine& line, std::uint8_t present);
    ResultCode ReadWords(TGCodeLine& line);
    ResultCode RefuseUnsupported(const TGCodeLine& line, std::uint8_t roles);
    void AppendFeed(std::uint32_t lineIndex);
    void AppendStopRow(const StopMCode& stop, std::uint32_t lineIndex);
    ResultCode AppendDwell(TGCodeLine& line, std::uint32_t lineIndex);
    void AppendDelay(double seconds, std::uint32_t lineIndex);
    ResultCode TakeModalGroups(TGCodeLine& line, std::uint8_t present);
    ResultCode AppendMotion(std::uint8_t roles, std::uint32_t lineIndex);
    void NoteLine(const TGCodeLine& line, bool toolChange, bool spindleRow);
    ResultCode TakeSpindle(TGCodeLine& line, const StopMCode*& spindle);
    void AppendToolChange(std::uint32_t lineIndex);
    // Before a move: the spindle switch-off waiting for it.
    void BeforeMove(std::uint32_t lineIndex)
    {
        if (spindleOffPending_)
            AppendStopRow(StopMCodes::SpindleOff, lineIndex);
    }
    void SkipAfterProgramEnd(std::string_view text, std::uint32_t lineIndex);
    ResultCode Refuse(ResultCode result, std::string detail);

    // ConverterMoves.cpp: positions, speeds and straight moves. The small
    // ones are here, as every move takes them.
    // The word in steps, plus the work offset's steps when asked (the two
    // rounded separately); exact is the same unrounded. False when the sum
    // does not fit the device's 32-bit numbers.
    bool AxisField(char letter, int offsetAxis, std::int32_t& steps, double& exact) const
    {
        std::int32_t word = 0;
        if (!Param.TryUnitsToSteps(Param.Word(letter), word, exact))
            return false;
        std::int64_t sum = word;
        if (offsetAxis >= 0) {
            const std::int64_t offset = OffsetSteps(offsetAxis);
            sum += offset;
            exact += static_cast<double>(offset);
        }
        if (sum < INT32_MIN || sum > INT32_MAX)
            return false;
        steps = static_cast<std::int32_t>(sum);
        return true;
    }
    // Machine minus work coordinate: the active fixture and the G92 shift.
    std::int64_t OffsetSteps(int axis) const { return Coordinates().Offset(axis); }
    void UsePosition(int axis);
    void SetPosition(int axis, std::int64_t steps, double exact, bool known)
    {
        const auto k = static_cast<std::size_t>(axis);
        steps_[k] = steps;
        exact_[k] = exact;
        known_[k] = known_[k] || known;
    }
    double MmPerStep() const;
    void AppendSpeedLines(const TGCodeParam& profile, std::uint32_t lineIndex);
    // With a rapid rate set, rapid moves get its velocity lines and the next
    // feed move those of the feed again; without one everything runs at the
    // feed, as the device always did.
    void UseSpeed(DeviceSpeed speed, std::uint32_t lineIndex)
    {
        if (Param.RapidVmax() != 0 && speed != speed_)
            SwitchSpeed(speed, lineIndex);
    }
    void SwitchSpeed(DeviceSpeed speed, std::uint32_t lineIndex);
    ResultCode AppendLinearMove(DeviceSpeed speed, std::uint32_t lineIndex);
    ResultCode AppendAbsoluteMove(const StepTriple& target, std::uint8_t axes, std::uint32_t lineIndex);
    ResultCode AppendRelativeMove(const StepTriple& by, std::uint32_t lineIndex);
    void AppendMoveLine(std::string_view word, const StepTriple& values, std::uint8_t axes, std::uint32_t lineIndex);

    // ConverterArcs.cpp: every arc form.
    ResultCode AppendArc(std::uint32_t lineIndex);
    // From `from`: the start, or 0 for an arc worked out about its start.
    ResultCode AppendDeviceArc(const Point& from, const Point& end, const Point& centre, bool fullCircle,
                               bool centreIncremental, std::uint32_t lineIndex);
    ResultCode AppendHelix(const Point& from, const Point& end, const Point& centre, std::uint32_t lineIndex);

    // ConverterCoordinates.cpp: work offsets, G10, the G92 family, G53 and
    // G28/G30 with their stored positions. Checked before anything of the
    // line takes effect, carried out in the line's order.
    struct LineCoordinates {
        // The fixture a G54..G59.3 on the line selects, or -1.
        int Fixture = -1;
        // The coordinate code on the line, or -1.
        std::int32_t Code = -1;
        // G10: the fixture it sets and whether it is the L20 form.
        int Target = -1;
        bool RelativeToPosition = false;
    };
    ResultCode CheckCoordinateCodes(const TGCodeLine& line, bool coordinateCode, bool workOffset);
    ResultCode CheckOffsetSetting();
    ResultCode CheckReference(const char* code, std::uint8_t axes);
    // Bit per axis whose word the line gave.
    std::uint8_t GivenAxes() const;
    void SelectFixture(TGCodeLine& line, std::uint32_t lineIndex);
    ResultCode ApplyCoordinateCode(std::uint32_t lineIndex);
    ResultCode SetOffsetFromWords(std::uint32_t lineIndex);
    ResultCode SetShiftFromWords(std::uint32_t lineIndex);
    template <class Value>
    ResultCode ChangeFromWords(CoordinateChange& change, const char* what, std::uint32_t lineIndex, Value&& value);
    ResultCode StorePosition(int which, std::uint32_t lineIndex);
    ResultCode AppendMachineMove(std::uint32_t lineIndex);
    ResultCode AppendHoming(std::uint32_t lineIndex);
    void ChangeCoordinates(CoordinateChange change, std::uint32_t lineIndex);

    // ConverterCycles.cpp: the drilling cycles.
    ResultCode AppendCycle(std::uint32_t lineIndex);
    ResultCode StoreCycleWords();
    ResultCode DrillHoles(const DrillCycle& cycle, std::int64_t repeats, std::uint32_t lineIndex);

    // Job state beside the modal state of Param.
    StepTriple steps_{};
    std::array<double, 3> exact_{};
    std::array<bool, 3> known_{};
    bool startDependent_ = false;
    bool programEnded_ = false;
    DeviceSpeed speed_ = DeviceSpeed::Unknown;
    // M5 with a spindle switched by hand, told at the next move.
    bool spindleOffPending_ = false;
    CycleWords cycle_;
    std::optional<CoordinateSystems> jobCoordinates_;
    std::vector<CoordinateChange> coordinateChanges_;
    LineCoordinates lineCoordinates_;
    // Per line: letters the conversion used, its notes and refusal.
    std::uint32_t usedLetters_ = 0;
    std::uint32_t givenLetters_ = 0;
    LineNotes notes_;
    std::string refusal_;
    TranslationReport report_;
};
