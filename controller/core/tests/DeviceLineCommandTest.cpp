// Converter lines read back into the FIFO commands the device queues for them.
#include "DeviceLineCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase {
    const char* Line;
    std::optional<FifoItem> Expected;
};

LinearMoveItem Linear(std::int32_t line, bool relative, AxisFields axes)
{
    return LinearMoveItem{line, relative, axes};
}

ArcMoveItem Arc(std::int32_t line, bool clockwise, bool endRelative, bool centreRelative, int a, int b,
                std::int32_t endA, std::int32_t endB, std::int32_t i, std::int32_t j)
{
    return ArcMoveItem{line, clockwise, endRelative, centreRelative, a, b, endA, endB, i, j};
}

const LineCase Cases[] = {
    {"s5:10000", SpeedItem{SpeedSetting::Vmax, 10000}},
    {"s6:4000", SpeedItem{SpeedSetting::Vmin, 4000}},
    {"s7:12000", SpeedItem{SpeedSetting::Accel, 12000}},
    {"s8:1", SpeedItem{SpeedSetting::Decel, 1}},
    {"s40:500000", DelayItem{500000}},
    {"s51:N7X10000Y-2500", Linear(7, false, {10000, -2500, std::nullopt, std::nullopt})},
    {"s50:N4294967Z-5", Linear(4294967, true, {std::nullopt, std::nullopt, -5, std::nullopt})},
    {"s52:N3X10000Y0I5000J0", Arc(3, true, false, true, 0, 1, 10000, 0, 5000, 0)},
    {"s53:N0X1000Z2000I3000J4000", Arc(0, false, false, true, 0, 2, 1000, 2000, 3000, 4000)},
    {"s54:N0X11000Y2000I6000J2000", Arc(0, true, false, false, 0, 1, 11000, 2000, 6000, 2000)},
    {"s59:N9Y-1Z2I3J-4", Arc(9, false, true, false, 1, 2, -1, 2, 3, -4)},
    {"(stop: M6 T2)", std::nullopt},
    {"s51:N1X2147483648", std::nullopt},
    {"s51:N1X1X2", std::nullopt},
    {"s51:N1Q2", std::nullopt},
    {"s52:N1X1I1J1", std::nullopt},
    {"s52:N1X1Y1Z1I1J1", std::nullopt},
    {"s5:-1", std::nullopt},
    {"s5:", std::nullopt},
    {"s9:1", std::nullopt},
    {"", std::nullopt},
};

class LineTable : public testing::TestWithParam<LineCase> {};

TEST_P(LineTable, ReadsAsTheDeviceQueuesIt)
{
    const LineCase& c = GetParam();
    const std::optional<FifoItem> item = FifoItemOfLine(c.Line);
    ASSERT_EQ(item.has_value(), c.Expected.has_value());
    if (!item)
        return;
    ASSERT_EQ(item->index(), c.Expected->index());
    if (const auto* speed = std::get_if<SpeedItem>(&*item)) {
        EXPECT_EQ(speed->Which, std::get<SpeedItem>(*c.Expected).Which);
        EXPECT_EQ(speed->Value, std::get<SpeedItem>(*c.Expected).Value);
    } else if (const auto* delay = std::get_if<DelayItem>(&*item)) {
        EXPECT_EQ(delay->Microseconds, std::get<DelayItem>(*c.Expected).Microseconds);
    } else if (const auto* move = std::get_if<LinearMoveItem>(&*item)) {
        const auto& expected = std::get<LinearMoveItem>(*c.Expected);
        EXPECT_EQ(move->Line, expected.Line);
        EXPECT_EQ(move->Relative, expected.Relative);
        EXPECT_EQ(move->Axes, expected.Axes);
    } else {
        const auto& arc = std::get<ArcMoveItem>(*item);
        const auto& expected = std::get<ArcMoveItem>(*c.Expected);
        EXPECT_EQ(arc.Line, expected.Line);
        EXPECT_EQ(std::tie(arc.Clockwise, arc.EndRelative, arc.CentreRelative),
                  std::tie(expected.Clockwise, expected.EndRelative, expected.CentreRelative));
        EXPECT_EQ(std::tie(arc.AxisA, arc.AxisB, arc.EndA, arc.EndB, arc.I, arc.J),
                  std::tie(expected.AxisA, expected.AxisB, expected.EndA, expected.EndB, expected.I, expected.J));
    }
}

INSTANTIATE_TEST_SUITE_P(ConverterLines, LineTable, testing::ValuesIn(Cases));

} // namespace
