// G-code jobs of a given length for the translation benchmark: a realistic
// one (rapid and feed moves with decimals, arcs with I/J, feed changes,
// comments of both kinds and blank lines) and one of helices as CAM writes
// them for ramps and bores.
#pragma once

#include <cstdint>
#include <ostream>

// The same count and seed give the same file on every platform.
void WriteJob(std::ostream& out, std::uint64_t lines, std::uint64_t seed = 1);
void WriteHelixJob(std::ostream& out, std::uint64_t lines, std::uint64_t seed = 1);
