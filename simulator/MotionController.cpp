// The device's motion: FIFO execution, velocity profiles in simulated time, stops, switches, status.
#include "MotionController.h"

#include "DeviceStatus.h"

#include "MovePaths.h"
#include "StatusWord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {
// How long a hard stop reports HARD_STOPPING, in simulated seconds.
constexpr double HardStopSettle = 0.01;
constexpr double Infinity = std::numeric_limits<double>::infinity();

std::int32_t ToSteps(double value)
{
    double rounded = std::round(value);
    if (rounded < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (rounded > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::array<std::int32_t, AxisCount> ToSteps(const AxisPoint& point)
{
    std::array<std::int32_t, AxisCount> steps{};
    for (int axis = 0; axis < AxisCount; ++axis)
        steps[axis] = ToSteps(point[axis]);
    return steps;
}
} // namespace

MotionController::MotionController(const MotionConfig& config)
    : config_(config), fifo_(config.FifoDepth), switches_(config.Limits, config.Plates, config.SwitchesStop)
{
}

void MotionController::AdvanceTo(double time)
{
    if (time < now_)
        time = now_;
    for (;;) {
        double end = ActivityEnd();
        if (end <= time) {
            FinishActivity(end);
            continue;
        }
        if (end == Infinity && !held_ && !fifo_.Empty()) {
            StartItem(fifo_.Pop());
            continue;
        }
        break;
    }
    now_ = time;
    if (move_)
        LatchEntries(*move_, MoveDistance(*move_));
}

double MotionController::ActivityEnd() const
{
    if (move_)
        return move_->EndTime;
    if (delayEnd_)
        return *delayEnd_;
    if (settleEnd_)
        return *settleEnd_;
    return Infinity;
}

void MotionController::FinishActivity(double end)
{
    now_ = end;
    if (move_)
        FinishMove();
    else if (delayEnd_)
        delayEnd_.reset();
    else
        settleEnd_.reset();
}

void MotionController::FinishMove()
{
    ActiveMove move = std::move(*move_);
    move_.reset();
    if (move.Hit) {
        StopOnSwitch(move);
        return;
    }
    double reached = move.Offset + move.Profile.Length();
    LatchEntries(move, reached);
    bool complete = reached >= move.Path.Length() - 1e-6;
    position_ = ToSteps(complete ? move.Path.End() : move.Path.At(reached));
    ReleaseSwitches();
    if (complete || !move.SoftStopping || move.DropRemainder)
        return;
    if (held_)
        paused_ = PausedMove{move.Path, reached};
    else
        BeginMove(move.Path, reached); // continue came while the stop ran
}

void MotionController::StopOnSwitch(const ActiveMove& move)
{
    AxisPoint point = move.Path.At(move.Hit->Distance);
    const AxisZone zone = switches_.Zones(offset_)[move.Hit->Zone];
    point[zone.Axis] = zone.Edge;
    position_ = ToSteps(point);
    target_ = position_;
    switches_.Press(move.Hit->Zone);
    error_ = true;
    fifo_.Clear();
    paused_.reset();
    held_ = false;
    settleEnd_ = now_ + HardStopSettle;
}

void MotionController::StartItem(const FifoItem& item)
{
    std::visit(
        [this](const auto& command) {
            using T = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<T, SpeedItem>) {
                command.ApplyTo(speeds_);
            } else if constexpr (std::is_same_v<T, DelayItem>) {
                if (command.Microseconds > 0)
                    delayEnd_ = now_ + command.Seconds();
            } else if constexpr (std::is_same_v<T, PositionItem>) {
                StartLine(command.Line);
                // Only the counters change: the axes, and so the switches, stay where they are.
                for (int axis = 0; axis < AxisCount; ++axis) {
                    if (!command.Axes[axis])
                        continue;
                    offset_[axis] += std::int64_t{position_[axis]} - *command.Axes[axis];
                    position_[axis] = target_[axis] = *command.Axes[axis];
                }
            } else {
                // Refused when queued, an arc around its start point only comes from a hard stop in between.
                StartLine(command.Line);
                BeginMove(MovePath(command, StandingPoint()), 0);
            }
        },
        item);
}

void MotionController::StartLine(std::optional<std::int32_t> line)
{
    if (!line)
        return;
    currentLine_ = *line;
    if (config_.ErrorAtLine && *config_.ErrorAtLine == *line)
        error_ = true;
}

void MotionController::BeginMove(const MotionPath& path, double offset)
{
    target_ = ToSteps(path.End());
    ActiveMove move;
    move.Path = path;
    if (!switches_.StopAxes()) {
        move.Entries = switches_.Entries(path, offset_);
        // Those up to a resumed move's start were latched before it paused.
        move.NextEntry = static_cast<std::size_t>(
            std::find_if(move.Entries.begin(), move.Entries.end(),
                         [offset](const SwitchEntry& entry) { return entry.Distance > offset; }) -
            move.Entries.begin());
    }
    move_ = move;
    SetProfile(*move_, VelocityProfile::Plan(path.Length() - offset, speeds_), offset);
}

void MotionController::SetProfile(ActiveMove& move, const VelocityProfile& profile, double offset)
{
    move.Profile = profile;
    move.Offset = offset;
    move.StartTime = now_;
    move.EndTime = now_ + profile.Duration();
    move.Hit.reset();
    if (!switches_.StopAxes())
        return;
    std::optional<ZoneHit> hit = move.Path.FirstZoneHit(switches_.Zones(offset_));
    if (hit && hit->Distance >= offset - 1e-9 && hit->Distance < offset + profile.Length() - 1e-9) {
        move.Hit = hit;
        move.EndTime = now_ + profile.TimeAt(hit->Distance - offset);
    }
}

bool MotionController::Enqueue(FifoItem item)
{
    if (!fifo_.Push(std::move(item)))
        return false;
    AdvanceTo(now_);
    return true;
}

StepPoint MotionController::StandingPoint() const
{
    StepPoint point{};
    for (int axis = 0; axis < AxisCount; ++axis)
        point[axis] = position_[axis];
    return point;
}

StepPoint MotionController::PlannedPosition() const
{
    StepPoint point = StandingPoint();
    const MotionPath* unfinished = move_ ? &move_->Path : (paused_ ? &paused_->Path : nullptr);
    if (unfinished)
        for (int axis = 0; axis < AxisCount; ++axis)
            point[axis] = ToSteps(unfinished->End()[axis]);
    for (const FifoItem& item : fifo_.Items())
        point = PositionAfter(item, point);
    return point;
}

double MotionController::MoveDistance(const ActiveMove& move) const
{
    return move.Offset + move.Profile.At(now_ - move.StartTime).Distance;
}

AxisPoint MotionController::CurrentPoint() const
{
    return move_ ? move_->Path.At(MoveDistance(*move_)) : PointOf(StandingPoint());
}

void MotionController::SoftStop()
{
    if (!move_) {
        if (delayEnd_ || !fifo_.Empty())
            held_ = true;
        return;
    }
    held_ = true;
    if (move_->SoftStopping)
        return;
    ProfileSample sample = move_->Profile.At(now_ - move_->StartTime);
    move_->SoftStopping = true;
    // In the final ramp the move already comes to rest at its end.
    if (sample.Phase != ProfilePhase::Decel)
        SetProfile(*move_, VelocityProfile::RampDown(sample.Velocity, speeds_), move_->Offset + sample.Distance);
    AdvanceTo(now_);
}

void MotionController::HardStop()
{
    if (move_) {
        position_ = ToSteps(CurrentPoint());
        move_.reset();
        settleEnd_ = now_ + HardStopSettle;
    }
    target_ = position_;
    fifo_.Clear();
    paused_.reset();
    delayEnd_.reset();
    held_ = false;
}

void MotionController::Continue()
{
    if (!held_)
        return;
    held_ = false;
    if (paused_) {
        PausedMove paused = std::move(*paused_);
        paused_.reset();
        BeginMove(paused.Path, paused.Reached);
    }
    AdvanceTo(now_);
}

void MotionController::ResetFifo()
{
    fifo_.Clear();
    paused_.reset();
    delayEnd_.reset();
    held_ = false;
    error_ = false;
    currentLine_ = -1;
    if (move_ && move_->SoftStopping)
        move_->DropRemainder = true;
}

void MotionController::ResetSwitchFlags()
{
    switches_.ResetFlags();
    error_ = false;
}

void MotionController::LatchEntries(ActiveMove& move, double reached)
{
    for (; move.NextEntry < move.Entries.size() && move.Entries[move.NextEntry].Distance <= reached; ++move.NextEntry)
        switches_.Latch(move.Entries[move.NextEntry].Bit);
}

StepPoint MotionController::Physical(const std::array<std::int32_t, AxisCount>& counters) const
{
    StepPoint physical{};
    for (int axis = 0; axis < AxisCount; ++axis)
        physical[axis] = counters[axis] + offset_[axis];
    return physical;
}

StepPoint MotionController::PhysicalPosition() const
{
    return Physical(ToSteps(CurrentPoint()));
}

void MotionController::ReleaseSwitches()
{
    switches_.Release(Physical(position_));
}

std::uint8_t MotionController::RunState() const
{
    if (move_) {
        if (move_->SoftStopping)
            return RunSoftStopping;
        switch (move_->Profile.At(now_ - move_->StartTime).Phase) {
        case ProfilePhase::Accel:
            return RunAccel;
        case ProfilePhase::Cruise:
            return RunConstant;
        default:
            return fifo_.Empty() ? RunToStop : RunDecel;
        }
    }
    return settleEnd_ ? RunHardStopping : RunStopped;
}

MotionSnapshot MotionController::Snapshot() const
{
    MotionSnapshot snapshot;
    snapshot.Position = ToSteps(CurrentPoint());
    snapshot.Target = target_;
    snapshot.Velocity =
        move_ ? static_cast<std::uint32_t>(std::lround(move_->Profile.At(now_ - move_->StartTime).Velocity)) : 0;
    snapshot.CurrentLine = currentLine_;
    DeviceStatus status;
    status.ErrorBit = error_ ? 1 : 0;
    status.FifoEnabled = (move_ || paused_ || delayEnd_ || !fifo_.Empty()) ? 1 : 0;
    status.DelayBit = delayEnd_.has_value() ? 1 : 0;
    status.RunState = RunState();
    status.Switches = switches_.Closed(Physical(snapshot.Position));
    status.FlagBits = switches_.Flags();
    snapshot.StatusWord = EncodeStatusWord(status);
    return snapshot;
}
