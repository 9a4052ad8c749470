// The command line that starts a program of this build from a test. A
// cross-built program runs under the build's emulator: with no binfmt
// registration, the system cannot start it by itself.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> LaunchCommand(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> command;
#ifdef VX7_TEST_EMULATOR
    command = {VX7_TEST_EMULATOR};
#endif
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}
