// Streams one finished device command line (the converter's output).
// Kept apart so the device test program does not contain it.
#pragma once

#include "UnitComport.h"

#include <string_view>

ResultCode SendCommandLine(TPortHandle port, std::string_view line);
