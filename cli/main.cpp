// vx7cli entry point: picks the sub-command.
#include "CliCommands.h"

#include <exception>
#include <iostream>

namespace {

// "run" may follow the connection options like any device command.
std::size_t RunWordIndex(const std::vector<std::string>& args)
{
    std::size_t i = 0;
    while (i < args.size() && (args[i] == "--port" || args[i] == "--device" || args[i] == "--baud" ||
                               args[i] == "--timeout"))
        i += 2;
    return i < args.size() && args[i] == "run" ? i : args.size();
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
        if (const std::size_t run = RunWordIndex(args); run < args.size()) {
            std::vector<std::string> rest(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(run));
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(run) + 1, args.end());
            return RunJobCommand(rest);
        }
        return RunDeviceCommand(args);
    } catch (const std::exception& error) {
        std::cerr << "vx7cli: " << error.what() << '\n';
        return 1;
    }
}
