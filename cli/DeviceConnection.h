// Opening the device as the connection bar does: port, baud rate and
// read/write timeouts from vx7cli's global options.
#pragma once

#include "CliArguments.h"
#include "UnitComport.h"

// Prints the connection bar's text of a failing step ("Open ComPort:.."
// and the like) to stdout; the caller closes the port either way.
ResultCode Connect(const CliInvocation& invocation, TPortHandle& port);
