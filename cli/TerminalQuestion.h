// A yes-or-no question on the terminal, answered by a line on standard
// input: only "y" or "yes" says yes, so a stray Enter or an ended input
// moves nothing.
#pragma once

#include <ostream>
#include <string>

bool AskYesOnInput(int fd, std::ostream& out, const std::string& question);
