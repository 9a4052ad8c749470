// The command a converter line puts into the device's FIFO, read back from
// the line's text: speed settings, a delay, a linear or a circular move.
#pragma once

#include "FifoItem.h"

#include <optional>
#include <string_view>

// Nothing for a row that is no FIFO command (a program stop) or that does
// not read as the converter writes it.
std::optional<FifoItem> FifoItemOfLine(std::string_view line);
