// Keys, defaults and order of the machine settings.
#include "MachineSettings.h"

#include "DecimalText.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace {

// Every key in the order of the file, with the field it fills; the one
// float, "UnitsPerStep", has no integer field.
template <class Settings>
auto Keys(Settings& s)
{
    using Field = decltype(&s.VelUnit);
    return std::array<std::pair<const char*, Field>, 13>{{
        {"LengthUnit", &s.LengthUnit},
        {"UnitsPerStep", nullptr},
        {"VelUnit", &s.VelUnit},
        {"VminPercentOfVmax", &s.VminPercentOfVmax},
        {"AccelDecelTime", &s.AccelDecelTime},
        {"VmaxUL", &s.VmaxUL},
        {"VminUL", &s.VminUL},
        {"VmaxLL", &s.VmaxLL},
        {"VminLL", &s.VminLL},
        {"Vmax", &s.Device.Vmax},
        {"Vmin", &s.Device.Vmin},
        {"Accel", &s.Device.Accel},
        {"Decel", &s.Device.Decel},
    }};
}

// A signed 32-bit decimal integer, the whole text.
std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The file holds no thousands separators, so "." and "," can only be the
// decimal one; a text with both is no number.
bool ParseStepLength(std::string_view text, double& value)
{
    return TextToFloat(text, '.', value) || TextToFloat(text, ',', value);
}

} // namespace

void MachineSettings::Read(const SettingsFile& file)
{
    for (const auto& [key, field] : Keys(*this)) {
        const std::optional<std::string> text = file.Get(Section, key);
        if (!text)
            continue;
        if (field == nullptr) {
            double value = 0;
            if (ParseStepLength(*text, value))
                UnitsPerStep = value;
        } else if (const auto value = ParseInteger(*text)) {
            *field = static_cast<std::uint32_t>(*value);
        }
    }
}

bool MachineSettings::Write(SettingsFile& file, char decimalSep) const
{
    bool written = true;
    for (const auto& [key, field] : Keys(*this)) {
        const std::string text = field == nullptr ? FloatToText(UnitsPerStep, decimalSep)
                                                  : std::to_string(static_cast<std::int32_t>(*field));
        written = file.Set(Section, key, text) && written;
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
}

MachineSettings MachineSettings::Capture(const TGCodeParam& param, std::uint32_t velUnit, const DeviceSpeeds& device)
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
    return settings;
}
