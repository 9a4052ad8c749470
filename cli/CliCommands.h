// The sub-commands of vx7cli; main() picks one by the command word.
#pragma once

#include <string>
#include <vector>

// Exit status: 0 success, 1 failed operation, 2 bad usage.
// args: everything after the program name.
int RunDeviceCommand(const std::vector<std::string>& args);
// args: everything after "translate".
int RunTranslateCommand(const std::vector<std::string>& args);
