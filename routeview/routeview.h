// The plain functions librouteview.so exports; callers bind them by name.
#pragma once

#include <cstdint>

#define ROUTEVIEW_API __attribute__((visibility("default")))

extern "C" {
// Empties the executed path; the planned path and the window's visibility stay.
ROUTEVIEW_API void clearpath();
// Appends one machine position: x horizontal, z vertical, y in depth.
ROUTEVIEW_API void putxyz(double x, double y, double z);
// Axis ranges: the booleans count by their low byte only.
ROUTEVIEW_API void xrange(double max, double min, std::int32_t maxOffset, std::int32_t minOffset,
                          std::uint32_t autoMax, std::uint32_t autoMin);
ROUTEVIEW_API void yrange(double max, double min, std::int32_t maxOffset, std::int32_t minOffset,
                          std::uint32_t autoMax, std::uint32_t autoMin);
ROUTEVIEW_API void zrange(double max, double min, std::int32_t maxOffset, std::int32_t minOffset,
                          std::uint32_t autoMax, std::uint32_t autoMin);
// Shows the path window and brings it to the front.
ROUTEVIEW_API void showpath();
// Hides the path window as its close button does; the path stays.
ROUTEVIEW_API void hidepath();
// Empties the planned path; the executed path and the window's visibility stay.
ROUTEVIEW_API void clearplan();
// Appends one point of the planned path, placed as putxyz places a point: x horizontal, z vertical, y in depth.
ROUTEVIEW_API void putplan(double x, double y, double z);
}
