// Percent done and elapsed-time text of a job.
#include "JobProgress.h"

#include <algorithm>
#include <cstdio>

double JobProgress(std::int32_t currentLine, std::int32_t lineCount, std::int32_t firstLine)
{
    firstLine = std::max(firstLine, 0);
    if (currentLine < firstLine || currentLine >= lineCount)
        return 0.0;
    if (lineCount - 1 == firstLine)
        return 100.0;
    // In floating point: a 32-bit product would wrap past 42 949 672 lines.
    return static_cast<double>(currentLine - firstLine) * 100.0 / static_cast<double>(lineCount - 1 - firstLine);
}

std::string FormatElapsed(std::uint32_t milliseconds)
{
    const std::uint32_t hours = milliseconds / 3600000;
    const std::uint32_t minutes = milliseconds / 60000 - 60 * hours;
    const std::uint32_t seconds = milliseconds / 1000 - (3600 * hours + 60 * minutes);
    const std::uint32_t rest = milliseconds - (3600000 * hours + 60000 * minutes + 1000 * seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%.2u:%.2u:%.2u.%.3u", hours, minutes, seconds, rest);
    return text;
}
