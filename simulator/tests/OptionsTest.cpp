// Command-line options of vx7sim and the fault schedule they set.
#include "FaultInjector.h"
#include "SimOptionsParser.h"

#include <gtest/gtest.h>

namespace {
TEST(OptionsTest, EveryOptionLandsInItsField)
{
    ParsedOptions parsed = ParseSimOptions({"--link", "/tmp/x", "--fifo", "8", "--time-scale", "250.5", "--baud",
                                            "9600", "--limit-x", "-100:500", "--limit-u", "0:1", "--drop-every", "3",
                                            "--garble-every", "4", "--late-ms", "150", "--late-every", "2",
                                            "--silent-after", "9", "--error-at-line", "12", "--close-after", "20",
                                            "--log", "/tmp/log"});
    ASSERT_EQ(parsed.Error, "");
    const SimOptions& o = parsed.Options;
    EXPECT_EQ(o.LinkPath, "/tmp/x");
    EXPECT_EQ(o.FifoDepth, 8u);
    EXPECT_DOUBLE_EQ(o.TimeScale, 250.5);
    EXPECT_EQ(o.Baud, 9600u);
    ASSERT_TRUE(o.Limits[0]);
    EXPECT_EQ(o.Limits[0]->Min, -100);
    EXPECT_EQ(o.Limits[0]->Max, 500);
    EXPECT_FALSE(o.Limits[1]);
    ASSERT_TRUE(o.Limits[3]);
    EXPECT_EQ(o.Faults.DropEvery, 3u);
    EXPECT_EQ(o.Faults.GarbleEvery, 4u);
    EXPECT_EQ(o.Faults.LateMs, 150u);
    EXPECT_EQ(o.Faults.LateEvery, 2u);
    EXPECT_EQ(o.Faults.SilentAfter, 9u);
    EXPECT_EQ(o.ErrorAtLine, 12);
    EXPECT_EQ(o.Faults.CloseAfter, 20u);
    EXPECT_EQ(o.LogPath, "/tmp/log");
}

TEST(OptionsTest, BadArgumentsAreRefusedWithTheirName)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--fifo", "0"},          {"--fifo", "x"},          {"--time-scale", "0"},  {"--time-scale", "-2"},
        {"--baud", "9600baud"},   {"--limit-x", "500:-100"}, {"--limit-y", "5"},    {"--limit-z", "1:x"},
        {"--drop-every", "0"},    {"--late-ms", "-1"},      {"--error-at-line", "-3"}, {"--link"},
        {"--close-after", " 2"},  {"--frobnicate", "1"},
        {"--switches-stop", "maybe"}, {"--switches-stop", ""},  {"--plate", "Z:-300"},   {"--plate", "Q:5:LZ"},
        {"--plate", "Z:5:LQ"},    {"--plate", "Z:5:XZ"},    {"--plate", "Z:5:L"},   {"--plate", "Z::LZ"},
        {"--plate", "ZZ:5:LZ"},   {"--plate", "Z:5:LZ:"},   {"--plate", "Z:2147483648:LZ"},
        {"--plate", "Z:-2147483649:LZ"},
    };
    for (const auto& args : cases) {
        ParsedOptions parsed = ParseSimOptions(args);
        EXPECT_NE(parsed.Error.find(args[0]), std::string::npos) << args[0] << ": " << parsed.Error;
    }
}

TEST(OptionsTest, SwitchesStopUnlessToldNo)
{
    EXPECT_TRUE(ParseSimOptions({}).Options.SwitchesStop);
    EXPECT_TRUE(ParseSimOptions({"--switches-stop", "yes"}).Options.SwitchesStop);
    ParsedOptions goingOn = ParseSimOptions({"--switches-stop", "no"});
    EXPECT_EQ(goingOn.Error, "");
    EXPECT_FALSE(goingOn.Options.SwitchesStop);
}

TEST(OptionsTest, EveryPlateIsKeptInOrder)
{
    ParsedOptions parsed = ParseSimOptions({"--plate", "Z:-300:LZ", "--plate", "x:2147483647:rU", "--plate",
                                            "U:-2147483648:Ly"});
    ASSERT_EQ(parsed.Error, "");
    const std::vector<TouchPlate>& plates = parsed.Options.Plates;
    ASSERT_EQ(plates.size(), 3u);
    const TouchPlate expected[] = {{2, -300, {2, false}}, {0, 2147483647, {3, true}}, {3, -2147483647 - 1, {1, false}}};
    for (std::size_t i = 0; i < plates.size(); ++i) {
        EXPECT_EQ(plates[i].Axis, expected[i].Axis) << i;
        EXPECT_EQ(plates[i].Position, expected[i].Position) << i;
        EXPECT_EQ(plates[i].Input.Axis, expected[i].Input.Axis) << i;
        EXPECT_EQ(plates[i].Input.High, expected[i].Input.High) << i;
    }
}

TEST(FaultScheduleTest, CountsDecideEachFault)
{
    FaultOptions options;
    options.DropEvery = 3;
    options.GarbleEvery = 2;
    options.LateMs = 40;
    options.LateEvery = 4;
    options.SilentAfter = 6;
    options.CloseAfter = 5;
    FaultInjector faults(options);
    std::string seen;
    for (int n = 1; n <= 7; ++n) {
        FaultPlan plan = faults.Next();
        seen += std::to_string(n) + (plan.Drop ? "d" : "") + (plan.Garble ? "g" : "") + (plan.LateMs ? "l" : "") +
                (plan.CloseAfter ? "c" : "") + (plan.Ignore ? "s" : "") + " ";
    }
    EXPECT_EQ(seen, "1 2g 3d 4gl 5c 6dg 7s ");
}

TEST(FaultScheduleTest, GarbledReplyStaysOneLineAndNoLongerParses)
{
    const std::string reply = "g10:1205;17;-250;0;0;0;800;";
    std::string garbled = FaultInjector::Garble(reply);
    EXPECT_EQ(garbled.size(), reply.size());
    EXPECT_EQ(garbled.find_first_of(":;\r\n"), std::string::npos);
    EXPECT_NE(garbled.find('#'), std::string::npos); // '-' would have become a carriage return
}
} // namespace
