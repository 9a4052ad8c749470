// The seven exports: plain functions that hand numbers to the one path window.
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

}  // namespace

extern "C" {

void clearpath()
{
    if (TfmChart* chart = ChartForCall("clearpath"))
        chart->ClearPath();
}

void putxyz(double x, double y, double z)
{
    TfmChart* chart = ChartForCall("putxyz");
    if (!chart)
        return;
    // A non-finite coordinate would wreck the automatic ranges and the drawing of the whole path.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        static bool reported = false;
        if (!std::exchange(reported, true))
            std::fprintf(stderr, "routeview: putxyz: point (%g, %g, %g) skipped: not a finite number "
                                 "(further such points are skipped silently)\n", x, y, z);
        return;
    }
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

}  // extern "C"
