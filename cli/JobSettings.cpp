// One loading for translate, estimate and run.
#include "JobSettings.h"

#include "MachineSettingsFile.h"
#include "SettingsFile.h"

#include <iostream>

void JobSettings::ApplyTo(TGCodeParam& param) const
{
    Machine.ApplyTo(param);
    param.ReferenceKnown = {MachineZeroKnown, MachineZeroKnown, MachineZeroKnown};
}

TravelGuard JobSettings::Travel() const
{
    return MachineTravel(Machine.Setup, Machine.UnitsPerStep, Machine.LengthUnit != 0,
                         {MachineZeroKnown, MachineZeroKnown, MachineZeroKnown});
}

bool LoadJobSettings(const std::string& namedPath, bool machineZeroKnown, JobSettings& settings)
{
    std::string error;
    if (!LoadCommandSettings(namedPath, settings.Machine, error)) {
        std::cerr << error << '\n';
        return false;
    }
    for (const std::string& problem : settings.Machine.Problems)
        std::cerr << "WARNING: settings file: " << problem << '\n';
    settings.Path = namedPath.empty() ? SettingsPathBesideProgram() : namedPath;
    settings.MachineZeroKnown = machineZeroKnown;
    return true;
}
