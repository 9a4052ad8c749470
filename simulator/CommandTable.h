// The device's command table: each word and the handler that answers it.
#pragma once

#include "DeviceState.h"
#include "UnitVX7.h"
#include "RequestLine.h"

#include <span>
#include <string>
#include <string_view>

// Returns the reply line without its carriage return.
using CommandHandler = std::string (*)(DeviceState& device, const RequestLine& request);

struct CommandEntry {
    std::string_view Word;
    CommandHandler Handler;
};

// One group per file.
std::span<const CommandEntry> ControlCommands();
std::span<const CommandEntry> SettingCommands();
std::span<const CommandEntry> MotionCommands();
std::span<const CommandEntry> ReadCommands();
std::span<const CommandEntry> I2cCommands();

// Null for an unknown word.
CommandHandler FindCommand(std::string_view word);

// Queues a FIFO command; 'fifo_full' when there is no room.
std::string QueueCommand(DeviceState& device, const RequestLine& request, FifoItem item);

inline bool HasNoArgs(const RequestLine& request)
{
    return TrimReply(request.Args).empty();
}
