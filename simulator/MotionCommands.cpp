// Motion commands: linear moves, circular moves and set position, all queued in the FIFO.
#include "CommandTable.h"
#include "CommandWords.h"
#include "MoveFields.h"
#include "Reply.h"

#include <optional>

namespace {

// Refused before queueing: a target outside 32 bits could not be reported.
std::string QueueIfReachable(DeviceState& device, const RequestLine& request, FifoItem item)
{
    if (!FitsInSteps(PositionAfter(item, device.Motion.PlannedPosition())))
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, std::move(item));
}

template <bool Relative>
std::string MoveLinear(DeviceState& device, const RequestLine& request)
{
    const std::optional<FieldSet> fields = ParseFields(request.Args, LinearMoveLetters);
    const std::optional<LinearMoveItem> move = fields ? LinearMoveOf(*fields, Relative) : std::nullopt;
    if (!move)
        return Reply::Error(Reply::ParamError);
    return QueueIfReachable(device, request, *move);
}

std::string SetActualPosition(DeviceState& device, const RequestLine& request)
{
    const std::optional<FieldSet> fields = ParseFields(request.Args, LinearMoveLetters);
    const std::optional<PositionItem> position = fields ? PositionOf(*fields) : std::nullopt;
    if (!position)
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, *position);
}

std::string MoveCircular(DeviceState& device, const RequestLine& request)
{
    const std::optional<CircularFlags> flags = CircularFlagsOf(request.Word);
    const std::optional<FieldSet> fields = ParseFields(request.Args, ArcMoveLetters);
    const std::optional<ArcMoveItem> arc =
        fields && flags ? ArcMoveOf(*fields, flags->Clockwise, flags->EndPointIncremental, flags->IjIncremental)
                        : std::nullopt;
    if (!arc)
        return Reply::Error(Reply::ParamError);
    StepPoint start = device.Motion.PlannedPosition();
    ArcTarget target = ArcEnd(*arc, start);
    AxisPoint from{};
    for (int axis = 0; axis < AxisCount; ++axis)
        from[axis] = static_cast<double>(start[axis]);
    if (!FitsInSteps(target.End) ||
        MotionPath::ArcIsDegenerate(from, arc->AxisA, arc->AxisB, target.CentreA, target.CentreB))
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, *arc);
}

constexpr CommandEntry Entries[] = {
    {CommandWord::MoveRelative, &MoveLinear<true>},
    {CommandWord::MoveAbsolute, &MoveLinear<false>},
    {CommandWord::SetActualPosition, &SetActualPosition},
    {CircularWord(true, false, true), &MoveCircular},
    {CircularWord(false, false, true), &MoveCircular},
    {CircularWord(true, false, false), &MoveCircular},
    {CircularWord(false, false, false), &MoveCircular},
    {CircularWord(true, true, true), &MoveCircular},
    {CircularWord(false, true, true), &MoveCircular},
    {CircularWord(true, true, false), &MoveCircular},
    {CircularWord(false, true, false), &MoveCircular},
};
} // namespace

std::span<const CommandEntry> MotionCommands()
{
    return Entries;
}
