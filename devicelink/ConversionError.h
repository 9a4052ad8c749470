// Strict text-to-number conversion failures of edits and reply fields.
// They end the handler where they occur; windows show the text in a box.
#pragma once

#include <stdexcept>
#include <string>

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'<text>' is not a valid integer value"
[[noreturn]] void ThrowNotInteger(const std::string& text);
// "'<text>' is not a valid floating point value"
[[noreturn]] void ThrowNotFloat(const std::string& text);
