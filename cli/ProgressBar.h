// The job's progress on a terminal: a bar with line, percent and elapsed
// time, redrawn in place at most ten times a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressBar {
public:
    // live: draw the bar (the stream is a terminal); otherwise only the
    // caller's final summary is printed.
    ProgressBar(std::FILE* out, bool live);

    void Set(std::uint32_t line, std::size_t lineCount, double percent, std::chrono::milliseconds elapsed);
    // Redraws when something changed and the last redraw is old enough,
    // or always with force.
    void Draw(bool force);
    // Leaves the bar's line, so that following text starts on a new one.
    void Finish();

    // "line L/N  P%  HH:MM:SS.mmm" of the last Set.
    std::string Summary() const;

private:
    std::FILE* out_;
    bool live_;
    bool drawn_ = false;
    bool changed_ = false;
    std::uint32_t line_ = 0;
    std::size_t lineCount_ = 0;
    double percent_ = 0;
    std::chrono::milliseconds elapsed_{0};
    std::chrono::steady_clock::time_point lastDraw_{};
};
