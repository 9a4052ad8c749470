// The machine's own facts in section Machine of vx7settings.ini: how it
// homes, how far each axis may travel, how fast it jogs, and the touch
// plate. Lengths in the settings' length unit, speeds in units/min, per axis
// under the prefixes "X.", "Y.", "Z."; a missing or damaged key keeps its
// safe default (no homing, no travel check, no plate).
#pragma once

#include "SettingsFile.h"

#include <array>
#include <string>
#include <vector>

struct AxisSetup {
    // Homing: takes part, toward + or -, on the axis's R or L input.
    bool Home = false;
    int HomeDir = -1;
    bool HomeSwitchR = false;
    double HomeSeek = 0;
    double HomeLocate = 0;
    double HomePullOff = 0;
    // The machine coordinate of the pulled-off point.
    double HomePosition = 0;
    // Travel check between these machine coordinates.
    bool Travel = false;
    double TravelMin = 0;
    double TravelMax = 0;
    // Held jog; 0 jogs at the device's default speed.
    double JogSpeed = 0;
};

struct PlateSetup {
    // Switch bit of the plate's input (0 RX .. 7 LU), -1 for no plate.
    int Input = -1;
    double Thickness = 0;
    double Speed = 0;
    double MaxDistance = 0;
    double Retract = 0;
    // Where the plate lies, machine X and Y, for measuring a new tool.
    double X = 0;
    double Y = 0;
};

// M6: park the tool (at SafeZ, over X, Y) while it is changed, and measure
// the new one on the plate.
struct ToolChangeSetup {
    bool Park = false;
    double X = 0;
    double Y = 0;
    bool Probe = false;
};

struct MachineSetup {
    static constexpr const char* Section = "Machine";

    // Axis letters, each at most once.
    std::string HomeOrder = "ZXY";
    double HomingSearch = 0;
    // The machine Z high enough to travel over the work (once Z has its
    // reference).
    double SafeZ = 0;
    std::array<AxisSetup, 3> Axes{};
    PlateSetup Plate;
    ToolChangeSetup ToolChange;
    // The spindle is switched by hand: M3, M4 and M5 stop the job for it.
    bool ManualSpindle = false;

    MachineSetup();
    // Keys that are there but do not read keep their default and are named
    // in `problems`.
    void Read(const SettingsFile& file, std::vector<std::string>& problems);
    // Every key, floats with decimalSep; false when a key could not be set.
    bool Write(SettingsFile& file, char decimalSep) const;
    // Lengths and speeds into the other length unit (the settings' unit
    // changed): the machine stays the same.
    void ConvertLengths(double factor);
    // What makes the setup unusable, or empty: a home order of other
    // letters, a travel whose minimum is not below its maximum, a negative
    // speed or distance.
    std::string Problem() const;
};

// "RX", "LZ": the name of a switch bit (0 RX .. 7 LU); empty for another.
std::string SwitchName(int bit);
// The switch bit of an axis's R (positive end) or L input.
int SwitchBitOf(int axis, bool r);
