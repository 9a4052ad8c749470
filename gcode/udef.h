// Code-number tables of the translation: which G codes form a group, which
// change what a line's words mean, which M codes stop the program, and the
// order in which parameter letters are read. Data, not if-chains.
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
inline constexpr std::int32_t G10 = 100;
inline constexpr std::int32_t G17 = 170;
inline constexpr std::int32_t G18 = 180;
inline constexpr std::int32_t G19 = 190;
inline constexpr std::int32_t G20 = 200;
inline constexpr std::int32_t G21 = 210;
inline constexpr std::int32_t G28 = 280;
inline constexpr std::int32_t G28_1 = 281;
inline constexpr std::int32_t G30 = 300;
inline constexpr std::int32_t G30_1 = 301;
inline constexpr std::int32_t G38_2 = 382;
inline constexpr std::int32_t G40 = 400;
inline constexpr std::int32_t G41 = 410;
inline constexpr std::int32_t G41_1 = 411;
inline constexpr std::int32_t G42 = 420;
inline constexpr std::int32_t G42_1 = 421;
inline constexpr std::int32_t G43 = 430;
inline constexpr std::int32_t G43_1 = 431;
inline constexpr std::int32_t G52 = 520;
inline constexpr std::int32_t G53 = 530;
inline constexpr std::int32_t G54 = 540;
inline constexpr std::int32_t G54_1 = 541;
inline constexpr std::int32_t G73 = 730;
inline constexpr std::int32_t G80 = 800;
inline constexpr std::int32_t G81 = 810;
inline constexpr std::int32_t G82 = 820;
inline constexpr std::int32_t G83 = 830;
inline constexpr std::int32_t G85 = 850;
inline constexpr std::int32_t G89 = 890;
inline constexpr std::int32_t G90 = 900;
inline constexpr std::int32_t G90_1 = 901;
inline constexpr std::int32_t G91 = 910;
inline constexpr std::int32_t G91_1 = 911;
inline constexpr std::int32_t G92 = 920;
inline constexpr std::int32_t G92_1 = 921;
inline constexpr std::int32_t G92_2 = 922;
inline constexpr std::int32_t G92_3 = 923;
inline constexpr std::int32_t G93 = 930;
inline constexpr std::int32_t G94 = 940;
inline constexpr std::int32_t G95 = 950;
inline constexpr std::int32_t G98 = 980;
inline constexpr std::int32_t G99 = 990;
inline constexpr std::int32_t M0 = 0;
inline constexpr std::int32_t M2 = 20;
inline constexpr std::int32_t M6 = 60;
inline constexpr std::int32_t M30 = 300;
inline constexpr std::int32_t M98 = 980;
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
// The canned cycles (G73, G74, G76, G80..G89) are members so that a move
// under one is refused instead of running under the previous mode.
inline constexpr std::array<std::int32_t, 18> Motion = {
    CodeNumber::G0, CodeNumber::G1, CodeNumber::G2, CodeNumber::G3, CodeNumber::G38_2,
    730, 740, 760, 800, 810, 820, 830, 840, 850, 860, 870, 880, 890};
// Where a drilling cycle leaves the tool between holes: the initial level
// or the R level.
inline constexpr std::array<std::int32_t, 2> RetractMode = {CodeNumber::G98, CodeNumber::G99};
// The work offset in force, G54 to G59.3 (fixtures 0 to 8).
inline constexpr std::array<std::int32_t, 9> WorkOffset = {540, 550, 560, 570, 580, 590, 591, 592, 593};
} // namespace CodeGroup

// The drilling cycles expanded into device moves; the other cycles of the
// motion group need a spindle the controller cannot synchronise or orient.
namespace DrillCycles {
inline constexpr std::array<std::int32_t, 6> Expanded = {CodeNumber::G73, CodeNumber::G81, CodeNumber::G82,
                                                         CodeNumber::G83, CodeNumber::G85, CodeNumber::G89};
inline constexpr bool IsExpanded(std::int32_t code)
{
    for (const std::int32_t member : Expanded)
        if (member == code)
            return true;
    return false;
}
} // namespace DrillCycles

// G codes that change what the other words of their line mean.
namespace CodeRole {
// Their X, Y and Z name an offset, a probe target or a point to store, never
// a plain move, and the controller has no use for them: such a line with an
// axis word is refused, as moving there would go where the file never
// asked. G38.0..G38.9 are the probes.
inline constexpr std::array<std::int32_t, 17> AxisWordsNotAMove = {
    CodeNumber::G28_1, CodeNumber::G30_1, CodeNumber::G43_1, CodeNumber::G52,
    CodeNumber::G92_1, CodeNumber::G92_2, CodeNumber::G92_3,
    380, 381, 382, 383, 384, 385, 386, 387, 388, 389};
// The coordinate codes: they set offsets or stored positions, or move in
// machine coordinates or home; one of them to a line.
inline constexpr std::array<std::int32_t, 10> Coordinate = {
    CodeNumber::G10, CodeNumber::G28, CodeNumber::G28_1, CodeNumber::G30, CodeNumber::G30_1,
    CodeNumber::G53, CodeNumber::G92, CodeNumber::G92_1, CodeNumber::G92_2, CodeNumber::G92_3};
// Cutter compensation: the device cannot offset a contour by the tool
// radius, and every contour cut without it would be off by that radius.
inline constexpr std::array<std::int32_t, 4> CutterCompensation = {CodeNumber::G41, CodeNumber::G41_1,
                                                                  CodeNumber::G42, CodeNumber::G42_1};
// Refused wherever they stand, even alone: under inverse-time and
// per-revolution feeds F would be misread as units/min, these cycles need a
// spindle synchronised or oriented, which the controller cannot do, and the
// extended work offsets of G54.1 would cut in an offset the controller does
// not have.
inline constexpr std::array<std::int32_t, 9> Refused = {CodeNumber::G93, CodeNumber::G95, 740, 760,
                                                       840, 860, 870, 880, CodeNumber::G54_1};
} // namespace CodeRole

// Codes passed over with a note: each names the note it gives. Every code
// that is in no group, role or note list and not in Silent is passed over
// with the note for codes the controller does not know.
namespace CodeNote {
inline constexpr std::array<std::int32_t, 3> ToolLength = {CodeNumber::G43, 432, 433};
inline constexpr std::array<std::int32_t, 4> PathControl = {610, 611, 640, 641};
// Known G codes that change nothing the controller does: cancels of what
// it never does and its own feed mode.
inline constexpr std::array<std::int32_t, 6> Silent = {CodeNumber::G40, 490, CodeNumber::G94, 150, 500, 690};
inline constexpr std::array<std::int32_t, 3> SpindleM = {30, 40, 50};
inline constexpr std::array<std::int32_t, 3> CoolantM = {70, 80, 90};
inline constexpr std::int32_t OptionalStopM = 10;
} // namespace CodeNote

// M codes that end the program: later lines are skipped.
namespace ProgramEndMCodes {
inline constexpr std::array<std::int32_t, 2> Codes = {CodeNumber::M2, CodeNumber::M30};
} // namespace ProgramEndMCodes

// M codes at which the program waits for the operator; each gives a stop
// row. M1 is none: the controller has no optional-stop switch.
struct StopMCode {
    std::int32_t Code;
    // The word of its line the row names: 'T' the tool, 'S' the speed; 0
    // none.
    char Names;
};
namespace StopMCodes {
inline constexpr StopMCode ToolChange = {CodeNumber::M6, 'T'};
inline constexpr StopMCode Planned = {CodeNumber::M0, 0};
// With a spindle switched by hand: start it clockwise (M3), counter-
// clockwise (M4), or switch it off (M5).
inline constexpr StopMCode SpindleClockwise = {30, 'S'};
inline constexpr StopMCode SpindleCounterClockwise = {40, 'S'};
inline constexpr StopMCode SpindleOff = {50, 0};
} // namespace StopMCodes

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
