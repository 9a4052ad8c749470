// Code-number tables of the translation: which G codes form a group, and
// the order in which parameter letters are read. Data, not if-chains.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// A G or M code is named by ten times its value: G1 is 10, G91.1 is 911.
namespace CodeNumber {
inline constexpr std::int32_t G0 = 0;
inline constexpr std::int32_t G1 = 10;
inline constexpr std::int32_t G2 = 20;
inline constexpr std::int32_t G3 = 30;
// G4 is 40. A literal table entry of 400 would be G40 (cutter compensation
// off), which CAM files put in their first line; that would fail every
// such file for a missing P and make 'G4 P0.5' never dwell.
inline constexpr std::int32_t G4 = 40;
inline constexpr std::int32_t G17 = 170;
inline constexpr std::int32_t G18 = 180;
inline constexpr std::int32_t G19 = 190;
inline constexpr std::int32_t G20 = 200;
inline constexpr std::int32_t G21 = 210;
inline constexpr std::int32_t G38_2 = 382;
inline constexpr std::int32_t G80 = 800;
inline constexpr std::int32_t G89 = 890;
inline constexpr std::int32_t G90 = 900;
inline constexpr std::int32_t G90_1 = 901;
inline constexpr std::int32_t G91 = 910;
inline constexpr std::int32_t G91_1 = 911;
// What a code text that is no integer counts as in a lookup.
inline constexpr std::int32_t NotAnInteger = 65535;
} // namespace CodeNumber

// Members of each group in lookup order.
namespace CodeGroup {
inline constexpr std::array<std::int32_t, 2> LengthUnit = {CodeNumber::G20, CodeNumber::G21};
inline constexpr std::array<std::int32_t, 1> Dwell = {CodeNumber::G4};
inline constexpr std::array<std::int32_t, 3> Plane = {CodeNumber::G17, CodeNumber::G18, CodeNumber::G19};
inline constexpr std::array<std::int32_t, 2> DistanceMode = {CodeNumber::G90, CodeNumber::G91};
inline constexpr std::array<std::int32_t, 2> ArcCenterMode = {CodeNumber::G90_1, CodeNumber::G91_1};
inline constexpr std::array<std::int32_t, 15> Motion = {
    CodeNumber::G0, CodeNumber::G1, CodeNumber::G2, CodeNumber::G3, CodeNumber::G38_2,
    800, 810, 820, 830, 840, 850, 860, 870, 880, 890};
} // namespace CodeGroup

// Letters that start a word, and the order in which parameter words are
// read (also the order of the parser's parameter list).
// The letters sit in named arrays: a view of a bare literal may point at a
// different copy of it in each translation unit (clang under ASan keeps one
// per unit), and a loop whose begin() was folded to one copy and whose end()
// reads the other runs off the end.
inline constexpr char WordLetterText[] = "DFGHIJKLMNOPQRSTXYZ";
inline constexpr char ParamLetterText[] = "XYZIJKRQLFSTDHNOP";
inline constexpr std::string_view WordLetterSet{WordLetterText, sizeof WordLetterText - 1};
inline constexpr std::string_view ParamLetterOrder{ParamLetterText, sizeof ParamLetterText - 1};
inline constexpr std::size_t ParamLetterCount = ParamLetterOrder.size();
