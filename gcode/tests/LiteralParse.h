// The line format as it is defined: words cut out of the line one letter
// after another. Parse scans a line once and must agree with it on every
// line; the equivalence test and the G-code fuzz target compare the two.
#pragma once

#include "uGCodeAnatomizer.h"

#include <string>

// The result of the cutting parse and its lists, as one text.
std::string LiteralParse(TGCodeLine& line, const std::string& input);
// The same text from TGCodeLine::Parse.
std::string FastParse(TGCodeLine& line, const std::string& input);
