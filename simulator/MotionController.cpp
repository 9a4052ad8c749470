// The device's motion: FIFO execution, velocity profiles in simulated time, stops, limits, status.
#include "MotionController.h"

#include "DeviceStatus.h"

#include "MovePaths.h"
#include "StatusWord.h"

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

MotionController::MotionController(const MotionConfig& config) : config_(config), fifo_(config.FifoDepth) {}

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
        StopOnLimit(move);
        return;
    }
    double reached = move.Offset + move.Profile.Length();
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

void MotionController::StopOnLimit(const ActiveMove& move)
{
    AxisPoint point = move.Path.At(move.Hit->Distance);
    const TravelLimit& limit = *config_.Limits[move.Hit->Axis];
    point[move.Hit->Axis] = move.Hit->High ? limit.Max : limit.Min;
    position_ = ToSteps(point);
    target_ = position_;
    std::uint8_t bit = SwitchBit(move.Hit->Axis, move.Hit->High);
    switches_ |= bit;
    flags_ |= bit;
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
                for (int axis = 0; axis < AxisCount; ++axis)
                    if (command.Axes[axis])
                        position_[axis] = target_[axis] = *command.Axes[axis];
                ReleaseSwitches();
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
    std::optional<LimitHit> hit = move.Path.FirstLimitHit(config_.Limits);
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
    flags_ = 0;
    error_ = false;
}

// A switch stays pressed while its axis rests on the limit it was stopped by.
std::uint8_t MotionController::StillPressed(const std::array<std::int32_t, AxisCount>& position) const
{
    std::uint8_t pressed = switches_;
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (!config_.Limits[axis])
            continue;
        if (position[axis] < config_.Limits[axis]->Max)
            pressed &= static_cast<std::uint8_t>(~SwitchBit(axis, true));
        if (position[axis] > config_.Limits[axis]->Min)
            pressed &= static_cast<std::uint8_t>(~SwitchBit(axis, false));
    }
    return pressed;
}

void MotionController::ReleaseSwitches()
{
    switches_ = StillPressed(position_);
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
    status.Switches = StillPressed(snapshot.Position);
    status.FlagBits = flags_;
    snapshot.StatusWord = EncodeStatusWord(status);
    return snapshot;
}
