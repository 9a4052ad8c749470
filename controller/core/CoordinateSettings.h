// The coordinate systems in vx7settings.ini. Section Fixtures: Active=N
// (0 is G54) and G54=X;Y;Z to G59.3=X;Y;Z in steps, a missing key being an
// offset never set. Section Machine: G28Position and G30Position, X;Y;Z in
// steps, 0;0;0 when missing. The G92 shift is never kept.
#pragma once

#include "CoordinateSystems.h"
#include "SettingsFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Fills the fixtures, the active one and the stored positions from the
// file. A damaged entry leaves its fixture unset (the active one G54, a
// position 0;0;0) and is named in `problems`; it stays in the file as it is
// until that part is written.
void ReadCoordinates(const SettingsFile& file, CoordinateSystems& systems, std::vector<std::string>& problems);

// Sets the keys of the parts named and of nothing else: a fixture that is
// set as its key, one that is not by deleting its key. False when a key
// could not be set.
bool WriteCoordinates(SettingsFile& file, const CoordinateSystems& systems, const KeptCoordinates& parts);

// The file read afresh, the parts written and saved at once, atomically
// like every save of the settings; false with "Unable to write to <path>".
bool SaveCoordinates(const std::string& path, const CoordinateSystems& systems, const KeptCoordinates& parts,
                     std::string& error);

// "1;-2;3" for the steps of X, Y and Z.
std::string StepsText(const AxisSteps& steps);
// That text read back (blanks around each number allowed); nothing for
// anything else.
std::optional<AxisSteps> StepsFromText(std::string_view text);
