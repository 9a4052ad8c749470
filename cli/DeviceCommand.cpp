// Device sub-commands of vx7cli.
#include "CliCommands.h"

int RunDeviceCommand(const std::vector<std::string>&)
{
    return 2;
}
