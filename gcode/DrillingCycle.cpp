// The cycles' shapes: which dwell, which peck.
#include "DrillingCycle.h"

#include "udef.h"

bool CycleDwells(std::int32_t code)
{
    return code == CodeNumber::G82 || code == CodeNumber::G89;
}

bool CyclePecks(std::int32_t code)
{
    return code == CodeNumber::G73 || code == CodeNumber::G83;
}

std::int64_t PeckCount(const DrillCycle& cycle)
{
    if (!CyclePecks(cycle.Code) || cycle.Peck <= 0)
        return 1;
    const std::int64_t depth = cycle.Up * (cycle.RZ - cycle.BottomZ);
    if (depth <= 0)
        return 0;
    return depth / cycle.Peck + (depth % cycle.Peck != 0 ? 1 : 0);
}
