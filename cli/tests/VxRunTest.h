// "vx7cli run" against a simulated device: its traffic log read back as
// exchanges, and the job as the window translates it to compare with.
#pragma once

#include "MachineSettingsFile.h"
#include "RunProgram.h"
#include "ScratchDir.h"
#include "TranslatedJob.h"
#include "Vx7Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct Exchange {
    std::string request;
    std::string reply;
};

class VxRunTest : public ::testing::Test {
protected:
    ~VxRunTest() override
    {
        sim_.Stop();
    }

    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        return scratch_.Write(name, text);
    }

    void StartDevice(SimOptions options)
    {
        // A log of its own per device: the log appends.
        logPath_ = scratch_.Path() + "/traffic" + std::to_string(++starts_) + ".log";
        options.LogPath = logPath_;
        device_ = sim_.Start(options);
    }

    // A fresh device (and log) for each case of a table.
    void RestartDevice(double timeScale)
    {
        sim_.Stop();
        SimOptions options;
        options.TimeScale = timeScale;
        StartDevice(options);
    }

    // Short timeouts keep the silent case fast.
    std::vector<std::string> Args(std::vector<std::string> tail) const
    {
        std::vector<std::string> args{"run", "--device", device_, "--timeout", "200"};
        args.insert(args.end(), tail.begin(), tail.end());
        return args;
    }

    // Requests with their replies (empty when none came), in order.
    std::vector<Exchange> Traffic() const
    {
        std::vector<Exchange> traffic;
        std::ifstream log(logPath_);
        for (std::string line; std::getline(log, line);) {
            const std::size_t mark = line.find(' ');
            if (mark == std::string::npos || mark + 2 >= line.size())
                continue;
            const char direction = line[mark + 1];
            const std::string text = line.substr(std::min(line.size(), mark + 3));
            if (direction == '>')
                traffic.push_back({text, {}});
            else if (direction == '<' && !traffic.empty())
                traffic.back().reply = text;
        }
        return traffic;
    }

    // The job's part of the traffic: everything after the job's FIFO reset
    // (the second "r"; the first belongs to the start-up).
    std::vector<Exchange> JobTraffic() const
    {
        const std::vector<Exchange> traffic = Traffic();
        int resets = 0;
        for (std::size_t i = 0; i < traffic.size(); ++i) {
            if (traffic[i].request == "r" && ++resets == 2)
                return {traffic.begin() + static_cast<std::ptrdiff_t>(i + 1), traffic.end()};
        }
        return {};
    }

    // The lines the device accepted during the job, status reads left out.
    std::vector<std::string> AcceptedLines() const
    {
        std::vector<std::string> lines;
        for (const Exchange& exchange : JobTraffic()) {
            if (exchange.request != "g10" && exchange.reply != "?:fifo_full;")
                lines.push_back(exchange.request);
        }
        return lines;
    }

    // The job as the window translates it after start-up from the settings
    // file (by default the one beside the program, as vx7cli run reads it),
    // each device line tagged with its G-code line.
    static JobListing TranslatedListing(const std::string& path, const std::string& settingsPath = {})
    {
        const std::string file = settingsPath.empty()
                                     ? (std::filesystem::path(VX7CLI_PATH).parent_path() / "vx7settings.ini").string()
                                     : settingsPath;
        MachineSettings settings;
        std::string error;
        EXPECT_TRUE(LoadStartUpSettings(file, settings, error)) << error;
        return TranslateWith(path, settings);
    }

    static std::vector<std::string> Translated(const std::string& path, const std::string& settingsPath = {})
    {
        return DeviceLines(TranslatedListing(path, settingsPath));
    }

    ScratchDir scratch_{"vx7cli-run"};
    std::string device_;
    std::string logPath_;
    int starts_ = 0;
    Vx7Simulator sim_;
};
