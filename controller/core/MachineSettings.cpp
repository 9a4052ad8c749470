// Keys, defaults and order of the machine settings.
#include "MachineSettings.h"

#include "CoordinateSettings.h"

#include "DecimalText.h"
#include "MachineUnits.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

// Every key in the order of the file, with the field it fills: an integer
// or a float.
template <class Settings>
auto Keys(Settings& s)
{
    using Integer = decltype(&s.VelUnit);
    using Float = decltype(&s.UnitsPerStep);
    struct Key {
        const char* Name;
        Integer IntegerField;
        Float FloatField;
    };
    return std::array<Key, 15>{{
        {"LengthUnit", &s.LengthUnit, nullptr},
        {"UnitsPerStep", nullptr, &s.UnitsPerStep},
        {"VelUnit", &s.VelUnit, nullptr},
        {"VminPercentOfVmax", &s.VminPercentOfVmax, nullptr},
        {"AccelDecelTime", &s.AccelDecelTime, nullptr},
        {"VmaxUL", &s.VmaxUL, nullptr},
        {"VminUL", &s.VminUL, nullptr},
        {"VmaxLL", &s.VmaxLL, nullptr},
        {"VminLL", &s.VminLL, nullptr},
        {"Vmax", &s.Device.Vmax, nullptr},
        {"Vmin", &s.Device.Vmin, nullptr},
        {"Accel", &s.Device.Accel, nullptr},
        {"Decel", &s.Device.Decel, nullptr},
        {"RapidRate", nullptr, &s.RapidRate},
        {"ArcTolerance", nullptr, &s.ArcTolerance},
    }};
}

// The file holds no thousands separators, so "." and "," can only be the
// decimal one; a text with both is no number.
bool ParseFloatKey(std::string_view text, double& value)
{
    return TextToFloat(text, '.', value) || TextToFloat(text, ',', value);
}

} // namespace

void MachineSettings::Read(const SettingsFile& file)
{
    for (const auto& key : Keys(*this)) {
        const std::optional<std::string> text = file.Get(Section, key.Name);
        if (!text)
            continue;
        if (key.FloatField != nullptr) {
            double value = 0;
            if (ParseFloatKey(*text, value))
                *key.FloatField = value;
        } else if (const auto value = TextToInt32(*text)) {
            *key.IntegerField = static_cast<std::uint32_t>(*value);
        }
    }
    ReadCoordinates(file, Coordinates, Problems);
    Setup.Read(file, Problems);
}

bool MachineSettings::Write(SettingsFile& file, char decimalSep) const
{
    bool written = true;
    for (const auto& key : Keys(*this)) {
        const std::string text = key.FloatField != nullptr
                                     ? FloatToText(*key.FloatField, decimalSep)
                                     : std::to_string(static_cast<std::int32_t>(*key.IntegerField));
        written = file.Set(Section, key.Name, text) && written;
    }
    return written;
}

void MachineSettings::ApplyTo(TGCodeParam& param) const
{
    param.SetLengthUnit(LengthUnit != 0);
    param.SetUnitsPerStep(UnitsPerStep);
    param.SetVmax(Device.Vmax);
    param.SetVmin(Device.Vmin);
    param.SetAccel(Device.Accel);
    param.SetDecel(Device.Decel);
    // The parameter is one byte: the file's number gives its low byte, which
    // the setter caps at 100 (-5 is 251, so 100; 300 is 44).
    param.SetVminPercentOfVmax(static_cast<std::uint8_t>(VminPercentOfVmax & 0xFF));
    param.SetAccelDecelTime(AccelDecelTime);
    param.SetVmaxUL(VmaxUL);
    param.SetVminUL(VminUL);
    param.SetVmaxLL(VmaxLL);
    param.SetVminLL(VminLL);
    ApplyMotionTo(param);
    param.Coordinates = Coordinates;
    ApplyJobSetupTo(param);
}

void MachineSettings::ApplyJobSetupTo(TGCodeParam& param) const
{
    ApplyJobSetup(Setup, UnitsPerStep, param);
}

void ApplyJobSetup(const MachineSetup& setup, double unitsPerStep, TGCodeParam& param)
{
    const MachineUnits units(unitsPerStep);
    const auto steps = [&units](double position) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(units.SignedSteps(position), INT32_MIN, INT32_MAX));
    };
    param.ManualSpindle = setup.ManualSpindle;
    param.Park = {setup.ToolChange.Park && units.Valid(), steps(setup.ToolChange.X), steps(setup.ToolChange.Y),
                  steps(setup.SafeZ)};
}

void MachineSettings::ApplyMotionTo(TGCodeParam& param) const
{
    // In steps/s, after the length unit and step length are in place, so
    // that a job's G20 or G21 does not change the rapid speed.
    param.SetRapidVmax(RapidRate > 0 ? param.VelUnitsToSteps(RapidRate) : 0);
    param.SetArcToleranceMm(ArcTolerance > 0 ? std::min(ArcTolerance, MaxArcTolerance)
                                             : TGCodeParam::DefaultArcToleranceMm);
}

MachineSettings MachineSettings::Capture(const TGCodeParam& param, std::uint32_t velUnit, const DeviceSpeeds& device,
                                         double rapidRate, double arcTolerance)
{
    MachineSettings settings;
    settings.LengthUnit = param.LengthUnit();
    settings.UnitsPerStep = param.UnitsPerStep();
    settings.VelUnit = velUnit;
    settings.VminPercentOfVmax = param.VminPercentOfVmax();
    settings.AccelDecelTime = param.AccelDecelTime();
    settings.VmaxUL = param.VmaxUL();
    settings.VminUL = param.VminUL();
    settings.VmaxLL = param.VmaxLL();
    settings.VminLL = param.VminLL();
    settings.Device = device;
    settings.RapidRate = rapidRate;
    settings.ArcTolerance = arcTolerance;
    return settings;
}
