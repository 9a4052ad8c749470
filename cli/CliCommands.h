// The sub-commands of vx7cli; main() picks one by the command word.
#pragma once

#include <string>
#include <vector>

// Exit status: 0 success, 1 failed operation, 2 bad usage.
// args: everything after the program name.
int RunDeviceCommand(const std::vector<std::string>& args);
// args: everything after "translate".
int RunTranslateCommand(const std::vector<std::string>& args);
// args: everything after "estimate".
int RunEstimateCommand(const std::vector<std::string>& args);
// args: everything after "ports".
int RunPortsCommand(const std::vector<std::string>& args);
// args: everything after "run". Exit status: 0 job done, 1 translation or
// connection failed, 2 bad usage, 3 device error bit, 4 lost line, 130 Ctrl-C.
int RunJobCommand(const std::vector<std::string>& args);
// args: everything after "home" or "probe-z", connection options included.
// Exit status: 0 done, 1 failed, 2 bad usage, 130 Ctrl-C.
int RunHomeCommand(const std::vector<std::string>& args);
int RunProbeZCommand(const std::vector<std::string>& args);
