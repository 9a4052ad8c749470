// One chart axis's range: automatic or fixed ends, offsets beyond the extremes, and the rule max >= min.
#include "AxisRange.h"

#include <cmath>
#include <sstream>

namespace {

std::string Refusal(const char* what, double value, const char* rule, std::optional<double> limit = {})
{
    std::ostringstream text;
    text << what << ' ' << value << ' ' << rule;
    if (limit)
        text << ' ' << *limit;
    return text.str();
}

}  // namespace

TAxisRange::TAxisRange(std::int32_t maximumOffset, std::int32_t minimumOffset)
    : maximumOffset_(maximumOffset), minimumOffset_(minimumOffset)
{
}

TAxisSpan TAxisRange::Effective(std::optional<TAxisSpan> data) const
{
    return {automaticMinimum_ && data ? data->Min : minimum_, automaticMaximum_ && data ? data->Max : maximum_};
}

std::optional<std::string> TAxisRange::Apply(const TAxisRangeRequest& request, std::optional<TAxisSpan> data)
{
    // An end that stops being automatic keeps the value it showed last, as the chart's stored ends do;
    // the rule below then compares against what the user saw.
    const TAxisSpan shown = Effective(data);
    if (automaticMaximum_ && !request.AutomaticMaximum)
        maximum_ = shown.Max;
    automaticMaximum_ = request.AutomaticMaximum;
    if (automaticMinimum_ && !request.AutomaticMinimum)
        minimum_ = shown.Min;
    automaticMinimum_ = request.AutomaticMinimum;

    const double currentMinimum = Effective(data).Min;
    if (!std::isfinite(request.Maximum))
        return Refusal("maximum", request.Maximum, "is not a finite number");
    if (request.Maximum < currentMinimum)
        return Refusal("maximum", request.Maximum, "is below the axis minimum", currentMinimum);
    maximum_ = request.Maximum;

    if (!std::isfinite(request.Minimum))
        return Refusal("minimum", request.Minimum, "is not a finite number");
    if (request.Minimum > maximum_)
        return Refusal("minimum", request.Minimum, "is above the new maximum", maximum_);
    minimum_ = request.Minimum;

    maximumOffset_ = request.MaximumOffset;
    minimumOffset_ = request.MinimumOffset;
    return std::nullopt;
}

void TAxisRange::SetAutomatic()
{
    automaticMaximum_ = true;
    automaticMinimum_ = true;
}
