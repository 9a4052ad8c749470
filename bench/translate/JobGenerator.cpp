// Job generators with their own small random source and whole micrometres
// only, so files are identical everywhere.
#include "JobGenerator.h"

#include "LatticeCircle.h"
#include "XorShift.h"

#include <cstdio>
#include <optional>

namespace {

class Random {
public:
    explicit Random(std::uint64_t seed) : source_(seed) {}
    std::uint64_t Next() { return source_.Next(); }
    // Whole micrometres in [low, high] millimetres.
    std::int64_t Micro(int low, int high)
    {
        const auto span = static_cast<std::uint64_t>(high - low) * 1000 + 1;
        return std::int64_t{low} * 1000 + static_cast<std::int64_t>(Next() % span);
    }
    std::int64_t Between(std::int64_t low, std::int64_t high)
    {
        return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    unsigned Percent() { return static_cast<unsigned>(Next() % 100); }

private:
    XorShift source_;
};

// Micrometres as millimetres with three decimals, as "%.3f" writes them.
class Mm {
public:
    explicit Mm(std::int64_t micrometres)
    {
        const std::uint64_t magnitude =
            micrometres < 0 ? 0 - static_cast<std::uint64_t>(micrometres) : static_cast<std::uint64_t>(micrometres);
        std::snprintf(text_, sizeof text_, "%s%llu.%03llu", micrometres < 0 ? "-" : "",
                      static_cast<unsigned long long>(magnitude / 1000),
                      static_cast<unsigned long long>(magnitude % 1000));
    }
    const char* Text() const { return text_; }

private:
    char text_[24];
};

const char* const Feeds[] = {"F600", "F1200", "F1500", "F250.5"};

// A circle of any kind with a radius in [lowest, highest] micrometres.
LatticeCircle RandomCircle(Random& random, std::int64_t lowest, std::int64_t highest)
{
    const std::size_t kind = random.Next() % LatticeCircle::Kinds();
    const std::int64_t base = LatticeCircle::BaseRadius(kind);
    const std::int64_t scale = random.Between((lowest + base - 1) / base, highest / base);
    return {kind, scale};
}

// The realistic job after its header. X and Y are followed so that every
// arc ends on its circle. Each draw is a statement of its own: the order in
// which a call's arguments are evaluated is not fixed.
class RealisticLines {
public:
    explicit RealisticLines(std::uint64_t seed) : random_(seed) {}

    // Line `index` without its line break; its length.
    int Write(std::uint64_t index, char* text, std::size_t size)
    {
        const unsigned kind = random_.Percent();
        if (kind < 50)
            return Linear(text, size);
        if (kind < 58)
            return LinearWithFeed(text, size);
        if (kind < 70)
            return Arc(text, size);
        if (kind < 78) {
            lastArc_ = false;
            return std::snprintf(text, size, "G0 Z%s", Mm(random_.Micro(1, 10)).Text());
        }
        if (kind < 84)
            return Rapid(text, size);
        if (kind < 88)
            return ModalMove(text, size);
        if (kind < 92)
            return std::snprintf(text, size, "(pass %llu)", static_cast<unsigned long long>(index));
        if (kind < 95)
            return std::snprintf(text, size, "; layer %llu", static_cast<unsigned long long>(index / 100));
        if (kind < 97)
            return std::snprintf(text, size, "%s", Feeds[random_.Next() % 4]);
        return 0;
    }

private:
    // Arc radii in micrometres: small enough for I and J of at most 10 mm.
    static constexpr std::int64_t SmallestRadius = 500;
    static constexpr std::int64_t LargestRadius = 10000;

    void NewPlace()
    {
        x_ = random_.Micro(0, 300);
        y_ = random_.Micro(0, 200);
    }

    int Linear(char* text, std::size_t size)
    {
        NewPlace();
        lastArc_ = false;
        return std::snprintf(text, size, "G1 X%s Y%s", Mm(x_).Text(), Mm(y_).Text());
    }

    int LinearWithFeed(char* text, std::size_t size)
    {
        NewPlace();
        const std::int64_t z = random_.Micro(-5, 0);
        const char* feed = Feeds[random_.Next() % 4];
        lastArc_ = false;
        return std::snprintf(text, size, "G1 X%s Y%s Z%s %s", Mm(x_).Text(), Mm(y_).Text(), Mm(z).Text(), feed);
    }

    int Rapid(char* text, std::size_t size)
    {
        NewPlace();
        lastArc_ = false;
        return std::snprintf(text, size, "G0 X%s Y%s", Mm(x_).Text(), Mm(y_).Text());
    }

    // A bare "X.. Y.." continues the last motion; after an arc it would
    // need I and J, so it gets G1 then.
    int ModalMove(char* text, std::size_t size)
    {
        const char* motion = lastArc_ ? "G1 " : "";
        NewPlace();
        lastArc_ = false;
        return std::snprintf(text, size, "%sX%s Y%s ; modal move", motion, Mm(x_).Text(), Mm(y_).Text());
    }

    // From here to another point of a circle through here.
    int Arc(char* text, std::size_t size)
    {
        const int code = random_.Percent() < 50 ? 2 : 3;
        const LatticeCircle circle = RandomCircle(random_, SmallestRadius, LargestRadius);
        const std::size_t start = random_.Next() % circle.Points();
        std::size_t end = start;
        while (end == start)
            end = random_.Next() % circle.Points();
        const CirclePoint from = circle.Point(start);
        const CirclePoint to = circle.Point(end);
        x_ += to.X - from.X;
        y_ += to.Y - from.Y;
        lastArc_ = true;
        return std::snprintf(text, size, "G%d X%s Y%s I%s J%s", code, Mm(x_).Text(), Mm(y_).Text(),
                             Mm(-from.X).Text(), Mm(-from.Y).Text());
    }

    Random random_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    bool lastArc_ = false;
};

// Helical bores and ramps: down from the top in a run of arcs about one
// centre, each on the circle and a little lower, then up and on.
class HelixLines {
public:
    HelixLines(std::ostream& out, std::uint64_t lines, std::uint64_t seed) : out_(out), left_(lines), random_(seed)
    {
    }
    bool Full() const { return left_ == 0; }

    // Exactly the lines asked for: later ones are dropped.
    void Line(const char* text)
    {
        if (left_ == 0)
            return;
        --left_;
        out_ << text << '\n';
    }

    void Bore()
    {
        const CirclePoint centre{random_.Micro(25, 275), random_.Micro(25, 175)};
        const LatticeCircle circle = RandomCircle(random_, SmallestRadius, LargestRadius);
        std::size_t at = random_.Next() % circle.Points();
        const bool clockwise = random_.Percent() < 50;
        const std::size_t step = TurnStep(circle);
        const std::int64_t down = random_.Between(50, 500);
        const std::int64_t arcs = random_.Between(4, 40);
        const bool flatTurn = random_.Percent() < 50;
        const char* feed = Feeds[random_.Next() % 4];
        const int code = clockwise ? 2 : 3;

        CirclePoint from = circle.Point(at);
        std::snprintf(text_, sizeof text_, "G0 X%s Y%s", Mm(centre.X + from.X).Text(), Mm(centre.Y + from.Y).Text());
        Line(text_);
        Line("G0 Z1.000");
        Line("G1 Z0.000 F300");
        std::int64_t z = 0;
        for (std::int64_t k = 0; k < arcs; ++k) {
            at = (clockwise ? at + circle.Points() - step : at + step) % circle.Points();
            const CirclePoint to = circle.Point(at);
            z -= down;
            ArcLine(code, centre, from, to, z, k == 0 ? feed : nullptr);
            from = to;
        }
        // A bore's bottom is cut flat by a full circle at the last depth.
        if (flatTurn)
            ArcLine(code, centre, from, from, std::nullopt, nullptr);
        Line("G0 Z5.000");
    }

private:
    // Helix radii in micrometres.
    static constexpr std::int64_t SmallestRadius = 1000;
    static constexpr std::int64_t LargestRadius = 20000;

    // From `from` to `to` on a circle about `centre`, both relative to it;
    // Z and F when given.
    void ArcLine(int code, const CirclePoint& centre, const CirclePoint& from, const CirclePoint& to,
                 std::optional<std::int64_t> z, const char* feed)
    {
        char rise[32] = "";
        if (z)
            std::snprintf(rise, sizeof rise, " Z%s", Mm(*z).Text());
        std::snprintf(text_, sizeof text_, "G%d X%s Y%s%s I%s J%s%s%s", code, Mm(centre.X + to.X).Text(),
                      Mm(centre.Y + to.Y).Text(), rise, Mm(-from.X).Text(), Mm(-from.Y).Text(), feed ? " " : "",
                      feed ? feed : "");
        Line(text_);
    }

    // How far round each arc of a run goes, in points of the circle; 0 is a
    // full turn, its end words equal to its start.
    std::size_t TurnStep(const LatticeCircle& circle)
    {
        const std::size_t points = circle.Points();
        const unsigned form = random_.Percent();
        if (form < 40)
            return points / 4;
        if (form < 60)
            return points / 2;
        if (form < 80)
            return 1 + random_.Next() % (points / 2);
        return 0;
    }

    std::ostream& out_;
    std::uint64_t left_;
    Random random_;
    char text_[160];
};

} // namespace

void WriteJob(std::ostream& out, std::uint64_t lines, std::uint64_t seed)
{
    const char* header[] = {"%", "(generated job)", "G17 G21 G40 G49 G80 G90", "G91.1 ; arc centres incremental",
                            "F1000", "G0 X0 Y0 Z5"};
    std::uint64_t written = 0;
    for (const char* line : header) {
        if (written++ < lines)
            out << line << '\n';
    }
    RealisticLines body(seed);
    char text[160];
    for (; written < lines; ++written) {
        const int n = body.Write(written, text, sizeof text);
        out.write(text, n);
        out << '\n';
    }
}

void WriteHelixJob(std::ostream& out, std::uint64_t lines, std::uint64_t seed)
{
    HelixLines job(out, lines, seed);
    for (const char* line : {"%", "(helix job)", "G17 G21 G40 G49 G80 G90", "G91.1 ; arc centres incremental",
                             "F1000", "G0 X0 Y0 Z5"})
        job.Line(line);
    while (!job.Full())
        job.Bore();
}
