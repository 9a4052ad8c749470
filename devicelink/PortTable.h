// Where "COM" + n lives on this machine. The program fills the table from
// the Ports section of its settings file; unmapped numbers fall back to
// /dev/ttyS(n-1).
#pragma once

#include <map>
#include <string>

void SetComPortTable(std::map<int, std::string> table);
std::string ComPortPath(int portNumber);
