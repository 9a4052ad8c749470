// Job generator with its own small random source, so files are identical
// everywhere.
#include "JobGenerator.h"

#include "XorShift.h"

#include <cstdio>

namespace {

class Random {
public:
    explicit Random(std::uint64_t seed) : source_(seed) {}
    std::uint64_t Next() { return source_.Next(); }
    // Thousandths in [low, high] as a value with three decimals.
    double Milli(int low, int high)
    {
        const auto span = static_cast<std::uint64_t>(high - low) * 1000 + 1;
        return low + static_cast<double>(Next() % span) / 1000.0;
    }
    unsigned Percent() { return static_cast<unsigned>(Next() % 100); }

private:
    XorShift source_;
};

const char* const Feeds[] = {"F600", "F1200", "F1500", "F250.5"};

} // namespace

void WriteJob(std::ostream& out, std::uint64_t lines, std::uint64_t seed)
{
    Random random(seed);
    char text[160];
    const char* header[] = {"%", "(generated job)", "G17 G21 G40 G49 G80 G90", "G91.1 ; arc centres incremental",
                            "F1000", "G0 X0 Y0 Z5"};
    std::uint64_t written = 0;
    // A bare "X.. Y.." line continues the last motion; after an arc it
    // would need I and J, so it only follows a linear move.
    bool lastArc = false;
    for (const char* line : header) {
        if (written++ < lines)
            out << line << '\n';
    }
    for (; written < lines; ++written) {
        const unsigned kind = random.Percent();
        int n = 0;
        if (kind >= 58 && kind < 70)
            lastArc = true;
        else if (kind < 58 || (kind >= 70 && kind < 84))
            lastArc = false;
        if (kind < 50) {
            n = std::snprintf(text, sizeof text, "G1 X%.3f Y%.3f", random.Milli(0, 300), random.Milli(0, 200));
        } else if (kind < 58) {
            n = std::snprintf(text, sizeof text, "G1 X%.3f Y%.3f Z%.3f %s", random.Milli(0, 300),
                              random.Milli(0, 200), random.Milli(-5, 0), Feeds[random.Next() % 4]);
        } else if (kind < 70) {
            n = std::snprintf(text, sizeof text, "G%d X%.3f Y%.3f I%.3f J%.3f", random.Percent() < 50 ? 2 : 3,
                              random.Milli(0, 300), random.Milli(0, 200), random.Milli(-10, 10),
                              random.Milli(-10, 10));
        } else if (kind < 78) {
            n = std::snprintf(text, sizeof text, "G0 Z%.3f", random.Milli(1, 10));
        } else if (kind < 84) {
            n = std::snprintf(text, sizeof text, "G0 X%.3f Y%.3f", random.Milli(0, 300), random.Milli(0, 200));
        } else if (kind < 88) {
            n = std::snprintf(text, sizeof text, "%sX%.3f Y%.3f ; modal move", lastArc ? "G1 " : "",
                              random.Milli(0, 300), random.Milli(0, 200));
            lastArc = false;
        } else if (kind < 92) {
            n = std::snprintf(text, sizeof text, "(pass %llu)", static_cast<unsigned long long>(written));
        } else if (kind < 95) {
            n = std::snprintf(text, sizeof text, "; layer %llu", static_cast<unsigned long long>(written / 100));
        } else if (kind < 97) {
            n = std::snprintf(text, sizeof text, "%s", Feeds[random.Next() % 4]);
        } else {
            n = 0;
        }
        out.write(text, n);
        out << '\n';
    }
}
