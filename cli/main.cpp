// vx7cli entry point: picks the sub-command.
#include "CliCommands.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "translate")
        return RunTranslateCommand({args.begin() + 1, args.end()});
    return RunDeviceCommand(args);
}
