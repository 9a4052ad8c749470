// Fixture names and codes, and a line's change applied to the systems.
#include "CoordinateSystems.h"

#include "udef.h"

namespace {

static_assert(CodeGroup::WorkOffset.size() == CoordinateSystems::FixtureCount);
constexpr std::string_view FixtureNames[CoordinateSystems::FixtureCount] = {
    "G54", "G55", "G56", "G57", "G58", "G59", "G59.1", "G59.2", "G59.3"};

} // namespace

std::string_view FixtureName(std::size_t fixture)
{
    return fixture < CoordinateSystems::FixtureCount ? FixtureNames[fixture] : std::string_view{};
}

int FixtureOfCode(std::int32_t code)
{
    for (std::size_t n = 0; n < CoordinateSystems::FixtureCount; ++n)
        if (CodeGroup::WorkOffset[n] == code)
            return static_cast<int>(n);
    return -1;
}

void ApplyChange(CoordinateSystems& systems, const CoordinateChange& change)
{
    using Kind = CoordinateChange::Kind;
    const auto setAxes = [&change](AxisSteps& target) {
        for (std::size_t axis = 0; axis < 3; ++axis)
            if ((change.Axes >> axis & 1u) != 0)
                target[axis] = change.Values[axis];
    };
    switch (change.What) {
    case Kind::SetFixture:
        if (change.Index < CoordinateSystems::FixtureCount) {
            setAxes(systems.Fixture[change.Index]);
            systems.FixtureSet = static_cast<std::uint16_t>(systems.FixtureSet | 1u << change.Index);
        }
        break;
    case Kind::Select:
        if (change.Index < CoordinateSystems::FixtureCount)
            systems.Active = change.Index;
        break;
    case Kind::SetShift:
        // The axes it does not name keep the coordinates they show: none
        // while the shift is suspended.
        if (systems.ShiftSuspended)
            systems.Shift = {};
        setAxes(systems.Shift);
        systems.ShiftSuspended = false;
        break;
    case Kind::ClearShift:
        systems.Shift = {};
        systems.ShiftSuspended = false;
        break;
    case Kind::SuspendShift:
        systems.ShiftSuspended = true;
        break;
    case Kind::RestoreShift:
        systems.ShiftSuspended = false;
        break;
    case Kind::SetStored:
        if (change.Index < systems.Stored.size())
            systems.Stored[change.Index] = change.Values;
        break;
    }
}

KeptCoordinates& KeptCoordinates::operator|=(const KeptCoordinates& other)
{
    Fixtures = static_cast<std::uint16_t>(Fixtures | other.Fixtures);
    Active = Active || other.Active;
    Stored = static_cast<std::uint8_t>(Stored | other.Stored);
    return *this;
}

KeptCoordinates KeptBy(const CoordinateChange& change)
{
    KeptCoordinates kept;
    switch (change.What) {
    case CoordinateChange::Kind::SetFixture:
        if (change.Index < CoordinateSystems::FixtureCount)
            kept.Fixtures = static_cast<std::uint16_t>(1u << change.Index);
        break;
    case CoordinateChange::Kind::Select:
        kept.Active = true;
        break;
    case CoordinateChange::Kind::SetStored:
        if (change.Index < 2)
            kept.Stored = static_cast<std::uint8_t>(1u << change.Index);
        break;
    default:
        break;
    }
    return kept;
}
