// Loading G-code files: line ends, empty lines, odd bytes, unreadable files.
#include "GCodeFileLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> Lines(const LineStore& store)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.Count(); ++i)
        lines.emplace_back(store.Line(i));
    return lines;
}

// Splits the text fed in pieces of the given size, as blocks of a file.
std::vector<std::string> Split(const std::string& text, std::size_t piece)
{
    LineSplitter splitter;
    std::vector<std::string> lines;
    const auto take = [&lines](std::string_view line) { lines.emplace_back(line); };
    for (std::size_t at = 0; at < text.size(); at += piece)
        splitter.Feed(std::string_view(text).substr(at, piece), take);
    splitter.Finish(take);
    return lines;
}

struct SplitCase {
    std::string Text;
    std::vector<std::string> Lines;
};

class LineEnds : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineEnds, SplitTheSameInAnyBlockSize)
{
    for (std::size_t piece : {1u, 2u, 3u, 1024u})
        EXPECT_EQ(Split(GetParam().Text, piece), GetParam().Lines) << "piece " << piece;
}

const SplitCase SplitCases[] = {
    {"", {}},
    {"G1", {"G1"}},
    {"G1\n", {"G1"}},
    {"G1\r", {"G1"}},
    {"G1\r\n", {"G1"}},
    {"\n", {""}},
    {"\r\n\r\n", {"", ""}},
    {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
    {"a\n\nb\n", {"a", "", "b"}},
    {"a\r\rb", {"a", "", "b"}},
    {"a\n\r", {"a", ""}},
    {"a\r\n\nb", {"a", "", "b"}},
    {std::string("x\0y\n\0\n", 6), {std::string("x\0y", 3), std::string("\0", 1)}},
    {"\xff\xfe G1\t\x01\n", {"\xff\xfe G1\t\x01"}},
};
INSTANTIATE_TEST_SUITE_P(Texts, LineEnds, ::testing::ValuesIn(SplitCases));

class FileLoader : public ::testing::Test {
protected:
    void TearDown() override { unlink(path_.c_str()); }
    void Write(const std::string& bytes)
    {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    // ctest runs tests in parallel processes: a name of their own.
    std::string path_ = ::testing::TempDir() + "vx7_loader_test_" + std::to_string(getpid()) + ".gcode";
};

TEST_F(FileLoader, LoadsEveryLineWithItsBytes)
{
    Write("G21\r\n(c)\r\n\r\nG1 X1\rG1 X2\n");
    LineStore lines;
    std::string error;
    ASSERT_TRUE(LoadGCodeFile(path_, lines, error)) << error;
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"G21", "(c)", "", "G1 X1", "G1 X2"}));
}

TEST_F(FileLoader, BinaryFileLoadsWithoutHarm)
{
    std::string bytes;
    for (unsigned i = 0; i < 300000; ++i)
        bytes += static_cast<char>((i * 7919u) % 256u);
    Write(bytes);
    LineStore lines;
    std::string error;
    ASSERT_TRUE(LoadGCodeFile(path_, lines, error)) << error;
    std::size_t total = 0;
    for (std::size_t i = 0; i < lines.Count(); ++i)
        total += lines.Line(i).size();
    EXPECT_GT(lines.Count(), 1000u);
    EXPECT_LT(total, bytes.size());
}

TEST_F(FileLoader, LongSingleLine)
{
    Write(std::string(10 << 20, 'X') + "\n");
    LineStore lines;
    std::string error;
    ASSERT_TRUE(LoadGCodeFile(path_, lines, error)) << error;
    ASSERT_EQ(lines.Count(), 1u);
    EXPECT_EQ(lines.Line(0).size(), std::size_t{10 << 20});
}

TEST_F(FileLoader, UnreadableFilesGiveAClearErrorAndAnEmptyListing)
{
    LineStore lines;
    lines.Append("old");
    std::string error;
    EXPECT_FALSE(LoadGCodeFile(path_ + ".missing", lines, error));
    EXPECT_NE(error.find(path_ + ".missing"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_TRUE(lines.Empty());
    EXPECT_FALSE(LoadGCodeFile(::testing::TempDir(), lines, error));
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
}

} // namespace
