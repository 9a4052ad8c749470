// The coordinate changes of a job that runs (G10, G92, G5x, G28.1), carried
// over to the machine's own coordinate systems once the device has run past
// their lines, never on loading, preview or translation.
#pragma once

#include "CoordinateSystems.h"

#include <cstdint>
#include <vector>

class CoordinateChangeLog {
public:
    // The translated job's changes, in line order; none applied yet.
    void Start(std::vector<CoordinateChange> changes);
    void Clear() { Start({}); }
    bool Pending() const { return next_ < changes_.size(); }

    // The device executes G-code line `reported` (0-based) after the lines
    // up to `lastSent` went out: the changes of the lines before it are
    // done. A reported line beyond the last sent is an earlier job's and
    // says nothing. Returns what of the file's parts changed.
    KeptCoordinates ApplyRunPast(std::int64_t reported, std::int64_t lastSent, CoordinateSystems& systems);
    // The job ran to its end: every change is done.
    KeptCoordinates ApplyAll(CoordinateSystems& systems);

private:
    KeptCoordinates ApplyBefore(std::int64_t line, CoordinateSystems& systems);

    std::vector<CoordinateChange> changes_;
    std::size_t next_ = 0;
};
