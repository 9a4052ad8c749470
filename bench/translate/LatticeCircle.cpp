// The lattice points of a few circles whose radii have several Pythagorean
// triples, built from one eighth of each circle by symmetry.
#include "LatticeCircle.h"

#include <array>
#include <span>

namespace {

// From +X up to just short of 45 degrees, in order of angle; the rest of
// the circle mirrors and turns these.
constexpr CirclePoint Five[] = {{5, 0}, {4, 3}};
constexpr CirclePoint TwentyFive[] = {{25, 0}, {24, 7}, {20, 15}};
constexpr CirclePoint SixtyFive[] = {{65, 0}, {63, 16}, {60, 25}, {56, 33}, {52, 39}};
constexpr CirclePoint ThreeTwentyFive[] = {{325, 0}, {323, 36}, {315, 80}, {312, 91},
                                           {300, 125}, {280, 165}, {260, 195}, {253, 204}};

constexpr std::array<std::span<const CirclePoint>, 4> Octants = {Five, TwentyFive, SixtyFive, ThreeTwentyFive};

// No point lies at 45 degrees (c^2 = 2a^2 has no whole solution), so a
// quarter is the eighth and its mirror without the mirror of +X.
std::size_t QuarterOf(std::size_t kind)
{
    return 2 * Octants[kind].size() - 1;
}

} // namespace

std::size_t LatticeCircle::Kinds()
{
    return Octants.size();
}

std::int64_t LatticeCircle::BaseRadius(std::size_t kind)
{
    return Octants[kind % Octants.size()][0].X;
}

LatticeCircle::LatticeCircle(std::size_t kind, std::int64_t scale) : kind_(kind % Octants.size()), scale_(scale) {}

std::int64_t LatticeCircle::Radius() const
{
    return BaseRadius(kind_) * scale_;
}

std::size_t LatticeCircle::Points() const
{
    return 4 * QuarterOf(kind_);
}

CirclePoint LatticeCircle::Point(std::size_t index) const
{
    const std::span<const CirclePoint> octant = Octants[kind_];
    const std::size_t quarter = QuarterOf(kind_);
    index %= Points();
    const std::size_t k = index % quarter;
    CirclePoint point = k < octant.size() ? octant[k] : CirclePoint{octant[quarter - k].Y, octant[quarter - k].X};
    for (std::size_t turn = 0; turn < index / quarter; ++turn)
        point = {-point.Y, point.X};
    return {point.X * scale_, point.Y * scale_};
}
