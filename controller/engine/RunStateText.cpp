// Run state names of the live status display.
#include "RunStateText.h"

#include <array>

std::string RunStateText(unsigned runState)
{
    static constexpr std::array<const char*, 8> names = {
        "STOPPED",     "ACCELERATION",  "CONSTANT VELOCITY", "DECELERATION",
        "RUN_TO_STOP", "SOFT_STOPPING", "HARD_STOPPING",     "STOPPING"};
    return runState < names.size() ? names[runState] : "";
}
