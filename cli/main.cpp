// vx7cli entry point: picks the sub-command.
#include "CliCommands.h"

#include <exception>
#include <iostream>

namespace {

// The commands that connect may follow the connection options like any
// device command.
std::size_t CommandWordIndex(const std::vector<std::string>& args)
{
    std::size_t i = 0;
    while (i < args.size() && (args[i] == "--port" || args[i] == "--device" || args[i] == "--baud" ||
                               args[i] == "--timeout"))
        i += 2;
    return i < args.size() && (args[i] == "run" || args[i] == "home" || args[i] == "probe-z") ? i : args.size();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "translate")
            return RunTranslateCommand({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "estimate")
            return RunEstimateCommand({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "ports")
            return RunPortsCommand({args.begin() + 1, args.end()});
        if (const std::size_t word = CommandWordIndex(args); word < args.size()) {
            std::vector<std::string> rest(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(word));
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(word) + 1, args.end());
            const std::string& command = args[word];
            return command == "run" ? RunJobCommand(rest) : command == "home" ? RunHomeCommand(rest)
                                                                              : RunProbeZCommand(rest);
        }
        return RunDeviceCommand(args);
    } catch (const std::exception& error) {
        std::cerr << "vx7cli: " << error.what() << '\n';
        return 1;
    }
}
