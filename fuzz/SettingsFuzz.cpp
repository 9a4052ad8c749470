// The settings file loader: the input is the file. Every machine key is
// read and applied, the Ports section fills the port table; then the file
// is saved and loaded again, and what it holds must not have changed. The
// settings written back with either separator must read back.
#include "CoordinateSettings.h"
#include "DecimalText.h"
#include "MachineSettings.h"
#include "MachineSettingsFile.h"
#include "MemoryFile.h"
#include "PortTable.h"
#include "SettingsFile.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace {

constexpr const char* MachineKeys[] = {
    "LengthUnit", "UnitsPerStep", "VelUnit", "VminPercentOfVmax", "AccelDecelTime", "VmaxUL", "VminUL",
    "VmaxLL", "VminLL", "Vmax", "Vmin", "Accel", "Decel",
};

void Fail(const char* what)
{
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// What the program takes from a settings file.
struct Contents {
    std::array<std::optional<std::string>, std::size(MachineKeys)> Keys;
    std::map<int, std::string> Ports;

    bool operator==(const Contents&) const = default;
};

Contents Read(const SettingsFile& file)
{
    Contents contents;
    for (std::size_t i = 0; i < std::size(MachineKeys); ++i)
        contents.Keys[i] = file.Get(MachineSettings::Section, MachineKeys[i]);
    contents.Ports = file.Ports();
    return contents;
}

auto Integers(const MachineSettings& s)
{
    return std::tie(s.LengthUnit, s.VelUnit, s.VminPercentOfVmax, s.AccelDecelTime, s.VmaxUL, s.VminUL, s.VmaxLL,
                    s.VminLL, s.Device.Vmax, s.Device.Vmin, s.Device.Accel, s.Device.Decel);
}

bool SameSettings(const MachineSettings& a, const MachineSettings& b, char decimalSep)
{
    // The file keeps 15 significant digits of the float.
    return Integers(a) == Integers(b) &&
           FloatToText(a.UnitsPerStep, decimalSep) == FloatToText(b.UnitsPerStep, decimalSep);
}

void UsePorts(const std::map<int, std::string>& ports)
{
    SetComPortTable(ports);
    for (const auto& [number, path] : ports) {
        if (ComPortPath(number) != path)
            Fail("port table lost an entry");
    }
    ComPortPath(0);
    SetComPortTable({});
}

// Written with either separator, the settings read back the same. The
// text a save would write goes into the memory file (a save replaces files
// by rename, which a memory file is not).
void UseSettings(const SettingsFile& file, MemoryFile& copy)
{
    MachineSettings settings;
    settings.Read(file);
    TGCodeParam param;
    settings.ApplyTo(param);
    for (const char sep : {'.', ','}) {
        SettingsFile written(copy.Path());
        copy.Replace({});
        written.Load();
        if (!settings.Write(written, sep))
            Fail("settings not written");
        copy.Replace(written.Text());
        SettingsFile again(copy.Path());
        if (!again.Load())
            Fail("saved settings do not load");
        MachineSettings reread;
        reread.Read(again);
        if (!SameSettings(settings, reread, sep))
            Fail("settings read back differ");
    }
    // The coordinate systems, written whole, read back the same and damaged
    // nothing.
    SettingsFile written(copy.Path());
    copy.Replace({});
    written.Load();
    if (!WriteCoordinates(written, settings.Coordinates, KeptCoordinates{0x1FF, true, 3}))
        Fail("coordinates not written");
    copy.Replace(written.Text());
    SettingsFile again(copy.Path());
    again.Load();
    CoordinateSystems reread;
    std::vector<std::string> problems;
    ReadCoordinates(again, reread, problems);
    if (!problems.empty() || !(reread == settings.Coordinates))
        Fail("coordinates read back differ");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile input;
    MemoryFile copy;
    input.Replace(std::string_view(reinterpret_cast<const char*>(data), size));

    SettingsFile file(input.Path());
    if (!file.Load())
        return 0;
    const Contents loaded = Read(file);
    UsePorts(loaded.Ports);
    UseSettings(file, copy);
    MachineSettings strict;
    std::string error;
    LoadMachineSettingsFile(input.Path(), strict, error);

    // Saved over itself as it was loaded, the file must hold the same bytes.
    const std::string text = file.Text();
    if (text != std::string_view(reinterpret_cast<const char*>(data), size))
        Fail("settings changed on a save");
    input.Replace(text);
    SettingsFile reloaded(input.Path());
    if (!reloaded.Load())
        Fail("saved settings do not load");
    if (!(Read(reloaded) == loaded))
        Fail("settings changed on a save");
    return 0;
}
