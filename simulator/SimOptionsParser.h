// Command-line options of vx7sim.
#pragma once

#include "SimOptions.h"

#include <string>
#include <vector>

struct ParsedOptions {
    SimOptions Options;
    bool Help = false;
    std::string Error; // empty when the arguments were valid
};

ParsedOptions ParseSimOptions(const std::vector<std::string>& args);
const char* SimUsage();
