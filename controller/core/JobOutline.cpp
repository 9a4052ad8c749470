// Absolute moves, one axis pair at a time.
#include "JobOutline.h"

#include "DeviceLineText.h"

#include <algorithm>
#include <initializer_list>

JobOutline OutlineMoves(const StepPoint& start, const OutlineBox& box, std::int64_t travelZ, int up)
{
    JobOutline outline;
    std::int32_t number = FirstOutlineNumber;
    const auto move = [&](std::initializer_list<AxisTarget> axes) {
        outline.Lines.Append(MoveLineText(false, number, axes), 0);
        outline.LastNumber = number++;
    };
    const auto xy = [&move](std::int64_t x, std::int64_t y) { move({{'X', x}, {'Y', y}}); };
    const std::int64_t z = up > 0 ? std::max(start[2], travelZ) : std::min(start[2], travelZ);
    move({{'Z', z}});
    xy(box.XMin, box.YMin);
    xy(box.XMax, box.YMin);
    xy(box.XMax, box.YMax);
    xy(box.XMin, box.YMax);
    xy(box.XMin, box.YMin);
    xy(start[0], start[1]);
    move({{'Z', start[2]}});
    return outline;
}
