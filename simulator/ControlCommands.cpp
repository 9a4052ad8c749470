// Control commands: hard stop, soft stop, FIFO reset, continue, reset switch flags.
#include "CommandTable.h"
#include "CommandWords.h"
#include "Reply.h"

namespace {
// The action is a template argument, so each instantiation is a plain function that fits the
// CommandHandler pointer, which could not carry captured state.
template <void (MotionController::*Action)()>
std::string Control(DeviceState& device, const RequestLine& request)
{
    // Checked before the action runs, so a request with stray arguments leaves the motion
    // untouched.
    if (!HasNoArgs(request))
        return Reply::Error(Reply::ParamError);
    (device.Motion.*Action)();
    return Reply::Ack(request.Word);
}

constexpr CommandEntry Entries[] = {
    {CommandWord::HardStop, &Control<&MotionController::HardStop>},
    {CommandWord::SoftStop, &Control<&MotionController::SoftStop>},
    {CommandWord::ResetFifo, &Control<&MotionController::ResetFifo>},
    {CommandWord::ContinueMotion, &Control<&MotionController::Continue>},
    {CommandWord::ResetSwitchFlags, &Control<&MotionController::ResetSwitchFlags>},
};
} // namespace

std::span<const CommandEntry> ControlCommands()
{
    return Entries;
}
