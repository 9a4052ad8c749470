// "vx7cli translate": a whole G-code file to device lines.
#include "CliCommands.h"

int RunTranslateCommand(const std::vector<std::string>&)
{
    return 2;
}
