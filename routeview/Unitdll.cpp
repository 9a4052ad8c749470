// The exports: plain functions that hand numbers to the one path window.
#include "routeview.h"

#include "ChartLifetime.h"
#include "UnitChart.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// Only the low byte of a boolean argument counts.
bool LowByte(std::uint32_t value)
{
    return (value & 0xFFu) != 0;
}

void ApplyRange(const char* exportName, TChartAxis axis, const TAxisRangeRequest& request)
{
    TfmChart* chart = ChartForCall(exportName);
    if (!chart)
        return;
    // The exports return nothing, so a refused step is told on stderr, once per call.
    if (auto refusal = chart->SetAxisRange(axis, request))
        std::fprintf(stderr, "routeview: %s: %s; the rest of the call was not applied\n", exportName,
                     refusal->c_str());
}

// A non-finite coordinate would wreck the automatic ranges and the drawing of the whole line: such a point is
// skipped, and told on stderr the first time for each export.
bool Finite(const char* exportName, bool& reported, double x, double y, double z)
{
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z))
        return true;
    if (!std::exchange(reported, true))
        std::fprintf(stderr, "routeview: %s: point (%g, %g, %g) skipped: not a finite number "
                             "(further such points are skipped silently)\n", exportName, x, y, z);
    return false;
}

}  // namespace

extern "C" {

void clearpath()
{
    if (TfmChart* chart = ChartForCall("clearpath"))
        chart->ClearPath();
}

void putxyz(double x, double y, double z)
{
    static bool reported = false;
    TfmChart* chart = ChartForCall("putxyz");
    if (chart && Finite("putxyz", reported, x, y, z))
        chart->AddMachinePoint(x, y, z);
}

void xrange(double max, double min, std::int32_t maxOffset, std::int32_t minOffset, std::uint32_t autoMax,
            std::uint32_t autoMin)
{
    ApplyRange("xrange", TChartAxis::Bottom, {max, min, maxOffset, minOffset, LowByte(autoMax), LowByte(autoMin)});
}

void yrange(double max, double min, std::int32_t maxOffset, std::int32_t minOffset, std::uint32_t autoMax,
            std::uint32_t autoMin)
{
    ApplyRange("yrange", TChartAxis::Depth, {max, min, maxOffset, minOffset, LowByte(autoMax), LowByte(autoMin)});
}

void zrange(double max, double min, std::int32_t maxOffset, std::int32_t minOffset, std::uint32_t autoMax,
            std::uint32_t autoMin)
{
    ApplyRange("zrange", TChartAxis::Left, {max, min, maxOffset, minOffset, LowByte(autoMax), LowByte(autoMin)});
}

void showpath()
{
    if (TfmChart* chart = ChartForCall("showpath"))
        chart->ShowPath();
}

void hidepath()
{
    if (TfmChart* chart = ChartForCall("hidepath"))
        chart->HidePath();
}

void clearplan()
{
    if (TfmChart* chart = ChartForCall("clearplan"))
        chart->ClearPlan();
}

void putplan(double x, double y, double z)
{
    static bool reported = false;
    TfmChart* chart = ChartForCall("putplan");
    if (chart && Finite("putplan", reported, x, y, z))
        chart->AddPlanPoint(x, y, z);
}

}  // extern "C"
