// Contiguous line storage: line i spans ends_[i-1] .. ends_[i].
#include "LineStore.h"

std::string_view LineStore::Line(std::size_t i) const
{
    const std::uint64_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(chars_).substr(begin, ends_[i] - begin);
}

void LineStore::Append(std::string_view line)
{
    chars_.append(line);
    ends_.push_back(chars_.size());
}

void LineStore::Clear()
{
    // Release the memory too: a listing may have held a million lines.
    std::string().swap(chars_);
    std::vector<std::uint64_t>().swap(ends_);
}

void LineStore::Reserve(std::size_t lines, std::size_t chars)
{
    ends_.reserve(lines);
    chars_.reserve(chars);
}

void JobListing::Append(std::string_view line, std::uint32_t tag)
{
    lines_.Append(line);
    tags_.push_back(tag);
}

void JobListing::AppendAll(const JobListing& other)
{
    for (std::size_t i = 0; i < other.Count(); ++i)
        Append(other.Line(i), other.Tag(i));
}

void JobListing::Clear()
{
    lines_.Clear();
    std::vector<std::uint32_t>().swap(tags_);
}
