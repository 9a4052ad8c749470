// What a job amounts to before it runs, in the length unit the window shows
// positions in while it runs.
#pragma once

#include <cstddef>
#include <cstdint>

struct JobFacts {
    std::size_t Lines = 0;       // G-code lines
    std::size_t DeviceLines = 0; // rows of the device listing, program stops included
    std::uint8_t LengthUnit = 0; // 0 millimetre, 1 inch
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
    // The step length the extents are in units of: steps = units / it.
    double UnitsPerStep = 1;
    double PathLength = 0;
    double Seconds = 0; // estimated run time, program stops not waited for
};
