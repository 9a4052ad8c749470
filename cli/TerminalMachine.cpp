#include "TerminalMachine.h"

#include "CoordinateSettings.h"
#include "DecimalText.h"
#include "StopSignal.h"

#include <iostream>

PortMachineLink TerminalLink(TPortHandle port)
{
    return PortMachineLink(port, [] { return StopSignalled() != 0; },
                           [](const std::string& text) { std::cout << text << std::endl; });
}

std::string SaveProbedZ(JobSettings& settings, const ProbePlan& plan, std::int32_t touchZ)
{
    CoordinateSystems systems = settings.Machine.Coordinates;
    const std::optional<KeptCoordinates> fixture = TakeTouch(systems, plan, touchZ);
    if (!fixture)
        return "the work Z for this touch lies outside the device's step range";
    std::string error;
    if (!SaveCoordinates(settings.Path, systems, *fixture, error))
        return "the work offset was not saved: " + error;
    settings.Machine.Coordinates = systems;
    const std::int32_t fixtureZ = systems.Fixture[systems.Active][2];
    std::cout << FixtureName(systems.Active) << " Z = "
              << FixedText(fixtureZ * settings.Machine.UnitsPerStep, settings.Machine.LengthUnit != 0 ? 4 : 3, '.')
              << " (machine), saved to " << settings.Path << '\n';
    return {};
}
