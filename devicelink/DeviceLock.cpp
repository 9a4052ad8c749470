// Owner of the process-wide lock around each request/reply exchange.
#include "DeviceLock.h"

// Constructed before main() runs and destroyed after it returns, so it
// outlives every window and thread that exchanges with the device.
std::recursive_mutex DeviceLock;
