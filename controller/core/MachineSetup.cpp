// Keys of section Machine, each read and written through one table.
#include "MachineSetup.h"

#include "DecimalText.h"

#include <cmath>

namespace {

constexpr const char* SwitchNames[8] = {"RX", "RY", "RZ", "RU", "LX", "LY", "LZ", "LU"};
constexpr char AxisPrefixes[3] = {'X', 'Y', 'Z'};

bool ReadFloat(std::string_view text, double& value)
{
    double read = 0;
    if (!(TextToFloat(text, '.', read) || TextToFloat(text, ',', read)) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// How a key's text reads and is written.
enum class Kind { Float, Flag, Direction, Switch, Order, Input };

struct Key {
    std::string Name;
    Kind What;
    double* Float = nullptr;
    bool* Flag = nullptr;
    int* Number = nullptr;
    std::string* Text = nullptr;
};

bool IsHomeOrder(std::string_view text)
{
    std::string seen;
    for (const char c : text) {
        if ((c != 'X' && c != 'Y' && c != 'Z') || seen.find(c) != std::string::npos)
            return false;
        seen += c;
    }
    return true;
}

// Every key of the setup, pointing into it, in the order of the file.
std::vector<Key> Keys(MachineSetup& s)
{
    std::vector<Key> keys = {{"HomeOrder", Kind::Order, nullptr, nullptr, nullptr, &s.HomeOrder},
                             {"HomingSearch", Kind::Float, &s.HomingSearch},
                             {"SafeZ", Kind::Float, &s.SafeZ}};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::string prefix = std::string(1, AxisPrefixes[axis]) + ".";
        AxisSetup& a = s.Axes[axis];
        keys.push_back({prefix + "Home", Kind::Flag, nullptr, &a.Home});
        keys.push_back({prefix + "HomeDir", Kind::Direction, nullptr, nullptr, &a.HomeDir});
        keys.push_back({prefix + "HomeSwitch", Kind::Switch, nullptr, &a.HomeSwitchR});
        keys.push_back({prefix + "HomeSeek", Kind::Float, &a.HomeSeek});
        keys.push_back({prefix + "HomeLocate", Kind::Float, &a.HomeLocate});
        keys.push_back({prefix + "HomePullOff", Kind::Float, &a.HomePullOff});
        keys.push_back({prefix + "HomePosition", Kind::Float, &a.HomePosition});
        keys.push_back({prefix + "Travel", Kind::Flag, nullptr, &a.Travel});
        keys.push_back({prefix + "TravelMin", Kind::Float, &a.TravelMin});
        keys.push_back({prefix + "TravelMax", Kind::Float, &a.TravelMax});
        keys.push_back({prefix + "JogSpeed", Kind::Float, &a.JogSpeed});
    }
    keys.push_back({"Plate.Input", Kind::Input, nullptr, nullptr, &s.Plate.Input});
    keys.push_back({"Plate.Thickness", Kind::Float, &s.Plate.Thickness});
    keys.push_back({"Plate.Speed", Kind::Float, &s.Plate.Speed});
    keys.push_back({"Plate.MaxDistance", Kind::Float, &s.Plate.MaxDistance});
    keys.push_back({"Plate.Retract", Kind::Float, &s.Plate.Retract});
    keys.push_back({"Plate.X", Kind::Float, &s.Plate.X});
    keys.push_back({"Plate.Y", Kind::Float, &s.Plate.Y});
    keys.push_back({"ToolChange.Park", Kind::Flag, nullptr, &s.ToolChange.Park});
    keys.push_back({"ToolChange.X", Kind::Float, &s.ToolChange.X});
    keys.push_back({"ToolChange.Y", Kind::Float, &s.ToolChange.Y});
    keys.push_back({"ToolChange.Probe", Kind::Flag, nullptr, &s.ToolChange.Probe});
    keys.push_back({"ManualSpindle", Kind::Flag, nullptr, &s.ManualSpindle});
    return keys;
}

// False for a text the key does not take; the value then stays.
bool ReadKey(const Key& key, std::string_view text)
{
    switch (key.What) {
    case Kind::Float:
        return ReadFloat(text, *key.Float);
    case Kind::Flag:
    case Kind::Switch: {
        const std::string_view on = key.What == Kind::Flag ? "1" : "R";
        const std::string_view off = key.What == Kind::Flag ? "0" : "L";
        if (text != on && text != off)
            return false;
        *key.Flag = text == on;
        return true;
    }
    case Kind::Direction:
        if (text != "+" && text != "-")
            return false;
        *key.Number = text == "+" ? 1 : -1;
        return true;
    case Kind::Order:
        if (!IsHomeOrder(text))
            return false;
        *key.Text = std::string(text);
        return true;
    case Kind::Input:
        for (int bit = 0; bit < 8; ++bit) {
            if (text == SwitchNames[bit]) {
                *key.Number = bit;
                return true;
            }
        }
        if (!text.empty())
            return false;
        *key.Number = -1;
        return true;
    }
    return false;
}

std::string KeyText(const Key& key, char decimalSep)
{
    switch (key.What) {
    case Kind::Float:
        return FloatToText(*key.Float, decimalSep);
    case Kind::Flag:
        return *key.Flag ? "1" : "0";
    case Kind::Switch:
        return *key.Flag ? "R" : "L";
    case Kind::Direction:
        return *key.Number > 0 ? "+" : "-";
    case Kind::Order:
        return *key.Text;
    case Kind::Input:
        return SwitchName(*key.Number);
    }
    return {};
}

} // namespace

MachineSetup::MachineSetup()
{
    // Z homes upward, on the switch at its positive end.
    Axes[2].HomeDir = 1;
    Axes[2].HomeSwitchR = true;
}

std::string SwitchName(int bit)
{
    return bit >= 0 && bit < 8 ? SwitchNames[bit] : std::string();
}

int SwitchBitOf(int axis, bool r)
{
    return axis + (r ? 0 : 4);
}

void MachineSetup::Read(const SettingsFile& file, std::vector<std::string>& problems)
{
    for (const Key& key : Keys(*this)) {
        const std::optional<std::string> text = file.Get(Section, key.Name);
        if (text && !ReadKey(key, *text))
            problems.push_back(std::string(Section) + ": " + key.Name + "=" + *text +
                               " is damaged: it keeps its default");
    }
}

bool MachineSetup::Write(SettingsFile& file, char decimalSep) const
{
    MachineSetup copy = *this;
    bool written = true;
    for (const Key& key : Keys(copy))
        written = file.Set(Section, key.Name, KeyText(key, decimalSep)) && written;
    return written;
}

std::string MachineSetup::Problem() const
{
    if (!IsHomeOrder(HomeOrder))
        return "Home order: " + HomeOrder + " is not made of X, Y and Z, each once";
    if (HomingSearch < 0)
        return "Longest search: below 0";
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const AxisSetup& a = Axes[axis];
        const std::string name(1, AxisPrefixes[axis]);
        if (a.HomeSeek < 0 || a.HomeLocate < 0 || a.JogSpeed < 0)
            return name + ": a speed below 0";
        if (a.HomePullOff < 0)
            return name + ": a pull-off below 0";
        if (a.Travel && !(a.TravelMin < a.TravelMax))
            return name + ": the travel's minimum is not below its maximum";
    }
    if (Plate.Speed < 0 || Plate.MaxDistance < 0 || Plate.Retract < 0)
        return "Touch plate: a speed or distance below 0";
    return {};
}

void MachineSetup::ConvertLengths(double factor)
{
    HomingSearch *= factor;
    SafeZ *= factor;
    for (AxisSetup& axis : Axes) {
        for (double* length : {&axis.HomeSeek, &axis.HomeLocate, &axis.HomePullOff, &axis.HomePosition,
                               &axis.TravelMin, &axis.TravelMax, &axis.JogSpeed})
            *length *= factor;
    }
    for (double* length : {&Plate.Thickness, &Plate.Speed, &Plate.MaxDistance, &Plate.Retract, &Plate.X, &Plate.Y,
                           &ToolChange.X, &ToolChange.Y})
        *length *= factor;
}
