// One chart axis's range: automatic or fixed ends, offsets beyond the extremes, and the rule max >= min.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TAxisSpan {
    double Min;
    double Max;
};

// The arguments of one range export, already decoded.
struct TAxisRangeRequest {
    double Maximum;
    double Minimum;
    std::int32_t MaximumOffset;
    std::int32_t MinimumOffset;
    bool AutomaticMaximum;
    bool AutomaticMinimum;
};

class TAxisRange {
public:
    TAxisRange(std::int32_t maximumOffset, std::int32_t minimumOffset);

    // Applies automatic max, automatic min, max, min, max offset, min offset in that order. A maximum below
    // the current minimum, or a minimum above the new maximum, is refused: the steps before it stay, the
    // rest are skipped, and the reason comes back. `data` is the extent of the points on this axis, if any.
    std::optional<std::string> Apply(const TAxisRangeRequest& request, std::optional<TAxisSpan> data);

    // The ends in force: an automatic end follows the points, a fixed one keeps its value.
    TAxisSpan Effective(std::optional<TAxisSpan> data) const;

    double Maximum() const { return maximum_; }
    double Minimum() const { return minimum_; }
    std::int32_t MaximumOffset() const { return maximumOffset_; }
    std::int32_t MinimumOffset() const { return minimumOffset_; }
    bool AutomaticMaximum() const { return automaticMaximum_; }
    bool AutomaticMinimum() const { return automaticMinimum_; }
    void SetAutomatic();

private:
    double maximum_ = 0;
    double minimum_ = 0;
    std::int32_t maximumOffset_;
    std::int32_t minimumOffset_;
    bool automaticMaximum_ = true;
    bool automaticMinimum_ = true;
};
