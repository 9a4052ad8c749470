// The text of an INI file, edited line by line: a set key changes its own
// line only, every other byte of the text stays as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Section and key names match without regard to ASCII case.
bool IniNamesMatch(std::string_view a, std::string_view b);

// Read as Windows-style readers do: names match by IniNamesMatch; blanks
// around names and values do not count; a line whose first non-blank is
// ';' or '#' is a comment; a line without '=' (or with nothing before it)
// is no entry. Of two equal keys the first counts; a section named twice
// is one section. Lines end with "\n", "\r\n" or a lone "\r".
//
// Set rewrites the value of the key that Get reads and keeps the rest of
// its line (spelling, blanks, line end). A new key goes after the last
// entry of the first section of its name, so comments and blank lines that
// follow it stay in front of the next section; a new section goes at the
// end. New lines end as the text's first line does ("\n" when none does).
class IniText {
public:
    explicit IniText(std::string_view text = {});

    std::optional<std::string_view> Get(std::string_view section, std::string_view key) const;
    // False, changing nothing, for a name or value that cannot stand on one
    // line and read back the same (line breaks, blanks at either end, "="
    // or a leading comment or section mark in a key, "]" in a section).
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Deletes every entry of the key in the section, so that none reads
    // back; the other lines stay.
    void Remove(std::string_view section, std::string_view key);
    // Every entry of the section in file order, later equal keys included.
    std::vector<std::pair<std::string_view, std::string_view>> Entries(std::string_view section) const;
    std::string Text() const;

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string text; // without its line end
        std::string end;  // "\n", "\r\n", "\r", or empty for a last line without one
        Kind kind = Kind::Other;
        // The section name, or the key and its value, as spans of text.
        std::size_t nameBegin = 0, nameEnd = 0;
        std::size_t valueBegin = 0, valueEnd = 0;

        std::string_view Name() const { return std::string_view(text).substr(nameBegin, nameEnd - nameBegin); }
        std::string_view Value() const { return std::string_view(text).substr(valueBegin, valueEnd - valueBegin); }
    };

    static Line Parse(std::string text, std::string end, std::size_t skip);
    // Calls visit(index) for every entry line inside sections named `section`.
    template <class Visit>
    void ForEachEntry(std::string_view section, Visit&& visit) const;
    std::optional<std::size_t> Find(std::string_view section, std::string_view key) const;
    // The line after which a new key of the section goes, if the section exists.
    std::optional<std::size_t> InsertAfter(std::string_view section) const;
    void Insert(std::size_t at, std::string text);

    std::vector<Line> lines_;
    std::string newLine_ = "\n";
};
