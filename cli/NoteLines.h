// The translation notes on standard error, one "note: " line each.
#pragma once

#include <ostream>
#include <string>
#include <vector>

void PrintNotes(std::ostream& out, const std::vector<std::string>& notes);
