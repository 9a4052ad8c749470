// The device commands of vx7cli: one entry per device operation, with its
// arguments, flags and the log label of the panel that issues it.
#pragma once

#include "UnitComport.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// name=value lines printed after the log line when the operation succeeds.
using NamedValues = std::vector<std::pair<std::string, std::string>>;
// An operation with its arguments converted, ready to run on a port.
using DeviceAction = std::function<ResultCode(TPortHandle, NamedValues&)>;

struct DeviceCommandEntry {
    const char* name;
    const char* argumentsUsage; // e.g. "V [--fifo]"
    std::vector<std::string> argumentNames;
    std::set<std::string> flags;
    const char* label; // fixed log label ending in ":.."
    // Converts the arguments (UsageError when they do not) into an action.
    std::function<DeviceAction(const std::vector<std::string>&, const std::set<std::string>&)> prepare;
};

const std::vector<DeviceCommandEntry>& DeviceCommands();
const DeviceCommandEntry* FindDeviceCommand(const std::string& name);
