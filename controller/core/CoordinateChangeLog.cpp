// Changes applied in order, each once.
#include "CoordinateChangeLog.h"

#include <limits>

void CoordinateChangeLog::Start(std::vector<CoordinateChange> changes)
{
    changes_ = std::move(changes);
    next_ = 0;
}

KeptCoordinates CoordinateChangeLog::ApplyRunPast(std::int64_t reported, std::int64_t lastSent,
                                                  CoordinateSystems& systems)
{
    if (reported > lastSent)
        return {};
    return ApplyBefore(reported, systems);
}

KeptCoordinates CoordinateChangeLog::ApplyAll(CoordinateSystems& systems)
{
    return ApplyBefore(std::numeric_limits<std::int64_t>::max(), systems);
}

KeptCoordinates CoordinateChangeLog::ApplyBefore(std::int64_t line, CoordinateSystems& systems)
{
    KeptCoordinates kept;
    for (; next_ < changes_.size() && changes_[next_].Line < line; ++next_) {
        ApplyChange(systems, changes_[next_]);
        kept |= KeptBy(changes_[next_]);
    }
    return kept;
}
