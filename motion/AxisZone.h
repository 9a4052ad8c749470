// The side of a position on one axis where a switch placed there is closed: the edge and beyond.
#pragma once

#include <cstddef>

struct AxisZone {
    int Axis = 0;
    double Edge = 0;
    bool Above = false; // closed at and above the edge; otherwise at and below it

    bool Holds(double position) const { return Above ? position >= Edge : position <= Edge; }
    // Beyond the edge, not on it.
    bool Past(double position) const { return Above ? position > Edge : position < Edge; }
};

struct ZoneHit {
    double Distance = 0;  // along the path
    std::size_t Zone = 0; // which of the zones asked about
};
