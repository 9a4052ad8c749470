// The line editor of settings files: what a key reads as, and that a set
// key changes its own line and nothing else.
#include "IniText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;

struct ReadCase {
    const char* name;
    std::string_view text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

const ReadCase ReadCases[] = {
    {"plain", "[Settings]\nVmax=5\n", "Settings", "Vmax", "5"},
    {"names in any case", "[settings]\nVMAX=5\n", "Settings", "vmax", "5"},
    {"blanks around everything", "  [ Settings ]  \n\t Vmax \t=  5 0 \t\n", "Settings", "Vmax", "5 0"},
    {"CRLF ends", "[Settings]\r\nVmax=5\r\nVmin=6\r\n", "Settings", "Vmax", "5"},
    {"lone CR ends", "[Settings]\rVmax=5\rVmin=6\r", "Settings", "Vmin", "6"},
    {"first of two equal keys", "[Settings]\nVmax=1\nvmax=2\n", "Settings", "Vmax", "1"},
    {"section named twice", "[Settings]\nA=1\n[Other]\nVmax=9\n[SETTINGS]\nVmax=2\n", "Settings", "Vmax", "2"},
    {"key of another section", "[Other]\nVmax=9\n[Settings]\n", "Settings", "Vmax", std::nullopt},
    {"comment lines", "[Settings]\n;Vmax=1\n  # Vmax=2\nVmax=3\n", "Settings", "Vmax", "3"},
    {"comment mark inside a value", "[Settings]\nPath=a;b#c\n", "Settings", "Path", "a;b#c"},
    {"empty value", "[Settings]\nVmax=\n", "Settings", "Vmax", ""},
    {"line without =", "[Settings]\nVmax\nVmax 5\n", "Settings", "Vmax", std::nullopt},
    {"nothing before =", "[Settings]\n=5\n", "Settings", "", std::nullopt},
    {"header without ]", "[Settings]\n[Other\nVmax=5\n", "Settings", "Vmax", "5"},
    {"text after ]", "[Settings] ; machine\nVmax=5\n", "Settings", "Vmax", "5"},
    {"byte-order mark", "\xEF\xBB\xBF[Settings]\nVmax=5\n", "Settings", "Vmax", "5"},
    {"last line without end", "[Settings]\nVmax=5", "Settings", "Vmax", "5"},
    {"NUL inside a value", "[Settings]\nVmax=5\0x\n"sv, "Settings", "Vmax", std::string("5\0x", 3)},
};

TEST(IniTextRead, KeysReadAsWindowsReadersDo)
{
    for (const ReadCase& c : ReadCases) {
        const std::string text(c.text);
        const IniText ini(text);
        const std::optional<std::string_view> value = ini.Get(c.section, c.key);
        EXPECT_EQ(value ? std::optional<std::string>(*value) : std::nullopt, c.value) << c.name;
        EXPECT_EQ(ini.Text(), text) << c.name << ": loaded text must come back unchanged";
    }
}

TEST(IniTextRead, EntriesListEveryEntryOfTheSectionInOrder)
{
    const IniText ini("[Ports]\nCOM1=/dev/a\nstray\n[Other]\nCOM2=x\n[ports]\nCOM1=/dev/b\nCOM3 = /dev/c\n");
    const std::vector<std::pair<std::string_view, std::string_view>> expected{
        {"COM1", "/dev/a"}, {"COM1", "/dev/b"}, {"COM3", "/dev/c"}};
    EXPECT_EQ(ini.Entries("Ports"), expected);
}

struct EditCase {
    const char* name;
    const char* before;
    std::vector<std::pair<const char*, const char*>> sets; // key, value in [Settings]
    const char* after;
};

const EditCase EditCases[] = {
    {"value replaced, the rest of the line kept", "[Settings]\n  vmax =  1 ;old \t\nX=1\n", {{"Vmax", "2"}},
     "[Settings]\n  vmax =  2 \t\nX=1\n"},
    {"empty value filled", "[Settings]\nVmax =\n", {{"Vmax", "7"}}, "[Settings]\nVmax =7\n"},
    {"only the first of equal keys", "[Settings]\nVmax=1\nVmax=1\n", {{"Vmax", "2"}},
     "[Settings]\nVmax=2\nVmax=1\n"},
    {"rewritten line keeps its own end", "[Settings]\nA=1\r\nVmax=1\nB=1\r\n", {{"Vmax", "2"}, {"A", "3"}},
     "[Settings]\nA=3\r\nVmax=2\nB=1\r\n"},
    {"new key after the section's last entry", "[Settings]\nA=1\nstray\n\n; next part\n[Other]\nB=2\n",
     {{"Vmax", "5"}, {"Vmin", "6"}}, "[Settings]\nA=1\nVmax=5\nVmin=6\nstray\n\n; next part\n[Other]\nB=2\n"},
    {"new key into an empty section", "; top\n[Settings]\n\n[Other]\n", {{"Vmax", "5"}},
     "; top\n[Settings]\nVmax=5\n\n[Other]\n"},
    {"new key into the first of two equal sections", "[Settings]\nA=1\n[Other]\n[Settings]\nB=2\n",
     {{"Vmax", "5"}}, "[Settings]\nA=1\nVmax=5\n[Other]\n[Settings]\nB=2\n"},
    {"missing section at the end", "[Other]\nB=2\n; tail", {{"Vmax", "5"}},
     "[Other]\nB=2\n; tail\n[Settings]\nVmax=5\n"},
    {"empty text", "", {{"Vmax", "5"}, {"Vmin", "6"}}, "[Settings]\nVmax=5\nVmin=6\n"},
    {"new lines end as the first line does", "[Settings]\r\nA=1\nB=1", {{"Vmax", "5"}},
     "[Settings]\r\nA=1\nB=1\r\nVmax=5\r\n"},
    {"lone CR text", "[Settings]\rA=1\r", {{"Vmax", "5"}, {"A", "2"}}, "[Settings]\rA=2\rVmax=5\r"},
    {"byte-order mark kept", "\xEF\xBB\xBF[Settings]\nA=1\n", {{"A", "2"}}, "\xEF\xBB\xBF[Settings]\nA=2\n"},
};

TEST(IniTextEdit, OnlyTheSetKeysLinesChange)
{
    for (const EditCase& c : EditCases) {
        IniText ini(c.before);
        for (const auto& [key, value] : c.sets)
            EXPECT_TRUE(ini.Set("Settings", key, value)) << c.name;
        EXPECT_EQ(ini.Text(), c.after) << c.name;
        for (const auto& [key, value] : c.sets)
            EXPECT_EQ(IniText(ini.Text()).Get("settings", key), value) << c.name << ": " << key;
    }
}

// Every entry of the key goes (the second of two would read back), in its
// section only; comments and other sections stay.
TEST(IniTextEdit, RemoveDeletesEveryEntryOfTheKeyInItsSection)
{
    IniText ini("[Fixtures]\nG55=1;2;3\n; keep\ng55 = 4;5;6\nG56=7;8;9\n[Other]\nG55=x\n");
    ini.Remove("fixtures", "G55");
    EXPECT_EQ(ini.Text(), "[Fixtures]\n; keep\nG56=7;8;9\n[Other]\nG55=x\n");
    EXPECT_FALSE(ini.Get("Fixtures", "G55"));
    ini.Remove("Fixtures", "G57");
    EXPECT_EQ(ini.Text(), "[Fixtures]\n; keep\nG56=7;8;9\n[Other]\nG55=x\n");
}

TEST(IniTextEdit, RefusesWhatCannotStandOnOneLine)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"Settings", "Vmax", "5\n[Other]"}, {"Settings", "Vmax", "5\r"}, {"Settings", "Vmax", " 5"},
        {"Settings", "Vmax", "5\t"},        {"Settings", "V=max", "5"},  {"Settings", ";Vmax", "5"},
        {"Settings", "[Vmax", "5"},         {"Settings", "", "5"},       {"Settings", "Vmax ", "5"},
        {"Set]tings", "Vmax", "5"},         {"", "Vmax", "5"},           {"Settings\n", "Vmax", "5"},
    };
    const std::string before = "[Settings]\nVmax=1\n";
    for (const auto& c : refused) {
        IniText ini(before);
        EXPECT_FALSE(ini.Set(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
        EXPECT_EQ(ini.Text(), before);
    }
}

} // namespace
