// The live display's names of the device run states (longer than the
// command panel's names).
#pragma once

#include <string>

// "STOPPED" ... "STOPPING" for 0..7; empty for any other code.
std::string RunStateText(unsigned runState);
