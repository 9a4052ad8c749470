// The machine keys of the Settings section of vx7settings.ini: read with
// their defaults, applied to the machine parameters, captured and written
// back; and the coordinate systems and the machine's setup that the file
// keeps, read with them and written by their own saves, never by Write.
#pragma once

#include "CoordinateSystems.h"
#include "MachineSetup.h"
#include "SettingsFile.h"
#include "uGCodeParameter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The default speeds sent to the device at connection.
struct DeviceSpeeds {
    std::uint32_t Vmax = 5000;
    std::uint32_t Vmin = 2500;
    std::uint32_t Accel = 10000;
    std::uint32_t Decel = 10000;

    // The same ramps with `vmax` as the top speed, the low speed no higher.
    DeviceSpeeds WithTopSpeed(std::uint32_t vmax) const { return {vmax, std::min(Vmin, vmax), Accel, Decel}; }
};

struct MachineSettings {
    static constexpr const char* Section = "Settings";

    // Integers hold the bit pattern of the signed number in the file.
    std::uint32_t LengthUnit = 1; // not 0: inch
    double UnitsPerStep = 1.0;
    std::uint32_t VelUnit = 0; // 0 steps/s, 1 units/min
    std::uint32_t VminPercentOfVmax = 50;
    std::uint32_t AccelDecelTime = 100;
    std::uint32_t VmaxUL = 100000;
    std::uint32_t VminUL = 100000;
    std::uint32_t VmaxLL = 100;
    std::uint32_t VminLL = 100;
    DeviceSpeeds Device;
    // Units/min of the length unit; 0 runs rapid moves at the feed.
    double RapidRate = 0;
    // Millimetres a helix's straight moves may stray from it; at most
    // MaxArcTolerance, and a value that is not above 0 takes the default.
    double ArcTolerance = TGCodeParam::DefaultArcToleranceMm;
    static constexpr double MaxArcTolerance = 1.0;
    // The work offsets, the active one and the G28/G30 positions; homing,
    // travel, jog and plate; and the damaged entries among them.
    CoordinateSystems Coordinates;
    MachineSetup Setup;
    std::vector<std::string> Problems;

    // A missing key or one that does not convert keeps its default. The
    // floats ("UnitsPerStep", "RapidRate", "ArcTolerance") read with "." or
    // "," as their decimal separator, so a file written under any locale
    // reads back under any other.
    void Read(const SettingsFile& file);
    // Sets the keys in their fixed order and nothing else; decimalSep (the
    // locale's) goes into the floats. False when a key could not be set.
    bool Write(SettingsFile& file, char decimalSep) const;
    // Length unit, units per step, the four speeds, then percentage, ramp
    // time and limits, each through its write rule, then the rapid rate and
    // the arc tolerance, and the coordinate systems. The window's converter
    // and vx7cli's are set up by this alone, so they cannot differ.
    void ApplyTo(TGCodeParam& param) const;
    // The rapid rate and the arc tolerance alone, in the parameters' unit.
    void ApplyMotionTo(TGCodeParam& param) const;
    // What of the machine's setup a job's translation takes: the hand-
    // switched spindle and where M6 parks.
    void ApplyJobSetupTo(TGCodeParam& param) const;
    // The values to save: the parameters' profile, the device speeds and
    // the rapid rate and arc tolerance as the user gave them.
    static MachineSettings Capture(const TGCodeParam& param, std::uint32_t velUnit, const DeviceSpeeds& device,
                                   double rapidRate = 0,
                                   double arcTolerance = TGCodeParam::DefaultArcToleranceMm);
};

// The setup's numbers in units of `unitsPerStep` (the settings' own step)
// into what a translation takes: the hand-switched spindle, the M6 park.
void ApplyJobSetup(const MachineSetup& setup, double unitsPerStep, TGCodeParam& param);
