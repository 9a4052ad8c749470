// Reads a G-code file into a listing, one entry per line, bytes unchanged.
#pragma once

#include "LineSplitter.h"
#include "LineStore.h"

#include <functional>
#include <string>
#include <string_view>

// False with a message naming the file and the system's reason when it
// cannot be opened or read; the listing is then empty.
bool LoadGCodeFile(const std::string& path, LineStore& lines, std::string& error);

// The same from an open descriptor (standard input for "-").
bool LoadGCodeFromDescriptor(int fd, const std::string& name, LineStore& lines, std::string& error);

// Reads fd to its end in blocks, handing each block to onBlock; stops
// early when onBlock returns false. False with the errno on a read error.
bool ReadBlocks(int fd, const std::function<bool(std::string_view block)>& onBlock, int& error);
