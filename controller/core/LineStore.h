// A listing of text lines in one contiguous buffer: a million lines cost
// their characters plus eight bytes each, not a million strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LineStore {
public:
    std::size_t Count() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    std::string_view Line(std::size_t i) const;
    void Append(std::string_view line);
    void Clear();
    void Reserve(std::size_t lines, std::size_t chars);
    std::size_t MemoryBytes() const { return chars_.capacity() + ends_.capacity() * sizeof(std::uint64_t); }

private:
    std::string chars_;
    std::vector<std::uint64_t> ends_;
};

// Device lines, each tagged with the index of the G-code line it came from.
class JobListing {
public:
    std::size_t Count() const { return lines_.Count(); }
    bool Empty() const { return lines_.Empty(); }
    std::string_view Line(std::size_t i) const { return lines_.Line(i); }
    std::uint32_t Tag(std::size_t i) const { return tags_[i]; }
    void Append(std::string_view line, std::uint32_t tag);
    // Appends every line of the other listing with its tag.
    void AppendAll(const JobListing& other);
    void Clear();
    std::size_t MemoryBytes() const { return lines_.MemoryBytes() + tags_.capacity() * sizeof(std::uint32_t); }

private:
    LineStore lines_;
    std::vector<std::uint32_t> tags_;
};
