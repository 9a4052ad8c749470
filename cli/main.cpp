// vx7cli entry point: picks the sub-command.
#include "CliCommands.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "translate")
            return RunTranslateCommand({args.begin() + 1, args.end()});
        return RunDeviceCommand(args);
    } catch (const std::exception& error) {
        std::cerr << "vx7cli: " << error.what() << '\n';
        return 1;
    }
}
