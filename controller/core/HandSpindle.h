// A spindle switched by hand, as a job's stop rows leave it: the words of
// the start in force (M3 or M4, with its S), or off.
#pragma once

#include "LineStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class HandSpindle {
public:
    void Follow(std::string_view row);
    // "M3 S12000"; nothing while the spindle is off.
    const std::optional<std::string>& Running() const { return running_; }

private:
    std::optional<std::string> running_;
};

// The spindle as the job's rows before `end` leave it.
std::optional<std::string> HandSpindleBefore(const JobListing& job, std::size_t end);
