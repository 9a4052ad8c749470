// Where "COM" + n lives on this machine. The program fills the table from
// the Ports section of its settings file; unmapped numbers fall back to
// /dev/ttyS(n-1).
#pragma once

#include <map>
#include <string>

void SetComPortTable(std::map<int, std::string> table);
// The table as set, with the numbers mapped since.
std::map<int, std::string> ComPortTable();
// Maps one more number, or moves one, leaving the others.
void MapComPort(int portNumber, std::string path);
std::string ComPortPath(int portNumber);
