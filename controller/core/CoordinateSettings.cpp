// Keys and texts of the coordinate systems in the settings file.
#include "CoordinateSettings.h"

#include "DecimalText.h"

#include <optional>

namespace {

constexpr const char* FixturesSection = "Fixtures";
constexpr const char* MachineSection = "Machine";
constexpr const char* ActiveKey = "Active";
constexpr const char* StoredKeys[] = {"G28Position", "G30Position"};

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> Integer(std::string_view text)
{
    return TextToInt32(Trimmed(text));
}

std::string Damaged(const char* section, std::string_view key, std::string_view value, std::string_view outcome)
{
    return std::string(section) + ": " + std::string(key) + "=" + std::string(value) + " is damaged: " +
           std::string(outcome);
}

} // namespace

std::string StepsText(const AxisSteps& steps)
{
    return std::to_string(steps[0]) + ';' + std::to_string(steps[1]) + ';' + std::to_string(steps[2]);
}

std::optional<AxisSteps> StepsFromText(std::string_view text)
{
    AxisSteps steps{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::size_t end = axis < 2 ? text.find(';') : text.size();
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::optional<std::int32_t> value = Integer(text.substr(0, end));
        if (!value)
            return std::nullopt;
        steps[axis] = *value;
        text.remove_prefix(axis < 2 ? end + 1 : end);
    }
    return steps;
}

void ReadCoordinates(const SettingsFile& file, CoordinateSystems& systems, std::vector<std::string>& problems)
{
    for (std::size_t n = 0; n < CoordinateSystems::FixtureCount; ++n) {
        const std::string name(FixtureName(n));
        const std::optional<std::string> text = file.Get(FixturesSection, name);
        systems.Fixture[n] = {};
        systems.FixtureSet = static_cast<std::uint16_t>(systems.FixtureSet & ~(1u << n));
        if (!text)
            continue;
        if (const std::optional<AxisSteps> steps = StepsFromText(*text)) {
            systems.Fixture[n] = *steps;
            systems.FixtureSet = static_cast<std::uint16_t>(systems.FixtureSet | 1u << n);
        } else {
            problems.push_back(Damaged(FixturesSection, name, *text, name + " starts unset"));
        }
    }
    systems.Active = 0;
    if (const std::optional<std::string> text = file.Get(FixturesSection, ActiveKey)) {
        const std::optional<std::int32_t> active = Integer(*text);
        if (active && *active >= 0 && *active < static_cast<std::int32_t>(CoordinateSystems::FixtureCount))
            systems.Active = static_cast<std::uint8_t>(*active);
        else
            problems.push_back(Damaged(FixturesSection, ActiveKey, *text, "G54 is active"));
    }
    for (std::size_t which = 0; which < systems.Stored.size(); ++which) {
        systems.Stored[which] = {};
        const std::optional<std::string> text = file.Get(MachineSection, StoredKeys[which]);
        if (!text)
            continue;
        if (const std::optional<AxisSteps> steps = StepsFromText(*text))
            systems.Stored[which] = *steps;
        else
            problems.push_back(Damaged(MachineSection, StoredKeys[which], *text, "it starts at 0;0;0"));
    }
}

bool WriteCoordinates(SettingsFile& file, const CoordinateSystems& systems, const KeptCoordinates& parts)
{
    bool written = true;
    for (std::size_t n = 0; n < CoordinateSystems::FixtureCount; ++n) {
        if ((parts.Fixtures >> n & 1u) == 0)
            continue;
        const std::string name(FixtureName(n));
        if (systems.IsSet(n))
            written = file.Set(FixturesSection, name, StepsText(systems.Fixture[n])) && written;
        else
            file.Remove(FixturesSection, name);
    }
    if (parts.Active)
        written = file.Set(FixturesSection, ActiveKey, std::to_string(systems.Active)) && written;
    for (std::size_t which = 0; which < systems.Stored.size(); ++which)
        if ((parts.Stored >> which & 1u) != 0)
            written = file.Set(MachineSection, StoredKeys[which], StepsText(systems.Stored[which])) && written;
    return written;
}

bool SaveCoordinates(const std::string& path, const CoordinateSystems& systems, const KeptCoordinates& parts,
                     std::string& error)
{
    SettingsFile file(path);
    // A file that exists but cannot be read is not overwritten: the rest
    // of it would be lost.
    if (!file.Load() || !WriteCoordinates(file, systems, parts) || !file.Save()) {
        error = "Unable to write to " + path;
        return false;
    }
    return true;
}
