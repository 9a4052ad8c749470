// A converter test fixture: lines converted in turn, each with the result
// and the device lines (joined by blanks) it must give.
#pragma once

#include "uVX7Converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One G-code line given to the converter and what must come out: the
// result and the device lines joined by blanks.
struct Step {
    const char* Line;
    ResultCode Result;
    const char* Output;
};

struct Scenario {
    const char* Name;
    std::vector<Step> Steps;
};

class ConverterFixture {
protected:
    ConverterFixture()
    {
        converter_.Line.DecimalSep = '.';
        converter_.Param.SetUnitsPerStep(0.001);
    }

    // Output of the last conversion; every line must carry the index.
    std::string Joined(std::uint32_t index) const
    {
        std::string text;
        for (std::size_t i = 0; i < converter_.Output.Count(); ++i) {
            EXPECT_EQ(converter_.Output.Tag(i), index);
            if (i > 0)
                text += ' ';
            text += converter_.Output.Line(i);
        }
        return text;
    }

    void RunLines(const std::vector<Step>& steps)
    {
        for (std::uint32_t i = 0; i < steps.size(); ++i) {
            const ResultCode result = converter_.ConvertLine(steps[i].Line, i);
            EXPECT_EQ(result, steps[i].Result) << "line " << i << " '" << steps[i].Line << "' gave "
                                               << ResultCodeText(result);
            if (result == RESULT_SUCCESS) {
                EXPECT_EQ(Joined(i), steps[i].Output) << "line " << i << " '" << steps[i].Line << "'";
            }
        }
    }

    TGCodeConverter converter_;
};

