// The modal state as the job state file keeps it.
#include "JobModal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace {

// "G91.1" for 911.
std::string CodeText(std::int32_t code)
{
    std::string text = "G" + std::to_string(code / 10);
    if (code % 10 != 0)
        text += "." + std::to_string(code % 10);
    return text;
}

std::string NumberText(double value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        if (end != 0)
            words.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return words;
}

std::optional<double> Number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The code of `text` when it is one of `group`.
std::optional<std::int32_t> CodeOf(std::string_view text, std::span<const std::int32_t> group)
{
    for (const std::int32_t code : group)
        if (CodeText(code) == text)
            return code;
    return std::nullopt;
}

} // namespace

JobModal ModalOf(const TGCodeParam& param)
{
    JobModal modal;
    modal.Motion = param.MotionMode;
    modal.Plane = param.Plane;
    modal.Distance = param.DistanceMode;
    modal.ArcCentre = param.ArcCenterMode;
    modal.Retract = param.RetractMode;
    modal.Inch = param.LengthUnit() != 0;
    modal.Vmax = param.Vmax();
    for (const char letter : ParamLetterOrder)
        if (param.Given(letter))
            modal.Words.emplace_back(letter, param.Word(letter));
    return modal;
}

void RestoreModal(TGCodeParam& param, const JobModal& modal)
{
    param.MotionMode = modal.Motion;
    param.Plane = modal.Plane;
    param.DistanceMode = modal.Distance;
    param.ArcCenterMode = modal.ArcCentre;
    param.RetractMode = modal.Retract;
    param.SetLengthUnit(modal.Inch);
    if (param.Vmax() != modal.Vmax)
        param.SetVmax(modal.Vmax);
    for (const auto& [letter, value] : modal.Words)
        param.SetWord(letter, value);
}

std::string ModalCodesText(const JobModal& modal)
{
    return CodeText(modal.Motion) + ' ' + CodeText(modal.Plane) + ' ' + CodeText(modal.Distance) + ' ' +
           CodeText(modal.ArcCentre) + ' ' + CodeText(modal.Retract) + (modal.Inch ? " G20" : " G21");
}

std::string ModalWordsText(const JobModal& modal)
{
    std::string text;
    for (const auto& [letter, value] : modal.Words)
        text += (text.empty() ? "" : " ") + std::string(1, letter) + NumberText(value);
    return text;
}

std::optional<JobModal> ParseModal(std::string_view codes, std::string_view words)
{
    const std::vector<std::string_view> codeWords = Words(codes);
    if (codeWords.size() != 6)
        return std::nullopt;
    JobModal modal;
    const std::optional<std::int32_t> motion = CodeOf(codeWords[0], CodeGroup::Motion);
    const std::optional<std::int32_t> plane = CodeOf(codeWords[1], CodeGroup::Plane);
    const std::optional<std::int32_t> distance = CodeOf(codeWords[2], CodeGroup::DistanceMode);
    const std::optional<std::int32_t> centre = CodeOf(codeWords[3], CodeGroup::ArcCenterMode);
    const std::optional<std::int32_t> retract = CodeOf(codeWords[4], CodeGroup::RetractMode);
    const std::optional<std::int32_t> unit = CodeOf(codeWords[5], CodeGroup::LengthUnit);
    if (!motion || !plane || !distance || !centre || !retract || !unit)
        return std::nullopt;
    modal.Motion = *motion;
    modal.Plane = *plane;
    modal.Distance = *distance;
    modal.ArcCentre = *centre;
    modal.Retract = *retract;
    modal.Inch = *unit == CodeNumber::G20;
    std::size_t lastSlot = 0;
    for (const std::string_view word : Words(words)) {
        const std::size_t slot = ParamLetterOrder.find(word.front());
        const std::optional<double> value = Number(word.substr(1));
        // Each letter once, in the order the text is written in.
        if (slot == std::string_view::npos || !value || (!modal.Words.empty() && slot <= lastSlot))
            return std::nullopt;
        lastSlot = slot;
        modal.Words.emplace_back(word.front(), *value);
    }
    return modal;
}
