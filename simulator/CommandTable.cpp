// The device's command table: each word and the handler that answers it.
#include "CommandTable.h"

#include "Reply.h"

CommandHandler FindCommand(std::string_view word)
{
    for (auto group : {ControlCommands(), SettingCommands(), MotionCommands(), ReadCommands(), I2cCommands()})
        for (const CommandEntry& entry : group)
            if (entry.Word == word)
                return entry.Handler;
    return nullptr;
}

std::string QueueCommand(DeviceState& device, const RequestLine& request, FifoItem item)
{
    if (!device.Motion.Enqueue(std::move(item)))
        return Reply::Error(Reply::FifoFull);
    return Reply::Ack(request.Word);
}
