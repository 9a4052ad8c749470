// A realistic G-code job of a given length for the translation benchmark:
// rapid and feed moves with decimals, arcs with I/J, feed changes,
// comments of both kinds and blank lines.
#pragma once

#include <cstdint>
#include <ostream>

// The same count and seed give the same file on every platform.
void WriteJob(std::ostream& out, std::uint64_t lines, std::uint64_t seed = 1);
