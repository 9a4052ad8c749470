// The settings tab: defaults, the file round trip in both units, the unit
// conversions of the shown numbers, Submit's derivation rules, bad input,
// and saves that fail or go through a link.
#include "CncTestSupport.h"

#include "LocaleNumbers.h"
#include "ScratchDir.h"
#include "uVX7Converter.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/resource.h>

namespace {

class SettingsTabTest : public CncWindowTest {
protected:
    static void Choose(QComboBox* box, int entry)
    {
        box->setCurrentIndex(entry);
        Q_EMIT box->activated(entry);
    }
    static QStringList Speeds(const Tfmmain& w)
    {
        QStringList texts;
        for (const QLineEdit* edit :
             {w.ed_vmax_ul, w.ed_vmin_ul, w.ed_vmax_ll, w.ed_vmin_ll, w.ed_vmax, w.ed_vmin, w.ed_accel, w.ed_decel})
            texts << edit->text();
        return texts;
    }
};

TEST_F(SettingsTabTest, DefaultsWithoutAFile)
{
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.cb_unit->currentText(), "Inch");
    EXPECT_EQ(w.UnitTag(), 0);
    EXPECT_EQ(w.cb_vunit->currentIndex(), 0);
    EXPECT_EQ(w.cb_vunit->itemText(0), "V = [steps/s]  ;  A = [steps/s^2]");
    EXPECT_EQ(w.cb_vunit->itemText(1), "V = [units/min]  ;  A = [units/min^2]");
    EXPECT_EQ(w.ed_unitperstep->text(), Localized("1,0000000000"));
    EXPECT_EQ(w.ed_vminpervmax->text(), "50");
    EXPECT_EQ(w.ed_acceltime->text(), "100");
    EXPECT_EQ(Speeds(w), QStringList({"100000", "100000", "100", "100", "5000", "2500", "25000", "25000"}));
    EXPECT_EQ(w.DeviceVmax, 5000U);
    EXPECT_EQ(w.DeviceVmin, 2500U);
    EXPECT_EQ(w.DeviceAccel, 10000U);
    EXPECT_EQ(w.DeviceDecel, 10000U);
    EXPECT_EQ(w.Converter->Param.LengthUnit(), 1);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "the program never writes at start";
}

TEST_F(SettingsTabTest, SubmitSavesAndTheNextStartReadsItBack)
{
    const struct {
        int unit;
        const char* unitsPerStep;
        const char* lengthUnitKey;
        const char* shownAfterLoad;
    } cases[] = {{0, "0,0005", "LengthUnit=1", "0,0005000000"}, {1, "0,001", "LengthUnit=0", "0,001000"}};
    for (const auto& c : cases) {
        std::filesystem::remove(SettingsPath());
        WriteSettings("[Ports]\nCOM3=/dev/ttyUSB0\n\n[Settings]\nUnknownKey=kept\n");
        Tfmmain& w = OpenWindow();
        w.cb_unit->setCurrentIndex(c.unit);
        w.ed_unitperstep->setText(Localized(c.unitsPerStep));
        w.ed_vminpervmax->setText(QStringLiteral("0"));
        w.ed_acceltime->setText(QStringLiteral("0"));
        w.ed_vmax->setText(QStringLiteral("8000"));
        w.ed_vmin->setText(QStringLiteral("300"));
        w.ed_accel->setText(QStringLiteral("4000"));
        w.ed_decel->setText(QStringLiteral("6000"));
        w.btn_submit1Click();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();

        const std::string file = ReadSettings();
        EXPECT_NE(file.find(c.lengthUnitKey), std::string::npos) << file;
        EXPECT_NE(file.find(("UnitsPerStep=" + Localized(c.unitsPerStep)).toStdString()), std::string::npos) << file;
        EXPECT_NE(file.find("COM3=/dev/ttyUSB0"), std::string::npos) << file;
        EXPECT_NE(file.find("UnknownKey=kept"), std::string::npos) << file;
        const char* const order[] = {"LengthUnit=", "UnitsPerStep=", "VelUnit=", "VminPercentOfVmax=",
                                     "AccelDecelTime=", "VmaxUL=", "VminUL=", "VmaxLL=", "VminLL=",
                                     "Vmax=", "Vmin=", "Accel=", "Decel="};
        std::size_t at = 0;
        for (const char* key : order) {
            const std::size_t next = file.find(std::string("\n") + key, at);
            ASSERT_NE(next, std::string::npos) << key;
            at = next + 1;
        }

        Tfmmain& again = OpenWindow();
        EXPECT_EQ(again.cb_unit->currentIndex(), c.unit);
        EXPECT_EQ(again.UnitTag(), c.unit);
        EXPECT_EQ(again.ed_unitperstep->text(), Localized(c.shownAfterLoad));
        EXPECT_EQ(again.DeviceVmax, 8000U);
        EXPECT_EQ(again.DeviceVmin, 300U);
        EXPECT_EQ(again.DeviceAccel, 4000U);
        EXPECT_EQ(again.DeviceDecel, 6000U);
        EXPECT_EQ(again.ed_vmin->text(), "300");
    }
}

// The rapid rate and the arc tolerance: saved with the other keys, read back
// at the next start, applied to the translation, and kept in range.
TEST_F(SettingsTabTest, RapidRateAndArcToleranceRoundTrip)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n");
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.ed_rapidrate->text(), Localized("0,00"));
    EXPECT_EQ(w.ed_arctolerance->text(), Localized("0,0020"));
    EXPECT_EQ(w.Converter->Param.RapidVmax(), 0U);
    w.ed_rapidrate->setText(Localized("3000"));
    w.ed_arctolerance->setText(Localized("0,01"));
    w.btn_submit1Click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
    // 3000 mm/min at 0.001 mm a step.
    EXPECT_EQ(w.Converter->Param.RapidVmax(), 50000U);
    EXPECT_DOUBLE_EQ(w.Converter->Param.ArcToleranceMm(), 0.01);
    const std::string file = ReadSettings();
    EXPECT_NE(file.find("\nRapidRate=3000\nArcTolerance=" + Localized("0,01").toStdString() + "\n"),
              std::string::npos)
        << file;

    Tfmmain& again = OpenWindow();
    EXPECT_EQ(again.ed_rapidrate->text(), Localized("3000,00"));
    EXPECT_EQ(again.ed_arctolerance->text(), Localized("0,0100"));
    EXPECT_EQ(again.Converter->Param.RapidVmax(), 50000U);

    // A negative rate runs rapids at the feed; a tolerance of 0 is the
    // default, one above a millimetre a millimetre.
    again.ed_rapidrate->setText(Localized("-5"));
    again.ed_arctolerance->setText(Localized("0"));
    again.btn_submit1Click();
    EXPECT_EQ(again.ed_rapidrate->text(), Localized("0,00"));
    EXPECT_EQ(again.ed_arctolerance->text(), Localized("0,0020"));
    EXPECT_EQ(again.Converter->Param.RapidVmax(), 0U);
    again.ed_arctolerance->setText(Localized("7"));
    again.btn_submit1Click();
    EXPECT_EQ(again.ed_arctolerance->text(), Localized("1,0000"));
    // Text that is no number stops Submit like any other field.
    again.ed_rapidrate->setText(QStringLiteral("fast"));
    again.btn_submit1Click();
    EXPECT_EQ(messages_.size(), 1);
}

// Switching the length unit shows the rapid rate in the new unit.
TEST_F(SettingsTabTest, RapidRateFollowsTheLengthUnit)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\nRapidRate=2540\n");
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.ed_rapidrate->text(), Localized("2540,00"));
    Choose(w.cb_unit, 0);
    EXPECT_EQ(w.ed_rapidrate->text(), Localized("100,0000"));
}

TEST_F(SettingsTabTest, VelocityUnitIsRestoredAndShownInUnits)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=" + Localized("0,001").toStdString() +
                  "\nVelUnit=1\nVminPercentOfVmax=0\nAccelDecelTime=0\nVmax=10000\nVmin=500\n");
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.cb_vunit->currentIndex(), 1);
    EXPECT_EQ(w.VelUnitTag(), 1);
    EXPECT_EQ(w.ed_vmax->text(), Localized("600,00"));
    EXPECT_EQ(w.ed_vmin->text(), Localized("30,00"));
}

TEST_F(SettingsTabTest, LengthUnitSwitchConvertsTheShownStepLength)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=" + Localized("0,001").toStdString() + "\n");
    Tfmmain& w = OpenWindow();
    ASSERT_EQ(w.cb_unit->currentText(), "mm");
    Choose(w.cb_unit, 0);
    EXPECT_EQ(w.ed_unitperstep->text(), Localized("0,0000393701"));
    Choose(w.cb_unit, 0); // same entry again: nothing converts
    EXPECT_EQ(w.ed_unitperstep->text(), Localized("0,0000393701"));
    Choose(w.cb_unit, 1);
    EXPECT_EQ(w.ed_unitperstep->text(), Localized("0,001000"));
    // The machine parameters change only at Submit.
    EXPECT_EQ(w.Converter->Param.LengthUnit(), 0);
}

TEST_F(SettingsTabTest, SpeedsInUnitsStayPhysicallyTheSameAcrossALengthUnitSwitch)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=" + Localized("0,001").toStdString() +
                  "\nVminPercentOfVmax=0\nAccelDecelTime=0\nVmax=10000\nVmin=500\nAccel=2000\nDecel=2000\n");
    Tfmmain& w = OpenWindow();
    Choose(w.cb_vunit, 1);
    EXPECT_EQ(w.ed_vmax->text(), Localized("600,00"));
    EXPECT_EQ(w.ed_accel->text(), Localized("7200,00"));
    Choose(w.cb_unit, 0);
    EXPECT_EQ(w.cb_vunit->currentIndex(), 1);
    EXPECT_EQ(w.ed_vmax->text(), Localized("23,6221")); // 10000 steps/s of 0.0000393701 inch, per minute
    Choose(w.cb_vunit, 0);
    EXPECT_EQ(w.ed_vmax->text(), "10000");
    EXPECT_EQ(w.ed_vmin->text(), "500");
    EXPECT_EQ(w.ed_accel->text(), "2000");
}

TEST_F(SettingsTabTest, SubmitDerivesVminAndRampFromTheirRules)
{
    const struct {
        const char* percent;
        const char* rampMs;
        const char* vmax;
        const char* vmin;
        const char* accel;
        QStringList shown; // percent, ramp, Vmax, Vmin, Accel, Decel
    } cases[] = {
        {"50", "0", "1001", "7", "3000", {"50", "0", "1001", "500", "3000", "3000"}},
        {"150", "0", "2000", "7", "3000", {"100", "0", "2000", "2000", "3000", "3000"}},
        {"0", "0", "2000", "700", "0", {"0", "0", "2000", "700", "1", "1"}},
        {"0", "0", "2000", "700", "250000", {"0", "0", "2000", "700", "100000", "100000"}},
        {"50", "500", "2000", "7", "9", {"50", "500", "2000", "1000", "2000", "2000"}},
        {"x", "y", "2000", "7", "9", {"50", "500", "2000", "1000", "2000", "2000"}},
        {"-5", "-1", "2000", "7", "9", {"50", "500", "2000", "1000", "2000", "2000"}},
    };
    for (const auto& c : cases) {
        Tfmmain& w = OpenWindow();
        w.ed_vminpervmax->setText(QString::fromLatin1(c.percent));
        w.ed_acceltime->setText(QString::fromLatin1(c.rampMs));
        w.ed_vmax->setText(QString::fromLatin1(c.vmax));
        w.ed_vmin->setText(QString::fromLatin1(c.vmin));
        w.ed_accel->setText(QString::fromLatin1(c.accel));
        w.ed_decel->setText(QString::fromLatin1(c.accel));
        w.btn_submit1Click();
        const QStringList shown = {w.ed_vminpervmax->text(), w.ed_acceltime->text(), w.ed_vmax->text(),
                                   w.ed_vmin->text(),        w.ed_accel->text(),     w.ed_decel->text()};
        EXPECT_EQ(shown, c.shown) << c.percent << " " << c.rampMs << " " << c.vmax;
        EXPECT_EQ(w.DeviceVmin, w.ed_vmin->text().toUInt());
        EXPECT_EQ(w.DeviceAccel, w.ed_accel->text().toUInt());
    }
}

TEST_F(SettingsTabTest, SubmitInUnitsPerMinuteWritesThroughTheUnitsProperties)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=" + Localized("0,001").toStdString() + "\n");
    Tfmmain& w = OpenWindow();
    Choose(w.cb_vunit, 1);
    w.ed_vminpervmax->setText(QStringLiteral("40"));
    w.ed_acceltime->setText(QStringLiteral("500"));
    w.ed_vmax->setText(Localized("600"));
    w.btn_submit1Click();
    EXPECT_EQ(w.Converter->Param.Vmax(), 10000U);
    EXPECT_EQ(w.Converter->Param.Vmin(), 4000U);
    EXPECT_EQ(w.Converter->Param.Accel(), 12000U);
    EXPECT_EQ(w.ed_vmax->text(), Localized("600,00"));
    EXPECT_EQ(w.ed_vmin->text(), Localized("240,00"));
    EXPECT_EQ(w.DeviceVmax, 10000U);
}

TEST_F(SettingsTabTest, SubmitRebuildsTheJogDistances)
{
    Tfmmain& w = OpenWindow();
    w.cb_unit->setCurrentIndex(1);
    w.ed_unitperstep->setText(Localized("0,0025"));
    w.btn_submit1Click();
    ASSERT_EQ(w.cb_step->count(), 7);
    EXPECT_EQ(w.cb_step->currentIndex(), 0);
    EXPECT_EQ(w.cb_step->itemText(0), Localized("0,002500"));
    EXPECT_EQ(w.cb_step->itemText(3), Localized("0,125000"));
    EXPECT_EQ(w.cb_step->itemText(6), Localized("2,500000"));
}

TEST_F(SettingsTabTest, TextThatIsNoNumberStopsSubmitAndSavesNothing)
{
    Tfmmain& w = OpenWindow();
    const char* const texts[] = {"abc", "", "1.2.3", "1e999"};
    for (const char* text : texts) {
        messages_.clear();
        w.ed_unitperstep->setText(QString::fromLatin1(text));
        w.ed_vmax->setText(QStringLiteral("7777"));
        w.btn_submit1Click();
        ASSERT_EQ(messages_.size(), 1) << text;
        EXPECT_EQ(messages_.front(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        EXPECT_EQ(w.DeviceVmax, 5000U);
        EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    }
    // A bad speed ends Submit at that field as well.
    messages_.clear();
    w.ed_unitperstep->setText(Localized("0,001"));
    w.ed_vmax->setText(QStringLiteral("fast"));
    w.btn_submit1Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), "'fast' is not a valid floating point value");
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

// Under a comma locale a "." is not the separator, and the reverse.
TEST_F(SettingsTabTest, OnlyTheLocaleSeparatorIsANumber)
{
    Tfmmain& w = OpenWindow();
    const QString foreign = DecimalSeparator() == QChar(',') ? QStringLiteral("0.5") : QStringLiteral("0,5");
    w.ed_unitperstep->setText(foreign);
    w.btn_submit1Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), QStringLiteral("'%1' is not a valid floating point value").arg(foreign));
    EXPECT_EQ(w.Converter->Param.UnitsPerStep(), 1.0);
}

TEST_F(SettingsTabTest, GarbageSettingsFileGivesTheDefaults)
{
    std::string garbage = "\x01\x02[Settings\nVmax=fast\nUnitsPerStep=1.2.3\nLengthUnit=\xff\n";
    for (int i = 0; i < 2000; ++i)
        garbage += static_cast<char>((i * 131) & 0xFF);
    WriteSettings(garbage);
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.DeviceVmax, 5000U);
    EXPECT_EQ(w.cb_unit->currentText(), "Inch");
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(SettingsTabTest, UnwritableSettingsFileIsReported)
{
    const std::string folder = dir_.filePath(QStringLiteral("missing-folder")).toStdString();
    const std::string path = folder + "/vx7settings.ini";
    window_ = std::make_unique<Tfmmain>(path);
    window_->ShowMessage = [this](const QString& text) { messages_ << text; };
    window_->ed_vmax->setText(QStringLiteral("7000"));
    window_->btn_submit1Click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), QStringLiteral("Unable to write to %1").arg(QString::fromStdString(path)));
    // The new settings are in force although they could not be kept.
    EXPECT_EQ(window_->DeviceVmax, 7000U);
}

// A file written under the other locale reads the same: its step length
// is not the default 1.0 (which would show 501 steps as 501 mm).
TEST_F(SettingsTabTest, StepLengthReadsUnderEitherSeparator)
{
    for (const char* written : {"0.001", "0,001"}) {
        WriteSettings(std::string("[Settings]\nLengthUnit=0\nUnitsPerStep=") + written + "\n");
        Tfmmain& w = OpenWindow();
        EXPECT_EQ(w.Converter->Param.UnitsPerStep(), 0.001) << written;
        EXPECT_EQ(w.ed_unitperstep->text(), Localized("0,001000")) << written;
    }
}

// The file's percentage is its low byte, then at most 100: a negative one
// does not switch the percentage off.
TEST_F(SettingsTabTest, PercentageFromTheFileIsItsLowByte)
{
    const struct {
        const char* written;
        const char* shown;
    } cases[] = {{"-5", "100"}, {"300", "44"}};
    for (const auto& c : cases) {
        WriteSettings(std::string("[Settings]\nVmax=5000\nVminPercentOfVmax=") + c.written + "\n");
        Tfmmain& w = OpenWindow();
        EXPECT_EQ(w.ed_vminpervmax->text(), c.shown) << c.written;
    }
}

// Writes fail past a small file size, as on a full disk, root included.
class FileSizeLimit {
public:
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved_;
        small.rlim_cur = 32;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved_ = {};
    void (*signal_)(int) = SIG_DFL;
};

// A save that cannot be made says so and leaves the file (or the link)
// byte for byte as it was, with no temporary file beside it.
TEST_F(SettingsTabTest, FailedSaveKeepsTheFileAndSaysWhere)
{
    const std::string old = "; workshop\r\n[Ports]\r\nCOM2=/dev/ttyUSB1\r\n[Settings]\r\nVmax = 6000\r\n";
    const std::string plain = dir_.filePath(QStringLiteral("plain")).toStdString();
    const struct {
        const char* name;
        bool fullDisk;
        const char* linkTo; // the settings file is a link to this, when set
    } cases[] = {
        {"full disk", true, nullptr},
        {"folder is a regular file", false, "plain/vx7settings.ini"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(SettingsPath());
        std::ofstream(plain) << "not a folder";
        if (c.linkTo != nullptr)
            std::filesystem::create_symlink(c.linkTo, SettingsPath());
        else
            WriteSettings(old);
        const std::set<std::string> before = FileNames(dir_.path().toStdString());
        Tfmmain& w = OpenWindow();
        messages_.clear();
        w.ed_vmax->setText(QStringLiteral("7000"));
        {
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace();
            w.btn_submit1Click();
        }
        ASSERT_EQ(messages_.size(), 1) << c.name;
        EXPECT_EQ(messages_.front(), QStringLiteral("Unable to write to %1").arg(QString::fromStdString(SettingsPath())));
        EXPECT_EQ(FileNames(dir_.path().toStdString()), before) << c.name;
        EXPECT_EQ(ReadBytes(plain), "not a folder");
        if (c.linkTo != nullptr)
            EXPECT_EQ(std::filesystem::read_symlink(SettingsPath()), c.linkTo) << c.name;
        else
            EXPECT_EQ(ReadBytes(SettingsPath()), old) << c.name;
        // The new settings are in force although they could not be kept.
        EXPECT_EQ(w.DeviceVmax, 7000U) << c.name;
    }
}

// A linked settings file stays a link; its target gets the new settings
// and keeps its other lines.
TEST_F(SettingsTabTest, SubmitThroughALinkReplacesItsTarget)
{
    const QString real = dir_.filePath(QStringLiteral("machines"));
    QDir().mkpath(real);
    const std::string target = (real + QStringLiteral("/mill.ini")).toStdString();
    std::ofstream(target, std::ios::binary) << "; mill\r\n[Settings]\r\nVmax = 6000\r\nVmax=1\r\n";
    std::filesystem::create_symlink("machines/mill.ini", SettingsPath());
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.DeviceVmax, 6000U);
    w.ed_vmax->setText(QStringLiteral("7000"));
    w.btn_submit1Click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();

    EXPECT_EQ(std::filesystem::read_symlink(SettingsPath()), "machines/mill.ini");
    const std::string text = ReadBytes(target);
    EXPECT_EQ(text.rfind("; mill\r\n[Settings]\r\nVmax = 7000\r\nVmax=1\r\n", 0), 0u) << text;
    // Added keys end as the file's lines do; (7000 - 3500) / 100 ms ramp.
    EXPECT_NE(text.find("\r\nDecel=35000\r\n"), std::string::npos) << text;
    EXPECT_EQ(FileNames(real.toStdString()), std::set<std::string>{"mill.ini"});
}

TEST_F(SettingsTabTest, CommaLocaleWritesTheFloatWithAComma)
{
    if (DecimalSeparator() != QChar(','))
        GTEST_SKIP() << "runs under the comma locale only";
    Tfmmain& w = OpenWindow();
    w.cb_unit->setCurrentIndex(1);
    w.ed_unitperstep->setText(QStringLiteral("0,001"));
    w.btn_submit1Click();
    EXPECT_NE(ReadSettings().find("UnitsPerStep=0,001"), std::string::npos) << ReadSettings();
}

} // namespace
