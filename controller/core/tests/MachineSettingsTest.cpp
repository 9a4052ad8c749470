// Machine settings: read defaults, the order they are applied in, the
// percentage's byte, the step length across locales, and a save that keeps
// everything else in the file.
#include "MachineSettings.h"

#include "DecimalText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class MachineSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { unlink(path_.c_str()); }
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    // The file's text with "key = value" written as "key=value".
    std::string Read() const
    {
        std::ifstream file(path_, std::ios::binary);
        std::stringstream stream;
        stream << file.rdbuf();
        std::string text = stream.str();
        for (std::size_t at; (at = text.find(" = ")) != std::string::npos;)
            text.replace(at, 3, 1, '='); // not "=": a false -Wrestrict in g++ 12 -O3 (GCC bug 105329)
        return text;
    }
    MachineSettings Load()
    {
        SettingsFile file(path_);
        EXPECT_TRUE(file.Load());
        MachineSettings settings;
        settings.Read(file);
        return settings;
    }
    // ctest runs tests in parallel processes: a name of their own.
    std::string path_ = ::testing::TempDir() + "vx7_machine_settings_test_" + std::to_string(getpid()) + ".ini";
};

TEST_F(MachineSettingsTest, MissingFileGivesTheReadDefaults)
{
    const MachineSettings settings = Load();
    TGCodeParam param;
    settings.ApplyTo(param);
    EXPECT_EQ(param.LengthUnit(), 1);
    EXPECT_EQ(param.UnitsPerStep(), 1.0);
    EXPECT_EQ(param.Vmax(), 5000u);
    EXPECT_EQ(param.Vmin(), 2500u);
    EXPECT_EQ(param.VminPercentOfVmax(), 50);
    EXPECT_EQ(param.AccelDecelTime(), 100u);
    EXPECT_EQ(param.Accel(), 25000u);
    EXPECT_EQ(param.Decel(), 25000u);
    EXPECT_EQ(param.VmaxUL(), 100000u);
    EXPECT_EQ(param.VminUL(), 100000u);
    EXPECT_EQ(param.VmaxLL(), 100u);
    EXPECT_EQ(param.VminLL(), 100u);
    EXPECT_EQ(settings.VelUnit, 0);
    EXPECT_EQ(settings.Device.Vmax, 5000u);
    EXPECT_EQ(settings.Device.Vmin, 2500u);
    EXPECT_EQ(settings.Device.Accel, 10000u);
    EXPECT_EQ(settings.Device.Decel, 10000u);
}

TEST_F(MachineSettingsTest, BadValuesKeepTheirDefaults)
{
    Write("[Settings]\nLengthUnit=mm\nUnitsPerStep=0,5.1\nVmax=12abc\nVmin=99999999999\nAccel=\n"
          "Decel= 7 \nVminPercentOfVmax=300\nAccelDecelTime=-1\n");
    const MachineSettings settings = Load();
    EXPECT_EQ(settings.LengthUnit, 1);
    EXPECT_EQ(settings.UnitsPerStep, 1.0); // two separators: no number
    EXPECT_EQ(settings.Device.Vmax, 5000u);
    EXPECT_EQ(settings.Device.Vmin, 2500u);
    EXPECT_EQ(settings.Device.Accel, 10000u);
    EXPECT_EQ(settings.Device.Decel, 7u); // the file class trims blanks
    EXPECT_EQ(settings.VminPercentOfVmax, 300);
    EXPECT_EQ(settings.AccelDecelTime, 4294967295u);
    TGCodeParam param;
    settings.ApplyTo(param);
    EXPECT_EQ(param.VminPercentOfVmax(), 44); // the low byte of 300
}

// The parameter is one byte: the file's number gives its low byte, then at
// most 100. A negative number must not switch the percentage off.
TEST_F(MachineSettingsTest, PercentageFromTheFileIsItsLowByteAtMost100)
{
    const struct {
        const char* text;
        int percent;
        std::uint32_t vmin; // of Vmax 5000; the file's 2500 when off
    } cases[] = {
        {"-5", 100, 5000}, {"300", 44, 2200}, {"256", 0, 2500}, {"50", 50, 2500}, {"150", 100, 5000},
    };
    for (const auto& c : cases) {
        Write(std::string("[Settings]\nVmax=5000\nVmin=2500\nVminPercentOfVmax=") + c.text + "\n");
        TGCodeParam param;
        Load().ApplyTo(param);
        EXPECT_EQ(param.VminPercentOfVmax(), c.percent) << c.text;
        EXPECT_EQ(param.Vmin(), c.vmin) << c.text;
    }
}

TEST_F(MachineSettingsTest, AppliesInLoadOrder)
{
    // Device values are kept as read; the parameters go through the rules.
    Write("[Settings]\nLengthUnit=0\nUnitsPerStep=0,001\nVmax=200000\nVmin=3000\nAccel=0\nDecel=5\n"
          "VminPercentOfVmax=0\nAccelDecelTime=0\nVmaxUL=50000\nVminUL=0\nVmaxLL=0\nVminLL=0\n");
    const MachineSettings settings = Load();
    TGCodeParam param;
    param.SetLengthUnit(true);
    settings.ApplyTo(param);
    EXPECT_EQ(param.LengthUnit(), 0);
    EXPECT_EQ(param.UnitsPerStep(), 0.001);
    EXPECT_EQ(settings.Device.Vmax, 200000u);
    EXPECT_EQ(param.Vmax(), 50000u);
    EXPECT_EQ(param.Vmin(), 3000u);
    EXPECT_EQ(param.Accel(), 1u);
    EXPECT_EQ(param.Decel(), 5u);
    EXPECT_EQ(param.VminUL(), 50000u);
    EXPECT_EQ(param.VmaxLL(), 1u);
    EXPECT_EQ(param.VminLL(), 1u);
}

TEST_F(MachineSettingsTest, SaveWritesTheKeysInOrderAndKeepsTheRest)
{
    Write("; machine of the workshop\n[Ports]\nCOM1=/dev/ttyUSB0\n\n[Settings]\n; tuned\nVmax=1\nExtra=keep\n");
    TGCodeParam param;
    param.SetUnitsPerStep(0.001);
    param.SetLengthUnit(true);
    param.SetVmaxUL(90000);
    {
        SettingsFile file(path_);
        ASSERT_TRUE(file.Load());
        ASSERT_TRUE(MachineSettings::Capture(param, 1, DeviceSpeeds{6000, 3000, 9000, 8000}).Write(file, ','));
        ASSERT_TRUE(file.Save());
    }
    const std::string text = Read();
    EXPECT_NE(text.find("; machine of the workshop"), std::string::npos) << text;
    EXPECT_NE(text.find("COM1=/dev/ttyUSB0"), std::string::npos) << text;
    EXPECT_NE(text.find("; tuned"), std::string::npos) << text;
    EXPECT_NE(text.find("Extra=keep"), std::string::npos) << text;
    EXPECT_NE(text.find("UnitsPerStep=3,93700787401575E-5"), std::string::npos) << text;
    const char* keys[] = {"LengthUnit=1",  "UnitsPerStep=", "VelUnit=1", "VminPercentOfVmax=40",
                          "AccelDecelTime=500", "VmaxUL=90000", "VminUL=90000", "VmaxLL=1",
                          "VminLL=1", "Vmax=6000", "Vmin=3000", "Accel=9000", "Decel=8000",
                          "RapidRate=0", "ArcTolerance=0,002"};
    const std::size_t section = text.find("[Settings]");
    std::size_t at = section;
    for (const char* key : keys) {
        // Vmax was in the file already and keeps its place; the rest are
        // appended in the table's order.
        const bool kept = std::string(key) == "Vmax=6000";
        const std::size_t found = text.find(std::string("\n") + key, kept ? section : at);
        ASSERT_NE(found, std::string::npos) << key << " in\n" << text;
        if (!kept)
            at = found;
    }

    const MachineSettings back = Load();
    TGCodeParam loaded;
    back.ApplyTo(loaded);
    EXPECT_EQ(loaded.LengthUnit(), 1);
    EXPECT_NEAR(loaded.UnitsPerStep(), 0.001 / 25.4, 1e-18);
    EXPECT_EQ(back.VelUnit, 1);
    EXPECT_EQ(back.Device.Vmax, 6000u);
    EXPECT_EQ(loaded.VmaxUL(), 90000u);
}

// The rapid rate in units/min of the settings' unit goes to the converter in
// steps/s, so that a job's G20 or G21 leaves it alone; the arc tolerance
// in millimetres. Values that make no sense fall back.
TEST_F(MachineSettingsTest, RapidRateAndArcTolerance)
{
    const struct {
        const char* keys;
        std::uint32_t rapidVmax;
        double toleranceMm;
    } cases[] = {
        {"", 0, 0.002},
        {"RapidRate=3000\nArcTolerance=0.01\n", 50000, 0.01},
        {"RapidRate=1500,5\nArcTolerance=0,005\n", 25008, 0.005},
        {"RapidRate=-100\nArcTolerance=-1\n", 0, 0.002},
        {"RapidRate=fast\nArcTolerance=0\n", 0, 0.002},
        {"ArcTolerance=25\n", 0, 1.0},
        {"LengthUnit=1\nUnitsPerStep=0.0001\nRapidRate=100\n", 16667, 0.002},
    };
    for (const auto& c : cases) {
        const bool ownUnit = std::string(c.keys).starts_with("LengthUnit");
        Write(std::string("[Settings]\n") + (ownUnit ? "" : "LengthUnit=0\nUnitsPerStep=0.001\n") + c.keys);
        TGCodeParam param;
        Load().ApplyTo(param);
        EXPECT_EQ(param.RapidVmax(), c.rapidVmax) << c.keys;
        EXPECT_DOUBLE_EQ(param.ArcToleranceMm(), c.toleranceMm) << c.keys;
        // A unit switch in a job keeps the rapid rate's physical speed.
        const std::uint32_t before = param.RapidVmax();
        param.SetLengthUnit(param.LengthUnit() == 0);
        EXPECT_EQ(param.RapidVmax(), before);
    }
}

// The park in the device's steps, with the sign of the step; a step that
// gives no steps parks nowhere.
TEST_F(MachineSettingsTest, ToolChangeParkInSteps)
{
    const struct {
        const char* keys;
        bool enabled;
        std::int32_t x, y, safeZ;
    } cases[] = {
        {"UnitsPerStep=0.001\nToolChange.Park=1\nToolChange.X=-5\nToolChange.Y=6.5\nSafeZ=10\n", true, -5000, 6500,
         10000},
        {"UnitsPerStep=-0.01\nToolChange.Park=1\nToolChange.X=1\nSafeZ=10\n", true, -100, 0, -1000},
        {"UnitsPerStep=0.001\nToolChange.Park=0\nToolChange.X=1\n", false, 1000, 0, 0},
        {"UnitsPerStep=0\nToolChange.Park=1\n", false, 0, 0, 0},
        {"UnitsPerStep=0.000001\nToolChange.Park=1\nToolChange.X=1e9\n", true, INT32_MAX, 0, 0},
    };
    for (const auto& c : cases) {
        // The keys after the step length are section Machine's.
        std::string text = std::string("[Settings]\nLengthUnit=0\n") + c.keys;
        text.insert(text.find("\n", text.find("UnitsPerStep")) + 1, "[Machine]\nManualSpindle=1\n");
        Write(text);
        TGCodeParam param;
        Load().ApplyTo(param);
        EXPECT_EQ(param.Park.Enabled, c.enabled) << c.keys;
        EXPECT_EQ(param.Park.X, c.x) << c.keys;
        EXPECT_EQ(param.Park.Y, c.y) << c.keys;
        EXPECT_EQ(param.Park.SafeZ, c.safeZ) << c.keys;
        EXPECT_TRUE(param.ManualSpindle) << c.keys;
    }
}

TEST_F(MachineSettingsTest, MillimetreRoundTrip)
{
    TGCodeParam param;
    param.SetUnitsPerStep(0.0025);
    {
        SettingsFile file(path_);
        ASSERT_TRUE(file.Load());
        ASSERT_TRUE(MachineSettings::Capture(param, 0, DeviceSpeeds{}).Write(file, '.'));
        ASSERT_TRUE(file.Save());
    }
    EXPECT_NE(Read().find("LengthUnit=0"), std::string::npos);
    TGCodeParam loaded;
    loaded.SetLengthUnit(true);
    Load().ApplyTo(loaded);
    EXPECT_EQ(loaded.LengthUnit(), 0);
    EXPECT_EQ(loaded.UnitsPerStep(), 0.0025);
}

// A file goes from one machine to another: written with the writer's
// locale separator, it reads back the same under the other locale.
class SettingsAcrossLocales : public MachineSettingsTest {
protected:
    void SetUp() override
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "de_DE.UTF-8 is not installed";
        std::setlocale(LC_ALL, saved_.c_str());
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, saved_.c_str());
        MachineSettingsTest::TearDown();
    }

private:
    const std::string saved_ = std::setlocale(LC_ALL, nullptr);
};

TEST_F(SettingsAcrossLocales, StepLengthReadsBackUnderTheOtherSeparator)
{
    const struct {
        const char* writer;
        const char* reader;
        const char* written;
    } cases[] = {
        {"de_DE.UTF-8", "C", "UnitsPerStep=0,0025\n"},
        {"C", "de_DE.UTF-8", "UnitsPerStep=0.0025\n"},
    };
    for (const auto& c : cases) {
        unlink(path_.c_str());
        std::setlocale(LC_ALL, c.writer);
        MachineSettings settings;
        settings.LengthUnit = 0;
        settings.UnitsPerStep = 0.0025;
        {
            SettingsFile file(path_);
            ASSERT_TRUE(file.Load());
            ASSERT_TRUE(settings.Write(file, LocaleDecimalSep()));
            ASSERT_TRUE(file.Save());
        }
        EXPECT_NE(Read().find(c.written), std::string::npos) << Read();
        std::setlocale(LC_ALL, c.reader);
        TGCodeParam param;
        Load().ApplyTo(param);
        EXPECT_EQ(param.UnitsPerStep(), 0.0025) << c.writer << " to " << c.reader;
        // 501 steps are 1.2525 mm, not 501 mm.
        EXPECT_DOUBLE_EQ(param.StepsToUnits(501), 1.2525);
    }
}

} // namespace
