// One G-code line to the device command lines that do its work: velocity
// settings for F, a delay for a dwell, one linear or circular move, and
// stop rows for a tool change or a planned stop.
#pragma once

#include "TOutputLines.h"
#include "UnitErrorCode.h"
#include "uGCodeAnatomizer.h"
#include "uGCodeParameter.h"

#include <cstdint>
#include <span>
#include <string_view>

class TGCodeConverter {
public:
    TGCodeConverter() = default;
    virtual ~TGCodeConverter() = default;
    TGCodeConverter(const TGCodeConverter&) = delete;
    TGCodeConverter& operator=(const TGCodeConverter&) = delete;

    TGCodeLine Line;
    // Lines of the last converted G-code line; valid after a result of 0.
    TOutputLines Output;
    // Carries over between lines and jobs; never reset.
    TGCodeParam Param;

    ResultCode ConvertLine(std::string_view text, std::uint32_t lineIndex);
    ResultCode ConvertParsed(TGCodeLine* line, std::uint32_t lineIndex);

    double InchToMm(double x) const { return TGCodeParam::InchToMm(x); }
    double MmToInch(double x) const { return TGCodeParam::MmToInch(x); }
    std::int32_t UnitsToSteps(double x) const { return Param.UnitsToSteps(x); }
    double StepsToUnits(std::int32_t n) const { return Param.StepsToUnits(n); }
    double VelStepsToUnits(std::uint32_t n) const { return Param.VelStepsToUnits(n); }
    double VelStepsToUnitsWith(std::uint32_t n, double ups) const { return TGCodeParam::VelStepsToUnitsWith(n, ups); }
    std::uint32_t VelUnitsToStepsWith(double x, double ups) const { return TGCodeParam::VelUnitsToStepsWith(x, ups); }
    double AccStepsToUnitsWith(std::uint32_t n, double ups) const { return TGCodeParam::AccStepsToUnitsWith(n, ups); }
    std::uint32_t AccUnitsToStepsWith(double x, double ups) const { return TGCodeParam::AccUnitsToStepsWith(x, ups); }

private:
    ResultCode TakeGroup(TGCodeLine& line, std::span<const std::int32_t> group, std::uint8_t groupBit,
                         std::int32_t& found);
    ResultCode TakeLengthUnit(TGCodeLine& line, std::uint8_t present);
    ResultCode ReadWords(TGCodeLine& line);
    ResultCode RefuseUnsupported(std::uint8_t roles) const;
    void AppendFeed(std::uint32_t lineIndex);
    void AppendStopRow(const StopMCode& stop, std::uint32_t lineIndex);
    ResultCode AppendDwell(TGCodeLine& line, std::uint32_t lineIndex);
    ResultCode TakeModalGroups(TGCodeLine& line, std::uint8_t present);
    ResultCode AppendMotion(std::uint8_t roles, std::uint32_t lineIndex);
    ResultCode AppendMove(std::uint32_t lineIndex);
    ResultCode AppendLinearMove(std::uint32_t lineIndex);
    ResultCode AppendCircularMove(std::uint32_t lineIndex);
    // Word value in steps, plus the fixture origin's steps when asked;
    // false when the sum does not fit the device's 32-bit numbers.
    bool FieldSteps(char letter, int fixtureAxis, std::int32_t& steps) const;
};
