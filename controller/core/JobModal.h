// The modal state a job's translation carries from line to line in the
// converter's parameters: the motion, plane, distance, arc centre and
// retract modes, the length unit, the feed's velocity and the words kept
// from earlier lines. A
// job resumed after a power cut translates as its run did only from the
// modal state that run began with.
#pragma once

#include "uGCodeParameter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JobModal {
    std::int32_t Motion = CodeNumber::G80;
    std::int32_t Plane = CodeNumber::G17;
    std::int32_t Distance = CodeNumber::G90;
    std::int32_t ArcCentre = CodeNumber::G91_1;
    std::int32_t Retract = CodeNumber::G98;
    bool Inch = false;
    // Steps/s, as the last F (or the settings) set it.
    std::uint32_t Vmax = 0;
    // The words given so far, in the order of ParamLetterOrder.
    std::vector<std::pair<char, double>> Words;

    bool operator==(const JobModal&) const = default;
};

JobModal ModalOf(const TGCodeParam& param);
// The modes, the unit (its step length follows), the velocity as an F
// sets it, and the words; the words not in `modal` stay as they were.
void RestoreModal(TGCodeParam& param, const JobModal& modal);

// "G1 G17 G90 G91.1 G98 G21"
std::string ModalCodesText(const JobModal& modal);
// "F600 S12000", each value in its shortest form that reads back exactly.
std::string ModalWordsText(const JobModal& modal);
// The two texts above read back; nothing for a text they do not make.
std::optional<JobModal> ParseModal(std::string_view codes, std::string_view words);
