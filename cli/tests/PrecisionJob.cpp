// vx7_precision_job [LINES]: writes a G-code job for comparing the
// translations of two builds byte for byte (x86-64 against arm64). Its
// numbers sit on and next to the rounding ties of 0.001 mm per step, in
// millimetre and inch sections, absolute and incremental: linear moves,
// arcs, dwells with many decimals and decimal feeds. Only integers are
// computed, so the file is the same wherever it is generated.
#include "XorShift.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint64_t DefaultLines = 120000;

class Random {
public:
    std::uint64_t Next() { return source_.Next(); }
    // Uniform enough in [low, high].
    std::int64_t Between(std::int64_t low, std::int64_t high)
    {
        return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Percent(int chance) { return Between(0, 99) < chance; }

private:
    XorShift source_{0x5eed1234abcdULL};
};

// value / 10^decimals, trailing zeros dropped down to `keep` decimals.
std::string Fixed(std::int64_t value, int decimals, int keep)
{
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    while (static_cast<int>(fraction.size()) > keep && fraction.back() == '0')
        fraction.pop_back();
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

// Writes exactly the requested number of lines; later ones are dropped.
class Job {
public:
    explicit Job(std::uint64_t lines) : left_(lines) {}
    bool Full() const { return left_ == 0; }
    void Line(const std::string& text)
    {
        if (left_ == 0)
            return;
        --left_;
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
    }

private:
    std::uint64_t left_;
};

// Lengths are counted in 1e-5 of the section's unit and written with five
// decimals (four when the fifth is 0). Every draw is a statement of its
// own: the order of operands is not fixed, the order of the draws must be.
class Section {
public:
    Section(Job& job, Random& random, bool inch, bool absolute)
        : job_(job), random_(random), inch_(inch), absolute_(absolute)
    {
    }

    void Write(int lines)
    {
        job_.Line(std::string(inch_ ? "G20" : "G21") + (absolute_ ? " G90" : " G91") + " (section)");
        Rapid();
        for (int i = 0; i < lines && !job_.Full(); ++i)
            WriteOne();
    }

private:
    static std::string Length(std::int64_t units) { return Fixed(units, 5, 4); }

    // A tie between two steps, or a hundred-thousandth or two beside one, or
    // now and then a whole number of steps. 0.001 mm steps tie at odd
    // multiples of 0.0005 mm; in inches (25400 steps each) at odd multiples
    // of 0.0025.
    std::int64_t NearTie(std::int64_t halfSpan)
    {
        const std::int64_t tieSpacing = inch_ ? 500 : 100;
        const std::int64_t half = tieSpacing / 2;
        const std::int64_t tie = random_.Between(-halfSpan, halfSpan) * tieSpacing + half;
        const std::int64_t nudges[] = {0, 0, 0, 0, 1, -1, 2, -2, half, -half};
        return tie + nudges[random_.Between(0, 9)];
    }

    std::int64_t Coordinate() { return NearTie(inch_ ? 2000 : 150000); }
    std::int64_t Offset() { return NearTie(inch_ ? 120 : 15000); }

    void WriteOne()
    {
        const std::int64_t kind = random_.Between(0, 99);
        if (kind < 40)
            Linear();
        else if (kind < 52)
            CentreArc();
        else if (kind < 60)
            RadiusArc();
        else if (kind < 70)
            Dwell();
        else if (kind < 80)
            job_.Line(Feed());
        else if (kind < 86)
            job_.Line("G0 Z" + Length(Coordinate()));
        else if (kind < 90)
            Rapid();
        else
            MoveWithFeed();
    }

    // An axis word: absolute, a new place, kept for the arcs; incremental,
    // a shorter step (arcs need no place then).
    std::int64_t Move(std::int64_t& axis)
    {
        if (!absolute_)
            return Offset();
        axis = Coordinate();
        return axis;
    }

    void Rapid()
    {
        const std::int64_t x = Move(x_);
        const std::int64_t y = Move(y_);
        job_.Line("G0 X" + Length(x) + " Y" + Length(y));
    }

    void MoveWithFeed()
    {
        const std::int64_t x = Move(x_);
        const std::int64_t y = Move(y_);
        const std::int64_t z = Coordinate();
        job_.Line("G1 X" + Length(x) + " Y" + Length(y) + " Z" + Length(z) + " " + Feed());
    }

    void Linear()
    {
        std::string line = "G1 X" + Length(Move(x_));
        if (random_.Percent(70))
            line += " Y" + Length(Move(y_));
        if (random_.Percent(15))
            line += ' ' + Feed(); // a char: " " + temporary is a false -Wrestrict in g++ 12 -O3
        job_.Line(line);
    }

    // A half or quarter circle about a centre given relative to the start,
    // so the end lies on it exactly.
    void Arc(std::int64_t i, std::int64_t j, const std::string& radius)
    {
        const bool half = random_.Percent(50);
        const std::int64_t dx = half ? 2 * i : i + j;
        const std::int64_t dy = half ? 2 * j : j - i;
        x_ += dx;
        y_ += dy;
        std::string line = random_.Percent(50) ? "G2" : "G3";
        line += " X" + Length(absolute_ ? x_ : dx) + " Y" + Length(absolute_ ? y_ : dy);
        line += " I" + Length(i) + " J" + Length(j) + radius;
        job_.Line(line);
    }

    void CentreArc()
    {
        const std::int64_t i = Offset();
        const std::int64_t j = Offset();
        Arc(i, j, "");
    }

    // R beside I and J (the converter takes the centre), a Pythagorean
    // triple so that R is the exact radius; its unit is a tie or near one.
    void RadiusArc()
    {
        static constexpr std::int64_t Triples[][3] = {{3, 4, 5}, {5, 12, 13}, {8, 15, 17}, {7, 24, 25}};
        const auto& t = Triples[random_.Between(0, 3)];
        const std::int64_t unit = NearTie(inch_ ? 20 : 1500);
        const std::int64_t i = random_.Percent(50) ? t[0] * unit : -t[0] * unit;
        const std::int64_t j = random_.Percent(50) ? t[1] * unit : -t[1] * unit;
        Arc(i, j, " R" + Length(t[2] * (unit < 0 ? -unit : unit)));
    }

    // Seconds with up to eight decimals, on or beside half a microsecond
    // (P0.0000025 is 2.5 microseconds).
    void Dwell()
    {
        const std::int64_t micro = random_.Percent(60) ? random_.Between(0, 40) : random_.Between(0, 3000000);
        const std::int64_t nudge = random_.Percent(70) ? 0 : random_.Between(-2, 2);
        job_.Line("G4 P" + Fixed(micro * 100 + 50 + nudge, 8, 1));
    }

    // Millimetre feeds tie at 0.06 * (k + 0.5) mm/min (half a step per
    // second); inch feeds get four decimals.
    std::string Feed()
    {
        if (inch_)
            return 'F' + Fixed(random_.Between(100, 1200000), 4, 1);
        const std::int64_t nudge = random_.Percent(70) ? 0 : random_.Between(-1, 1);
        return 'F' + Fixed(6 * random_.Between(1, 50000) + 3 + nudge, 2, 2);
    }

    Job& job_;
    Random& random_;
    bool inch_;
    bool absolute_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

bool ParseLines(const char* text, std::uint64_t& lines)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || value == 0 || value > 100000000)
        return false;
    lines = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t lines = DefaultLines;
    if (argc > 2 || (argc == 2 && !ParseLines(argv[1], lines))) {
        std::fprintf(stderr, "usage: vx7_precision_job [LINES]  (1 to 100000000, default %llu)\n",
                     static_cast<unsigned long long>(DefaultLines));
        return 2;
    }
    Job job(lines);
    Random random;
    // Arc centres relative to the start, the plane of X and Y.
    job.Line("G17 G91.1 (precision job)");
    for (std::uint64_t section = 0; !job.Full(); ++section) {
        Section(job, random, section % 2 == 1, section % 4 < 2).Write(static_cast<int>(random.Between(300, 2000)));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
