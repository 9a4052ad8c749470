// The one process-wide lock held for exactly one request/reply exchange.
#pragma once

#include <mutex>

extern std::recursive_mutex DeviceLock;
