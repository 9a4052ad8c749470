// The chain from machine to work coordinates, in steps: nine work offsets
// (G54 to G59.3), the active one and the G92 shift; beside them the two
// positions G28 and G30 go to, in machine steps. A job's lines change them
// through CoordinateChange, so that whoever runs the job can carry the
// changes over as the device runs past their lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// X, Y, Z in steps, as the device's counters hold them.
using AxisSteps = std::array<std::int32_t, 3>;

struct CoordinateSystems {
    static constexpr std::size_t FixtureCount = 9;

    std::array<AxisSteps, FixtureCount> Fixture{};
    // Bit n: fixture n was set. G54 (0) serves as 0, 0, 0 without; the others
    // must be set before a job selects them.
    std::uint16_t FixtureSet = 0;
    std::uint8_t Active = 0;
    // G92: work = machine - fixture - shift, while not suspended (G92.2).
    AxisSteps Shift{};
    bool ShiftSuspended = false;
    // Where G28 (0) and G30 (1) go, machine steps.
    std::array<AxisSteps, 2> Stored{};

    bool IsSet(std::size_t fixture) const { return (FixtureSet >> fixture & 1u) != 0; }
    std::int32_t ShiftOf(int axis) const { return ShiftSuspended ? 0 : Shift[static_cast<std::size_t>(axis)]; }
    // Machine minus work coordinate on the axis: the active fixture plus the
    // shift in force.
    std::int64_t Offset(int axis) const
    {
        return std::int64_t{Fixture[Active][static_cast<std::size_t>(axis)]} + ShiftOf(axis);
    }
    bool HasShift() const { return Shift != AxisSteps{}; }

    bool operator==(const CoordinateSystems&) const = default;
};

// "G54" to "G59", then "G59.1" to "G59.3"; empty past the last.
std::string_view FixtureName(std::size_t fixture);
// The fixture a code number (G54 is 540) selects, or -1.
int FixtureOfCode(std::int32_t code);

// What one G-code line did to the coordinate systems.
struct CoordinateChange {
    enum class Kind : std::uint8_t {
        SetFixture,   // Index: the fixture; Axes: which values
        Select,       // Index: the fixture made active
        SetShift,     // Axes: which values; brings a suspended shift back
        ClearShift,   // G92.1
        SuspendShift, // G92.2
        RestoreShift, // G92.3
        SetStored,    // Index: 0 G28, 1 G30; all three values
    };
    std::uint32_t Line = 0;
    Kind What = Kind::Select;
    std::uint8_t Index = 0;
    std::uint8_t Axes = 0;
    AxisSteps Values{};

    bool operator==(const CoordinateChange&) const = default;
};

void ApplyChange(CoordinateSystems& systems, const CoordinateChange& change);

// The parts of the coordinate systems that the settings file keeps: the
// fixtures by bit, the active one and the stored positions by bit. The
// shift is not kept.
struct KeptCoordinates {
    std::uint16_t Fixtures = 0;
    bool Active = false;
    std::uint8_t Stored = 0;

    bool Any() const { return Fixtures != 0 || Active || Stored != 0; }
    KeptCoordinates& operator|=(const KeptCoordinates& other);
};

KeptCoordinates KeptBy(const CoordinateChange& change);
