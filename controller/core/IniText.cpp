// Lines keep their own bytes; only the spans found by Parse are read or replaced.
#include "IniText.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// [begin, end) without blanks at either end; an all-blank span ends empty at `end`.
std::pair<std::size_t, std::size_t> Trim(std::string_view text, std::size_t begin, std::size_t end)
{
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return {begin, end};
}

bool FitsOneLine(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos &&
           (text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back())));
}

bool IsSectionName(std::string_view name)
{
    return !name.empty() && FitsOneLine(name) && name.find(']') == std::string_view::npos;
}

bool IsKeyName(std::string_view key)
{
    return !key.empty() && FitsOneLine(key) && key.find('=') == std::string_view::npos &&
           std::string_view(";#[").find(key.front()) == std::string_view::npos;
}

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

} // namespace

bool IniNamesMatch(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

IniText::IniText(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = std::min(text.find_first_of("\r\n"), text.size());
        const std::size_t endSize = length == text.size() ? 0 : text.substr(length, 2) == "\r\n" ? 2 : 1;
        // A byte-order mark before the first line is no part of its names.
        const std::size_t skip = lines_.empty() && text.starts_with(Utf8Mark) ? Utf8Mark.size() : 0;
        lines_.push_back(Parse(std::string(text.substr(0, length)), std::string(text.substr(length, endSize)), skip));
        text.remove_prefix(length + endSize);
    }
    if (!lines_.empty() && !lines_.front().end.empty())
        newLine_ = lines_.front().end;
}

IniText::Line IniText::Parse(std::string text, std::string end, std::size_t skip)
{
    Line line{std::move(text), std::move(end)};
    const std::string_view view = line.text;
    const auto [first, last] = Trim(view, std::min(skip, view.size()), view.size());
    if (first == last || view[first] == ';' || view[first] == '#')
        return line;
    if (view[first] == '[') {
        const std::size_t close = view.find(']', first + 1);
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            std::tie(line.nameBegin, line.nameEnd) = Trim(view, first + 1, close);
        }
        return line;
    }
    const std::size_t equals = view.find('=', first);
    if (equals == std::string_view::npos)
        return line;
    std::tie(line.nameBegin, line.nameEnd) = Trim(view, first, equals);
    if (line.nameBegin == line.nameEnd)
        return line;
    line.kind = Kind::Entry;
    std::tie(line.valueBegin, line.valueEnd) = Trim(view, equals + 1, view.size());
    return line;
}

template <class Visit>
void IniText::ForEachEntry(std::string_view section, Visit&& visit) const
{
    // Entries before the first section header belong to the unnamed one.
    bool inside = section.empty();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section)
            inside = IniNamesMatch(lines_[i].Name(), section);
        else if (lines_[i].kind == Kind::Entry && inside && !visit(i))
            return;
    }
}

std::optional<std::size_t> IniText::Find(std::string_view section, std::string_view key) const
{
    std::optional<std::size_t> found;
    ForEachEntry(section, [&](std::size_t i) {
        if (IniNamesMatch(lines_[i].Name(), key))
            found = i;
        return !found;
    });
    return found;
}

std::optional<std::size_t> IniText::InsertAfter(std::string_view section) const
{
    std::optional<std::size_t> after;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) {
            if (after)
                break;
            if (IniNamesMatch(lines_[i].Name(), section))
                after = i;
        } else if (lines_[i].kind == Kind::Entry && after) {
            after = i;
        }
    }
    return after;
}

void IniText::Insert(std::size_t at, std::string text)
{
    // The line before may be the last of the text, without a line end yet.
    if (at > 0 && lines_[at - 1].end.empty())
        lines_[at - 1].end = newLine_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Parse(std::move(text), newLine_, 0));
}

std::optional<std::string_view> IniText::Get(std::string_view section, std::string_view key) const
{
    const std::optional<std::size_t> line = Find(section, key);
    if (!line)
        return std::nullopt;
    return lines_[*line].Value();
}

bool IniText::Set(std::string_view section, std::string_view key, std::string_view value)
{
    if (!IsSectionName(section) || !IsKeyName(key) || !FitsOneLine(value))
        return false;
    const std::string entry = std::string(key) + "=" + std::string(value);
    if (const std::optional<std::size_t> found = Find(section, key)) {
        Line& line = lines_[*found];
        line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, value);
        line.valueEnd = line.valueBegin + value.size();
    } else if (const std::optional<std::size_t> after = InsertAfter(section)) {
        Insert(*after + 1, entry);
    } else {
        // Appended piece by piece: g++ 12 at -O3 warns -Wrestrict falsely
        // on "[" + std::string(...) (GCC bug 105329).
        std::string header(1, '[');
        header += section;
        header += ']';
        Insert(lines_.size(), std::move(header));
        Insert(lines_.size(), entry);
    }
    return true;
}

void IniText::Remove(std::string_view section, std::string_view key)
{
    std::vector<std::size_t> doomed;
    ForEachEntry(section, [&](std::size_t i) {
        if (IniNamesMatch(lines_[i].Name(), key))
            doomed.push_back(i);
        return true;
    });
    for (auto i = doomed.rbegin(); i != doomed.rend(); ++i)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*i));
}

std::vector<std::pair<std::string_view, std::string_view>> IniText::Entries(std::string_view section) const
{
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    ForEachEntry(section, [&](std::size_t i) {
        entries.emplace_back(lines_[i].Name(), lines_[i].Value());
        return true;
    });
    return entries;
}

std::string IniText::Text() const
{
    std::string text;
    for (const Line& line : lines_)
        text.append(line.text).append(line.end);
    return text;
}
