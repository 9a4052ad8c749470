// Every arc form: centre words (any left out), radius, full circles, and
// helices, judged by the positions the file meant and sent from the ones
// the device holds.
#include "uVX7Converter.h"

#include "CommandWords.h"
#include "DecimalText.h"
#include "HelixSegments.h"

#include <cmath>

namespace {

constexpr char AxisLetters[] = {'X', 'Y', 'Z'};
constexpr char CentreLetters[] = {'I', 'J', 'K'};
// Below half a step a chord's end cannot tell a closer curve apart.
constexpr double SmallestChordToleranceSteps = 0.5;

PlanePoint InPlane(const std::array<double, 3>& point, const PlaneAxes& axes)
{
    return {point[static_cast<std::size_t>(axes.First)], point[static_cast<std::size_t>(axes.Second)]};
}

} // namespace

ResultCode TGCodeConverter::AppendArc(std::uint32_t lineIndex)
{
    const PlaneAxes axes = PlaneAxesOf(Param.Plane);
    const int a = axes.First, b = axes.Second, n = axes.Normal;
    const bool endAbsolute = Param.DistanceMode == CodeNumber::G90;
    const bool centreAbsolute = Param.ArcCenterMode == CodeNumber::G90_1;
    const bool clockwise = Param.MotionMode == CodeNumber::G2;
    usedLetters_ |= (1u << ('X' - 'A')) | (1u << ('Y' - 'A')) | (1u << ('Z' - 'A'));

    // With end and centre both relative the arc is worked out about its own
    // start, so that no rounding brings in where the job began.
    const bool relative = !endAbsolute && !centreAbsolute;
    const Point origin = relative ? Point{steps_, exact_} : Point{};
    const Point start = relative ? Point{} : Point{steps_, exact_};
    // End words left out keep the axis where it is.
    Point end = start;
    for (int axis = 0; axis < 3; ++axis) {
        if (!Param.Given(AxisLetters[axis]))
            continue;
        std::int32_t field = 0;
        double exact = 0;
        if (!AxisField(AxisLetters[axis], endAbsolute ? axis : -1, field, exact))
            return ERR_BAD_NUMBER;
        end.Steps[axis] = endAbsolute ? field : start.Steps[axis] + field;
        end.Exact[axis] = endAbsolute ? exact : start.Exact[axis] + exact;
    }
    // With absolute words anywhere, where the arc starts decides its shape.
    if (endAbsolute || centreAbsolute) {
        UsePosition(a);
        UsePosition(b);
    }
    const double mmPerStep = MmPerStep();
    const double unitsPerStep = std::abs(Param.UnitsPerStep());
    const char* unit = Param.LengthUnit() != 0 ? " inch" : " mm";
    const auto units = [&](double steps) { return FixedText(steps * unitsPerStep, 4, '.'); };
    const bool radiusForm = !Param.Given(CentreLetters[a]) && !Param.Given(CentreLetters[b]) && Param.Given('R');
    const bool closed = end.Steps[a] == start.Steps[a] && end.Steps[b] == start.Steps[b];

    Point centre = start;
    if (radiusForm) {
        usedLetters_ |= 1u << ('R' - 'A');
        std::int32_t radiusSteps = 0;
        double radius = 0;
        if (!Param.TryUnitsToSteps(Param.Word('R'), radiusSteps, radius))
            return ERR_BAD_NUMBER;
        radius = std::abs(radius) * (Param.Word('R') < 0 ? -1 : 1);
        const RadiusArc arc = ArcFromRadius(InPlane(start.Exact, axes), InPlane(end.Exact, axes), radius, clockwise,
                                            ArcTolerance::RadiusShortfallMm / mmPerStep);
        if (closed || arc.Fault == RadiusArcFault::SameEnds)
            return Refuse(ERR_MISSING_PARAM, "R" + units(std::abs(radius)) +
                                                 ": an arc given by its radius cannot be a full circle; give its "
                                                 "centre with I, J or K");
        if (arc.Fault == RadiusArcFault::TooShort)
            return Refuse(ERR_BAD_NUMBER, "R" + units(std::abs(radius)) + " is shorter than half the chord " +
                                              units(arc.HalfChord) + unit + " (the chord is " +
                                              units(2 * arc.HalfChord) + unit + ")");
        centre.Exact[a] = arc.Centre.A;
        centre.Exact[b] = arc.Centre.B;
        centre.Steps[a] = static_cast<std::int64_t>(std::nearbyint(arc.Centre.A));
        centre.Steps[b] = static_cast<std::int64_t>(std::nearbyint(arc.Centre.B));
    } else {
        // Centre words left out are 0.
        for (const int axis : {a, b}) {
            const char letter = CentreLetters[axis];
            usedLetters_ |= 1u << (letter - 'A');
            std::int64_t field = centreAbsolute ? OffsetSteps(axis) : 0;
            double exact = static_cast<double>(field);
            if (Param.Given(letter)) {
                std::int32_t given = 0;
                if (!AxisField(letter, centreAbsolute ? axis : -1, given, exact))
                    return ERR_BAD_NUMBER;
                field = given;
            }
            centre.Steps[axis] = centreAbsolute ? field : start.Steps[axis] + field;
            centre.Exact[axis] = centreAbsolute ? exact : start.Exact[axis] + exact;
        }
        const double startRadius = Distance(InPlane(start.Exact, axes), InPlane(centre.Exact, axes));
        const double endRadius = Distance(InPlane(end.Exact, axes), InPlane(centre.Exact, axes));
        if (startRadius < SmallestChordToleranceSteps)
            return Refuse(ERR_MISSING_PARAM, "the arc's centre lies on its start point: give it with I, J or K");
        if (!closed && EndLiesOffCircle(startRadius, endRadius, mmPerStep))
            return Refuse(ERR_BAD_NUMBER, "the arc's end lies " + units(std::abs(endRadius - startRadius)) + unit +
                                              " off the circle of its start (radius " + units(startRadius) +
                                              " at the start, " + units(endRadius) + " at the end)");
    }
    // The device turns about the centre in steps: on the start it has no
    // circle to turn (a centre word of half a step rounds onto it).
    if (centre.Steps[a] == start.Steps[a] && centre.Steps[b] == start.Steps[b])
        return Refuse(ERR_MISSING_PARAM, "the arc's centre lies on its start point: its radius is under a step");
    const bool helix = Param.Given(AxisLetters[n]) && end.Steps[n] != start.Steps[n];
    if (Param.Given(AxisLetters[n]) && endAbsolute)
        UsePosition(n);
    const ResultCode result = helix ? AppendHelix(start, end, centre, lineIndex)
                                    : AppendDeviceArc(start, end, centre, closed, radiusForm, lineIndex);
    if (result != RESULT_SUCCESS)
        return result;
    for (const int axis : {a, b, n}) {
        if (axis == n && !helix)
            continue;
        const auto k = static_cast<std::size_t>(axis);
        SetPosition(axis, origin.Steps[k] + end.Steps[k], origin.Exact[k] + end.Exact[k],
                    endAbsolute && Param.Given(AxisLetters[axis]));
    }
    return RESULT_SUCCESS;
}

// One device arc, or a full circle as two halves; the axis out of the plane
// stays (the device turns in the plane only).
ResultCode TGCodeConverter::AppendDeviceArc(const Point& from, const Point& end, const Point& centre, bool fullCircle,
                                            bool centreIncremental, std::uint32_t lineIndex)
{
    const PlaneAxes axes = PlaneAxesOf(Param.Plane);
    const int a = axes.First, b = axes.Second;
    const bool endAbsolute = Param.DistanceMode == CodeNumber::G90;
    const bool centreAbsolute = Param.ArcCenterMode == CodeNumber::G90_1 && !centreIncremental;
    const StepTriple& start = from.Steps;
    struct Half {
        StepTriple From, To;
    };
    Half halves[2] = {{start, end.Steps}, {}};
    std::size_t count = 1;
    if (fullCircle) {
        StepTriple opposite = start;
        opposite[a] = 2 * centre.Steps[a] - start[a];
        opposite[b] = 2 * centre.Steps[b] - start[b];
        halves[0] = {start, opposite};
        halves[1] = {opposite, start};
        count = 2;
    }
    if (Output.Count() + count > MaxLinesPerBlock)
        return ERR_BAD_NUMBER;
    // All numbers first: a line that does not fit leaves no half behind.
    std::int64_t fields[2][4] = {};
    for (std::size_t k = 0; k < count; ++k) {
        const Half& half = halves[k];
        fields[k][0] = endAbsolute ? half.To[a] : half.To[a] - half.From[a];
        fields[k][1] = endAbsolute ? half.To[b] : half.To[b] - half.From[b];
        fields[k][2] = centreAbsolute ? centre.Steps[a] : centre.Steps[a] - half.From[a];
        fields[k][3] = centreAbsolute ? centre.Steps[b] : centre.Steps[b] - half.From[b];
        for (const std::int64_t field : fields[k])
            if (!FitsInt32(field))
                return ERR_BAD_NUMBER;
    }
    UseSpeed(DeviceSpeed::Feed, lineIndex);
    for (std::size_t k = 0; k < count; ++k) {
        BeforeMove(lineIndex);
        Output.Begin(lineIndex);
        Output.Put(CircularWord(Param.MotionMode == CodeNumber::G2, !endAbsolute, !centreAbsolute));
        Output.Put(":N");
        Output.PutUnsigned(lineIndex);
        Output.Put(AxisLetters[a]);
        Output.PutSigned(fields[k][0]);
        Output.Put(AxisLetters[b]);
        Output.PutSigned(fields[k][1]);
        Output.Put('I');
        Output.PutSigned(fields[k][2]);
        Output.Put('J');
        Output.PutSigned(fields[k][3]);
        Output.End();
    }
    return RESULT_SUCCESS;
}

// Straight moves along the helix, absolute under G90 and relative under
// G91, so that a G91 helix does not depend on where it starts.
ResultCode TGCodeConverter::AppendHelix(const Point& from, const Point& end, const Point& centre,
                                        std::uint32_t lineIndex)
{
    const PlaneAxes axes = PlaneAxesOf(Param.Plane);
    const bool endAbsolute = Param.DistanceMode == CodeNumber::G90;
    if (endAbsolute)
        UsePosition(axes.Normal);
    const HelixArc arc{from.Steps, end.Steps, axes,
                       {static_cast<double>(centre.Steps[axes.First]), static_cast<double>(centre.Steps[axes.Second])},
                       Param.MotionMode == CodeNumber::G2};
    const double tolerance = std::max(Param.ArcToleranceMm() / MmPerStep(), SmallestChordToleranceSteps);
    const std::size_t room = MaxLinesPerBlock - std::min(MaxLinesPerBlock, Output.Count() + 4);
    const HelixChords chords = HelixChordsOf(arc, tolerance, static_cast<std::uint32_t>(room));
    if (chords.Count == 0)
        return Refuse(ERR_BAD_NUMBER, "the helix needs more than " + std::to_string(room) +
                                          " straight moves to stay within ArcTolerance");
    UseSpeed(DeviceSpeed::Feed, lineIndex);
    StepTriple previous = from.Steps;
    ResultCode result = RESULT_SUCCESS;
    ForEachHelixChordEnd(arc, chords, [&](const StepTriple& point) {
        if (result != RESULT_SUCCESS)
            return;
        if (endAbsolute) {
            result = AppendAbsoluteMove(point, 7, lineIndex);
        } else {
            StepTriple by{};
            for (int axis = 0; axis < 3; ++axis)
                by[axis] = point[axis] - previous[axis];
            result = AppendRelativeMove(by, lineIndex);
        }
        previous = point;
    });
    return result;
}
