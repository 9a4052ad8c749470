// Letter-and-number fields of move commands, in the panels' spelling
// ("n7 x100 z-5 ", "X-250", "n4 x100 y0 i50 j0") and the converter's ("N12X1000Y-250").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

class FieldSet {
public:
    bool Has(char letter) const;
    std::optional<std::int64_t> Get(char letter) const;
    void Set(char letter, std::int64_t value);
    int Count() const;

private:
    static std::size_t Slot(char letter);
    std::array<std::optional<std::int64_t>, 26> values_{};
};

// Letters are case-blind; blanks may separate fields and a letter from its number.
// nullopt when a letter is not in `allowed` (lower case), repeats, or has no integer.
std::optional<FieldSet> ParseFields(std::string_view text, std::string_view allowed);
