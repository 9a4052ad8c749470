#include "HandSpindle.h"

#include "StopRow.h"

#include <algorithm>

void HandSpindle::Follow(std::string_view row)
{
    const std::optional<std::string_view> words = StopRow::Words(row);
    if (!words)
        return;
    const std::string_view code = words->substr(0, words->find(' '));
    if (code == "M3" || code == "M4")
        running_ = std::string(*words);
    else if (code == "M5" || code == "M6")
        running_.reset(); // a tool is changed with the spindle off
}

std::optional<std::string> HandSpindleBefore(const JobListing& job, std::size_t end)
{
    HandSpindle spindle;
    for (std::size_t i = 0; i < std::min(end, job.Count()); ++i)
        spindle.Follow(job.Line(i));
    return spindle.Running();
}
