// One request line split into its command word and argument text.
#pragma once

#include <string_view>

struct RequestLine {
    std::string_view Word;
    std::string_view Args; // after an optional ':', untrimmed
};

// The word runs up to the first ':' or blank; a ':' right after it is dropped,
// so "s5:1000", "s5: 1000" and "s52 n4 x1" all split the same way.
RequestLine SplitRequest(std::string_view line);
