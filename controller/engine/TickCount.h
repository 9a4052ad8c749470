// The millisecond tick of job times: a steady clock cut to 32 bits, so
// differences wrap like the system tick they stand for.
#pragma once

#include <cstdint>

std::uint32_t TickCount();
