// Ctrl-C and SIGTERM as a request to stop the machine: a flag the command's
// main loop reads, set by the handler.
#pragma once

#include <csignal>

// From now on SIGINT and SIGTERM set the flag instead of ending the program.
void CatchStopSignals();
const volatile std::sig_atomic_t& StopSignalled();
