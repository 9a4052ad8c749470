// Drawing the progress line with a carriage return, rate-limited so a
// fast job spends its time on the wire, not on the terminal.
#include "ProgressBar.h"

#include "JobProgress.h"

#include <algorithm>

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 30;

} // namespace

ProgressBar::ProgressBar(std::FILE* out, bool live) : out_(out), live_(live) {}

void ProgressBar::Set(std::uint32_t line, std::size_t lineCount, double percent, std::chrono::milliseconds elapsed)
{
    changed_ = changed_ || line != line_ || lineCount != lineCount_ || percent != percent_ ||
               elapsed / RedrawInterval != elapsed_ / RedrawInterval;
    line_ = line;
    lineCount_ = lineCount;
    percent_ = percent;
    elapsed_ = elapsed;
}

std::string ProgressBar::Summary() const
{
    char text[96];
    std::snprintf(text, sizeof text, "line %u/%zu  %6.2f%%  ", line_, lineCount_, percent_);
    return text + FormatElapsed(static_cast<std::uint32_t>(elapsed_.count()));
}

void ProgressBar::Draw(bool force)
{
    if (!live_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && (!changed_ || now - lastDraw_ < RedrawInterval))
        return;
    const int filled = static_cast<int>(std::clamp(percent_, 0.0, 100.0) * BarWidth / 100.0);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(BarWidth - filled), '-');
    std::fprintf(out_, "\r[%s] %s\033[K", bar.c_str(), Summary().c_str());
    std::fflush(out_);
    lastDraw_ = now;
    changed_ = false;
    drawn_ = true;
}

void ProgressBar::Finish()
{
    if (!drawn_)
        return;
    Draw(true);
    std::fputc('\n', out_);
    std::fflush(out_);
}
