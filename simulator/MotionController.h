// The device's motion: FIFO execution, velocity profiles in simulated time, stops, switches, status.
//
// Time is given by the caller in simulated seconds and only moves forward; every state is a pure
// function of it, so positions between two calls follow from the profile without a timer.
//
// Device rules (our own choices within the wire formats):
// - Each move starts and ends at Vmin; moves do not blend. Linear path length is the Euclidean
//   length over X, Y, Z, U in steps; arcs use their arc length. End points are exact in steps.
// - Relative end points and centres count from where the axes stand when the command executes.
// - FifoEnabled is set while the FIFO holds, executes or keeps a paused command.
// - Soft stop ramps down at Decel, keeps the FIFO and holds until continue; the move's remainder
//   resumes from the same point. With nothing moving or queued a soft stop does nothing.
// - Hard stop freezes the axes at once, clears the FIFO and the hold, and reports HARD_STOPPING
//   for a short settling time; commands queued meanwhile start after it.
// - FIFO reset clears the queue, a paused remainder, a running delay, the hold and the error bit,
//   and sets CurrentLine to -1 (no command executed since the reset) so that a re-run job is not
//   taken for finished by a CurrentLine left over from the last one. A move in progress runs out.
// - Switches are travel limits (R at the positive end, L at the negative end) and touch plates,
//   all in physical steps. Set position moves the counters only, so they stay where they are.
// - When switches stop the axes, a move that would carry an axis past a switch stops on it at once:
//   the axis rests exactly on the switch, its input is closed until the axis leaves, its flag and
//   the error bit are raised, and the FIFO is cleared as by a hard stop. Otherwise the move goes on,
//   the input is closed while the axis is at or past the switch and the flag latches as it closes.
// - Reset switch flags clears the flags and the error bit.
// - Decelerating with nothing queued behind reports RUN_TO_STOP instead of DECEL.
#pragma once

#include "CommandFifo.h"
#include "MotionPath.h"
#include "MoveTargets.h"
#include "SpeedSettings.h"
#include "SwitchInputs.h"
#include "TouchPlate.h"
#include "VelocityProfile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct MotionConfig {
    std::size_t FifoDepth = 64;
    TravelLimits Limits{};
    std::optional<std::int32_t> ErrorAtLine; // the error bit rises when this line starts
    bool SwitchesStop = true;                // a move stops where it would pass a switch
    std::vector<TouchPlate> Plates{};
};

struct MotionSnapshot {
    std::array<std::int32_t, AxisCount> Position{};
    std::array<std::int32_t, AxisCount> Target{};
    std::uint32_t Velocity = 0;
    std::uint32_t StatusWord = 0;
    std::int32_t CurrentLine = -1;
};

class MotionController {
public:
    explicit MotionController(const MotionConfig& config);

    // Runs the model up to `time` (simulated seconds); earlier times are taken as now.
    void AdvanceTo(double time);

    bool FifoFull() const { return fifo_.Full(); }
    // Queues at the current time; false when the FIFO is full.
    bool Enqueue(FifoItem item);
    // Where the axes stand once the running move and the queue are done.
    StepPoint PlannedPosition() const;
    bool IsMoving() const { return move_.has_value(); }

    void SoftStop();
    void HardStop();
    void Continue();
    void ResetFifo();
    void ResetSwitchFlags();

    MotionSnapshot Snapshot() const;
    // Where the axes are, in the steps the switches are placed in.
    StepPoint PhysicalPosition() const;
    SpeedSettings& Speeds() { return speeds_; }

private:
    struct ActiveMove {
        MotionPath Path;
        double Offset = 0; // path distance at which the profile starts
        VelocityProfile Profile;
        double StartTime = 0;
        double EndTime = 0;
        std::optional<ZoneHit> Hit; // a switch reached before the profile ends
        std::vector<SwitchEntry> Entries; // inputs closed on the way, not yet latched
        std::size_t NextEntry = 0;
        bool SoftStopping = false;
        bool DropRemainder = false;
    };
    struct PausedMove {
        MotionPath Path;
        double Reached = 0;
    };

    MotionConfig config_;
    CommandFifo fifo_;
    SpeedSettings speeds_;
    double now_ = 0;
    std::array<std::int32_t, AxisCount> position_{}; // valid while no move runs
    std::array<std::int32_t, AxisCount> target_{};
    StepPoint offset_{}; // physical minus counter
    std::optional<ActiveMove> move_;
    std::optional<PausedMove> paused_;
    std::optional<double> delayEnd_;
    std::optional<double> settleEnd_;
    bool held_ = false;
    bool error_ = false;
    SwitchInputs switches_;
    std::int32_t currentLine_ = -1;

    double ActivityEnd() const;
    void FinishActivity(double end);
    void FinishMove();
    void StopOnSwitch(const ActiveMove& move);
    void LatchEntries(ActiveMove& move, double reached);
    void StartItem(const FifoItem& item);
    void StartLine(std::optional<std::int32_t> line);
    void BeginMove(const MotionPath& path, double offset);
    void SetProfile(ActiveMove& move, const VelocityProfile& profile, double offset);
    double MoveDistance(const ActiveMove& move) const;
    AxisPoint CurrentPoint() const;
    StepPoint Physical(const std::array<std::int32_t, AxisCount>& counters) const;
    void ReleaseSwitches();
    std::uint8_t RunState() const;
    StepPoint StandingPoint() const;
};
