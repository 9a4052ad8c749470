// Letter-and-number fields of move commands.
#include "FieldParser.h"

#include <cctype>

std::size_t FieldSet::Slot(char letter)
{
    return static_cast<std::size_t>(std::tolower(static_cast<unsigned char>(letter)) - 'a');
}

bool FieldSet::Has(char letter) const
{
    return values_[Slot(letter)].has_value();
}

std::optional<std::int64_t> FieldSet::Get(char letter) const
{
    return values_[Slot(letter)];
}

void FieldSet::Set(char letter, std::int64_t value)
{
    values_[Slot(letter)] = value;
}

int FieldSet::Count() const
{
    int count = 0;
    for (const auto& value : values_)
        count += value.has_value() ? 1 : 0;
    return count;
}

namespace {
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

// Eleven digits are beyond every 32-bit value yet far from 64-bit overflow.
std::optional<std::int64_t> TakeInteger(std::string_view& text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    int digits = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        if (++digits > 11)
            return std::nullopt;
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    if (digits == 0)
        return std::nullopt;
    return negative ? -value : value;
}
} // namespace

std::optional<FieldSet> ParseFields(std::string_view text, std::string_view allowed)
{
    FieldSet fields;
    SkipBlanks(text);
    while (!text.empty()) {
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
        if (letter < 'a' || letter > 'z' || allowed.find(letter) == std::string_view::npos || fields.Has(letter))
            return std::nullopt;
        text.remove_prefix(1);
        SkipBlanks(text);
        auto value = TakeInteger(text);
        if (!value)
            return std::nullopt;
        fields.Set(letter, *value);
        SkipBlanks(text);
    }
    return fields;
}
