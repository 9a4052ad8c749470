// The device running its FIFO commands back to back.
#include "MotionSequence.h"

#include "MovePaths.h"
#include "VelocityProfile.h"

#include <type_traits>
#include <variant>

CommandRun MotionSequence::Run(const FifoItem& item)
{
    CommandRun run = std::visit(
        [this](const auto& command) -> CommandRun {
            using T = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<T, SpeedItem>) {
                command.ApplyTo(speeds_);
                return {};
            } else if constexpr (std::is_same_v<T, DelayItem>) {
                return {command.Seconds(), std::nullopt};
            } else if constexpr (std::is_same_v<T, PositionItem>) {
                return {};
            } else {
                MotionPath path = MovePath(command, position_);
                return {VelocityProfile::Plan(path.Length(), speeds_).Duration(), path};
            }
        },
        item);
    position_ = PositionAfter(item, position_);
    return run;
}
