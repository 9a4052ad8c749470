// Progress and elapsed time of a running job, as the live display and the
// command-line progress bar show them.
#pragma once

#include <cstdint>
#include <string>

// Percent done when the device executes currentLine of a listing of
// lineCount G-code lines, for a job that started at firstLine:
// (currentLine - firstLine) / (lineCount - 1 - firstLine). A line outside
// the listing (-1 after a FIFO reset, or a line of an earlier, longer job)
// or before the first is 0 %. A job of one line is 100 % once the device
// reports that line, the line the end test waits for.
double JobProgress(std::int32_t currentLine, std::int32_t lineCount, std::int32_t firstLine = 0);

// "HH:MM:SS.mmm" with at least two digits of hours; hours do not wrap.
std::string FormatElapsed(std::uint32_t milliseconds);
