// Machine parameters and modal state of the translation: length unit and
// step length, last word values, modal G codes, coordinate systems and the
// device's velocity profile with its limits and derivation rules.
#pragma once

#include "CoordinateSystems.h"
#include "Rounding.h"
#include "udef.h"

#include <array>
#include <cstdint>

class TGCodeParam {
public:
    TGCodeParam();
    virtual ~TGCodeParam() = default;

    // Conversions; Round is half-to-even in extended precision.
    static double InchToMm(double x);
    static double MmToInch(double x);
    std::int32_t UnitsToSteps(double x) const
    {
        // Fixture origins are mostly 0, and 0 is 0 steps at any scale.
        return x == 0 ? 0 : RoundToInt32Saturated(Extended(x) / unitsPerStep_);
    }
    // False when the step count does not fit 32 bits (or is no number).
    bool TryUnitsToSteps(double x, std::int32_t& steps) const
    {
        return RoundToInt32(Extended(x) / unitsPerStep_, steps);
    }
    // The same, and the quotient before rounding.
    bool TryUnitsToSteps(double x, std::int32_t& steps, double& exact) const
    {
        const Extended quotient = Extended(x) / unitsPerStep_;
        exact = quotient.ToDouble();
        return RoundToInt32(quotient, steps);
    }
    double StepsToUnits(std::int32_t n) const;
    double VelStepsToUnits(std::uint32_t n) const;
    std::uint32_t VelUnitsToSteps(double x) const;
    double AccStepsToUnits(std::uint32_t n) const;
    std::uint32_t AccUnitsToSteps(double x) const;
    static double VelStepsToUnitsWith(std::uint32_t n, double unitsPerStep);
    static std::uint32_t VelUnitsToStepsWith(double x, double unitsPerStep);
    static double AccStepsToUnitsWith(std::uint32_t n, double unitsPerStep);
    static std::uint32_t AccUnitsToStepsWith(double x, double unitsPerStep);
    // Seconds to microseconds, at most 20 s, no lower bound.
    static std::int64_t DwellToMicroseconds(double p);

    // Length unit: 0 millimetre, 1 inch. Changing it rescales UnitsPerStep
    // so that one step keeps its physical length.
    std::uint8_t LengthUnit() const { return lengthUnit_; }
    void SetLengthUnit(bool inch);
    double UnitsPerStep() const { return unitsPerStep_; }
    void SetUnitsPerStep(double unitsPerStep) { unitsPerStep_ = unitsPerStep; }

    // Word slots by letter (one of ParamLetterOrder).
    void SetWord(char letter, double value) { words_[SlotOf(letter)] = WordSlot{value, true}; }
    double Word(char letter) const { return words_[SlotOf(letter)].Value; }
    bool Given(char letter) const { return words_[SlotOf(letter)].Given; }
    void ClearGiven()
    {
        for (WordSlot& slot : words_)
            slot.Given = false;
    }
    std::int32_t XSteps() const { return UnitsToSteps(Word('X')); }
    std::int32_t YSteps() const { return UnitsToSteps(Word('Y')); }
    std::int32_t ZSteps() const { return UnitsToSteps(Word('Z')); }
    std::int32_t ISteps() const { return UnitsToSteps(Word('I')); }
    std::int32_t JSteps() const { return UnitsToSteps(Word('J')); }
    std::int32_t KSteps() const { return UnitsToSteps(Word('K')); }

    // Modal codes as code numbers.
    std::int32_t MotionMode = CodeNumber::G80;    // {G0, G1, G2, G3, G38.2, G73, G74, G76, G80..G89}
    std::int32_t Plane = CodeNumber::G17;         // {G17, G18, G19}
    std::int32_t DistanceMode = CodeNumber::G90;  // {G90, G91}
    std::int32_t ArcCenterMode = CodeNumber::G91_1; // {G90.1, G91.1}
    std::int32_t RetractMode = CodeNumber::G98;   // {G98, G99}

    // Rapid moves (G0) run at this velocity, steps/s; 0 runs them at the feed.
    std::uint32_t RapidVmax() const { return rapidVmax_; }
    void SetRapidVmax(std::uint32_t v) { rapidVmax_ = v; }
    // The spindle is switched by hand: M3, M4 and M5 stop the job for it.
    bool ManualSpindle = false;
    // Where M6 parks the tool, in machine steps: up to SafeZ (or higher),
    // over X, Y; used once every axis has its reference.
    struct ToolChangePark {
        bool Enabled = false;
        std::int32_t X = 0, Y = 0, SafeZ = 0;
    } Park;
    // M6 parks: the park is set and every axis has its reference.
    bool ParksAtToolChange() const
    {
        return Park.Enabled && ReferenceKnown[0] && ReferenceKnown[1] && ReferenceKnown[2];
    }
    // How far the straight moves of a helix may stray from it, millimetres.
    double ArcToleranceMm() const { return arcToleranceMm_; }
    void SetArcToleranceMm(double mm) { arcToleranceMm_ = mm; }
    static constexpr double DefaultArcToleranceMm = 0.002;

    // Work offsets, the G92 shift and the G28/G30 positions, all in steps,
    // so that a change of length unit leaves them where they are.
    CoordinateSystems Coordinates;
    // Per axis: the device's counters are machine coordinates (the machine
    // was homed, or its home set). Unknown at every new connection.
    std::array<bool, 3> ReferenceKnown{};

    // The active fixture (0 is G54, 8 is G59.3) and its origin.
    std::uint8_t FixtureIndex() const { return Coordinates.Active; }
    void SetFixtureIndex(std::uint8_t index);
    double FixtureX() const { return StepsToUnits(FixtureXSteps()); }
    double FixtureY() const { return StepsToUnits(FixtureYSteps()); }
    double FixtureZ() const { return StepsToUnits(FixtureZSteps()); }
    std::int32_t FixtureXSteps() const { return Coordinates.Fixture[Coordinates.Active][0]; }
    std::int32_t FixtureYSteps() const { return Coordinates.Fixture[Coordinates.Active][1]; }
    std::int32_t FixtureZSteps() const { return Coordinates.Fixture[Coordinates.Active][2]; }
    void SetFixtureXSteps(std::int32_t n) { SetFixtureAxis(0, n); }
    void SetFixtureYSteps(std::int32_t n) { SetFixtureAxis(1, n); }
    void SetFixtureZSteps(std::int32_t n) { SetFixtureAxis(2, n); }

    // Velocity profile in steps/s and steps/s²; every write keeps the
    // whole profile consistent.
    std::uint32_t Vmax() const { return vmax_; }
    std::uint32_t Vmin() const { return vmin_; }
    std::uint32_t Accel() const { return accel_; }
    std::uint32_t Decel() const { return decel_; }
    std::uint8_t VminPercentOfVmax() const { return vminPercentOfVmax_; }
    std::uint32_t AccelDecelTime() const { return accelDecelTime_; }
    std::uint32_t VmaxUL() const { return vmaxUL_; }
    std::uint32_t VmaxLL() const { return vmaxLL_; }
    std::uint32_t VminUL() const { return vminUL_; }
    std::uint32_t VminLL() const { return vminLL_; }
    void SetVmax(std::uint32_t v);
    void SetVmin(std::uint32_t v);
    void SetAccel(std::uint32_t a);
    void SetDecel(std::uint32_t d);
    void SetVminPercentOfVmax(std::uint8_t percent);
    void SetAccelDecelTime(std::uint32_t milliseconds);
    void SetVmaxUL(std::uint32_t v);
    void SetVminUL(std::uint32_t v);
    void SetVmaxLL(std::uint32_t v);
    void SetVminLL(std::uint32_t v);

    // The same in units/min and units/min².
    double VmaxUnits() const { return VelStepsToUnits(vmax_); }
    double VminUnits() const { return VelStepsToUnits(vmin_); }
    double VmaxULUnits() const { return VelStepsToUnits(vmaxUL_); }
    double VmaxLLUnits() const { return VelStepsToUnits(vmaxLL_); }
    double VminULUnits() const { return VelStepsToUnits(vminUL_); }
    double VminLLUnits() const { return VelStepsToUnits(vminLL_); }
    double AccelUnits() const { return AccStepsToUnits(accel_); }
    double DecelUnits() const { return AccStepsToUnits(decel_); }
    void SetVmaxUnits(double x) { SetVmax(VelUnitsToSteps(x)); }
    void SetVminUnits(double x) { SetVmin(VelUnitsToSteps(x)); }
    void SetVmaxULUnits(double x) { SetVmaxUL(VelUnitsToSteps(x)); }
    void SetVmaxLLUnits(double x) { SetVmaxLL(VelUnitsToSteps(x)); }
    void SetVminULUnits(double x) { SetVminUL(VelUnitsToSteps(x)); }
    void SetVminLLUnits(double x) { SetVminLL(VelUnitsToSteps(x)); }
    void SetAccelUnits(double x) { SetAccel(AccUnitsToSteps(x)); }
    void SetDecelUnits(double x) { SetDecel(AccUnitsToSteps(x)); }

    static constexpr std::uint32_t VelocityCeiling = 100000;
    static constexpr std::uint32_t AccelCeiling = 100000;

private:
    struct WordSlot {
        double Value = 0;
        bool Given = false;
    };
    static constexpr std::array<std::int8_t, 26> SlotTable = [] {
        std::array<std::int8_t, 26> table{};
        table.fill(-1);
        for (std::size_t i = 0; i < ParamLetterOrder.size(); ++i)
            table[static_cast<std::size_t>(ParamLetterOrder[i] - 'A')] = static_cast<std::int8_t>(i);
        return table;
    }();
    void SetFixtureAxis(std::size_t axis, std::int32_t steps);
    static std::size_t SlotOf(char letter)
    {
        return static_cast<std::size_t>(SlotTable[static_cast<std::size_t>(letter - 'A')]);
    }

    double unitsPerStep_ = 1.0;
    std::uint8_t lengthUnit_ = 0;
    std::array<WordSlot, ParamLetterCount> words_{};
    std::uint32_t vmax_ = 0;
    std::uint32_t vmin_ = 0;
    std::uint32_t accel_ = 0;
    std::uint32_t decel_ = 0;
    std::uint8_t vminPercentOfVmax_ = 40;
    std::uint32_t accelDecelTime_ = 500;
    std::uint32_t vmaxUL_ = VelocityCeiling;
    std::uint32_t vmaxLL_ = 1;
    std::uint32_t vminUL_ = VelocityCeiling;
    std::uint32_t vminLL_ = 1;
    std::uint32_t rapidVmax_ = 0;
    double arcToleranceMm_ = DefaultArcToleranceMm;
};
