// The one write-and-judge exchange that the acknowledged commands share;
// inside the device link only.
#pragma once

#include "UnitComport.h"

#include <string_view>

// Under DeviceLock: writes the request line, reads one reply line and
// judges it against the expected echo. Unsafe requests are not sent.
ResultCode ExchangeAcknowledged(TPortHandle port, std::string_view request, std::string_view expectedEcho);
