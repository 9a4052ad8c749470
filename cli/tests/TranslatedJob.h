// A job translated as the window translates it, for tests that compare a
// device's traffic with it.
#pragma once

#include "GCodeFileLoader.h"
#include "MachineSettings.h"
#include "TranslateJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each device line tagged with its G-code line.
inline JobListing TranslateWith(const std::string& jobPath, const MachineSettings& settings)
{
    TGCodeConverter converter;
    settings.ApplyTo(converter.Param);
    LineStore gcode;
    std::string error;
    EXPECT_TRUE(LoadGCodeFile(jobPath, gcode, error)) << error;
    JobListing job;
    EXPECT_EQ(TranslateJob(converter, gcode, job).Result, RESULT_SUCCESS);
    return job;
}

inline std::vector<std::string> DeviceLines(const JobListing& job)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < job.Count(); ++i)
        lines.emplace_back(job.Line(i));
    return lines;
}
