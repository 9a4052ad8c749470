// vx7_precision_job [LINES]: writes a G-code job for comparing the
// translations of two builds byte for byte (x86-64 against arm64). Its
// numbers sit on and next to the rounding ties of 0.001 mm per step, in
// millimetre and inch sections, absolute and incremental: linear moves,
// arcs by centre and by radius, full circles, helices, drilling cycles,
// dwells with many decimals and decimal feeds. Only integers are computed,
// so the file is the same wherever it is generated; the tool is followed
// from line to line, so that every arc ends on its circle.
#include "XorShift.h"

#include <algorithm>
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

    // 0.001 mm steps tie at odd multiples of 0.0005 mm; in inches (25400
    // steps each) at odd multiples of 0.0025.
    std::int64_t TieSpacing() const { return inch_ ? 500 : 100; }

    // Most often nothing, else a hundred-thousandth or two, or half a tie
    // spacing, which gives a whole number of steps.
    std::int64_t Nudge()
    {
        const std::int64_t half = TieSpacing() / 2;
        const std::int64_t nudges[] = {0, 0, 0, 0, 1, -1, 2, -2, half, -half};
        return nudges[random_.Between(0, 9)];
    }

    // A tie between two steps, or a hundred-thousandth or two beside one, or
    // now and then a whole number of steps.
    std::int64_t NearTie(std::int64_t halfSpan)
    {
        const std::int64_t tie = random_.Between(-halfSpan, halfSpan) * TieSpacing() + TieSpacing() / 2;
        return tie + Nudge();
    }

    // A tie a whole number of spacings (at least one) above the first, or
    // beside it: never under one spacing, so a depth or a peck is never 0.
    std::int64_t PositiveNearTie(std::int64_t spacings)
    {
        const std::int64_t tie = spacings * TieSpacing() + TieSpacing() / 2;
        return tie + Nudge();
    }

    std::int64_t Coordinate() { return NearTie(inch_ ? 2000 : 150000); }
    std::int64_t Offset() { return NearTie(OffsetSpan()); }
    std::int64_t OffsetSpan() const { return inch_ ? 120 : 15000; }

    void WriteOne()
    {
        const std::int64_t kind = random_.Between(0, 99);
        if (kind < 40)
            Linear();
        else if (kind < 50)
            CentreArc();
        else if (kind < 56)
            RadiusArc();
        else if (kind < 59)
            RadiusOnlyArc();
        else if (kind < 60)
            FullCircle();
        else if (kind < 61)
            Helix();
        else if (kind < 70)
            job_.Line("G4 P" + DwellSeconds());
        else if (kind < 80)
            job_.Line(Feed());
        else if (kind < 86)
            job_.Line("G0 Z" + Length(Coordinate()));
        else if (kind < 90)
            Rapid();
        else if (kind < 99)
            MoveWithFeed();
        else
            DrillBlock();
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

    // X and Y of an arc's end (dx, dy) from its start, which the section
    // follows.
    std::string EndWords(std::int64_t dx, std::int64_t dy)
    {
        x_ += dx;
        y_ += dy;
        return " X" + Length(absolute_ ? x_ : dx) + " Y" + Length(absolute_ ? y_ : dy);
    }

    static std::string CentreWords(std::int64_t i, std::int64_t j) { return " I" + Length(i) + " J" + Length(j); }

    // A centre on the start, or less than a spacing from it, describes no
    // arc: it moves out to the tie at one and a half spacings.
    void AwayFromStart(std::int64_t& i, std::int64_t& j) const
    {
        if (i * i + j * j < TieSpacing() * TieSpacing())
            i = (i < 0 ? -3 : 3) * TieSpacing() / 2;
    }

    // A half or quarter circle about the centre (i, j) from the start, so
    // the end lies on it exactly; `words` follow the end's.
    void Arc(std::int64_t i, std::int64_t j, const std::string& words)
    {
        const bool half = random_.Percent(50);
        const std::int64_t dx = half ? 2 * i : i + j;
        const std::int64_t dy = half ? 2 * j : j - i;
        const std::string code = random_.Percent(50) ? "G2" : "G3";
        job_.Line(code + EndWords(dx, dy) + words);
    }

    // A whole turn: the end words equal to the start, or left out.
    void FullTurn(std::int64_t i, std::int64_t j, const std::string& rise)
    {
        const std::string code = random_.Percent(50) ? "G2" : "G3";
        const std::string end = random_.Percent(50) ? EndWords(0, 0) : std::string();
        job_.Line(code + end + rise + CentreWords(i, j));
    }

    struct Centre {
        std::int64_t I = 0;
        std::int64_t J = 0;
    };

    Centre CentreOffset(std::int64_t halfSpan)
    {
        Centre centre;
        centre.I = NearTie(halfSpan);
        centre.J = NearTie(halfSpan);
        AwayFromStart(centre.I, centre.J);
        return centre;
    }

    Centre CentreOffset() { return CentreOffset(OffsetSpan()); }

    void CentreArc()
    {
        const Centre centre = CentreOffset();
        Arc(centre.I, centre.J, CentreWords(centre.I, centre.J));
    }

    void FullCircle()
    {
        const Centre centre = CentreOffset();
        FullTurn(centre.I, centre.J, "");
    }

    // An arc whose Z moves as it turns, now and then a whole turn. Its
    // radius stays within a few millimetres: the straight moves that make
    // it up grow with the radius.
    void Helix()
    {
        const Centre centre = CentreOffset(inch_ ? 12 : 1500);
        const std::string rise = " Z" + Length(absolute_ ? Coordinate() : Offset());
        if (random_.Percent(25))
            FullTurn(centre.I, centre.J, rise);
        else
            Arc(centre.I, centre.J, rise + CentreWords(centre.I, centre.J));
    }

    // A centre offset from a Pythagorean triple, so that the radius R is
    // exact; its unit is a tie or near one, and never 0 (no circle).
    struct TripleCentre {
        std::int64_t I = 0;
        std::int64_t J = 0;
        std::int64_t R = 0;
    };

    TripleCentre TripleOffset()
    {
        static constexpr std::int64_t Triples[][3] = {{3, 4, 5}, {5, 12, 13}, {8, 15, 17}, {7, 24, 25}};
        const auto& t = Triples[random_.Between(0, 3)];
        std::int64_t unit = NearTie(inch_ ? 20 : 1500);
        if (unit == 0)
            unit = 3 * TieSpacing() / 2;
        TripleCentre centre;
        centre.I = random_.Percent(50) ? t[0] * unit : -t[0] * unit;
        centre.J = random_.Percent(50) ? t[1] * unit : -t[1] * unit;
        centre.R = t[2] * (unit < 0 ? -unit : unit);
        return centre;
    }

    // R beside I and J (the converter takes the centre).
    void RadiusArc()
    {
        const TripleCentre centre = TripleOffset();
        Arc(centre.I, centre.J, CentreWords(centre.I, centre.J) + " R" + Length(centre.R));
    }

    // R alone: the converter finds the centre, the long way round for a
    // negative R.
    void RadiusOnlyArc()
    {
        const TripleCentre centre = TripleOffset();
        const bool longWay = random_.Percent(30);
        Arc(centre.I, centre.J, " R" + Length(longWay ? -centre.R : centre.R));
    }

    // A hole's place: both words, now and then one.
    std::string HoleWords()
    {
        const std::int64_t which = random_.Between(0, 9);
        std::string words;
        if (which != 1)
            words += " X" + Length(Move(x_));
        if (which != 0)
            words += " Y" + Length(Move(y_));
        return words;
    }

    // A drilling cycle over a few holes, then G80. Absolute sections give Z
    // and R, R a whole number of spacings above Z so that both sit on ties;
    // incremental ones R from the initial level and Z from R, and repeat a
    // hole with L, a step further each time.
    void DrillBlock()
    {
        struct CycleForm {
            const char* Code;
            bool Pecks;
            bool Dwells;
        };
        static constexpr CycleForm Forms[] = {{"G81", false, false}, {"G82", false, true}, {"G83", true, false},
                                              {"G73", true, false},  {"G85", false, false}, {"G89", false, true}};
        const CycleForm& form = Forms[random_.Between(0, 5)];
        const std::int64_t spacings = random_.Between(1, inch_ ? 80 : 10000);
        std::string line = random_.Percent(50) ? "G98 " : "G99 ";
        line += form.Code + HoleWords();
        if (absolute_) {
            const std::int64_t bottom = NearTie(inch_ ? 200 : 5000);
            line += " Z" + Length(bottom) + " R" + Length(bottom + spacings * TieSpacing());
        } else {
            const std::int64_t r = NearTie(inch_ ? 40 : 1000);
            line += " R" + Length(r) + " Z" + Length(-PositiveNearTie(spacings));
        }
        // A peck of at least a sixth of the depth: a handful a hole.
        if (form.Pecks)
            line += " Q" + Length(PositiveNearTie(random_.Between(std::max<std::int64_t>(1, spacings / 6), spacings)));
        if (form.Dwells)
            line += " P" + DwellSeconds();
        if (!absolute_ && random_.Percent(70))
            line += " L" + std::to_string(random_.Between(2, 4));
        if (random_.Percent(50))
            line += ' ' + Feed();
        job_.Line(line);
        for (std::int64_t holes = random_.Between(1, 3); holes > 0; --holes)
            job_.Line(HoleWords().substr(1));
        job_.Line("G80");
    }

    // Seconds with up to eight decimals, on or beside half a microsecond
    // (P0.0000025 is 2.5 microseconds).
    std::string DwellSeconds()
    {
        const std::int64_t micro = random_.Percent(60) ? random_.Between(0, 40) : random_.Between(0, 3000000);
        const std::int64_t nudge = random_.Percent(70) ? 0 : random_.Between(-2, 2);
        return Fixed(micro * 100 + 50 + nudge, 8, 1);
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
