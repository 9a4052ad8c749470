// Absolute moves, one axis pair at a time.
#include "JobOutline.h"

#include <algorithm>
#include <string>

JobOutline OutlineMoves(const StepPoint& start, const OutlineBox& box, std::int64_t travelZ, int up)
{
    JobOutline outline;
    std::int32_t number = FirstOutlineNumber;
    const auto move = [&](const std::string& fields) {
        outline.Lines.Append("s51:N" + std::to_string(number) + fields, 0);
        outline.LastNumber = number++;
    };
    const auto xy = [](std::int64_t x, std::int64_t y) { return "X" + std::to_string(x) + "Y" + std::to_string(y); };
    const std::int64_t z = up > 0 ? std::max(start[2], travelZ) : std::min(start[2], travelZ);
    move("Z" + std::to_string(z));
    move(xy(box.XMin, box.YMin));
    move(xy(box.XMax, box.YMin));
    move(xy(box.XMax, box.YMax));
    move(xy(box.XMin, box.YMax));
    move(xy(box.XMin, box.YMin));
    move(xy(start[0], start[1]));
    move("Z" + std::to_string(start[2]));
    return outline;
}
