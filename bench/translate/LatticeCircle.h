// Circles about the origin with many points of whole coordinates, taken
// from Pythagorean triples: an arc between two of them ends exactly on its
// circle, with no sine or cosine that could round differently elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

struct CirclePoint {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

class LatticeCircle {
public:
    // How many base circles there are, and the radius of each.
    static std::size_t Kinds();
    static std::int64_t BaseRadius(std::size_t kind);

    // The base circle `kind` scaled by `scale`.
    LatticeCircle(std::size_t kind, std::int64_t scale);
    std::int64_t Radius() const;
    // A multiple of 4: a quarter turn is Points() / 4 indices.
    std::size_t Points() const;
    // Counter-clockwise from +X as the index rises; any index wraps.
    CirclePoint Point(std::size_t index) const;

private:
    std::size_t kind_;
    std::int64_t scale_;
};
