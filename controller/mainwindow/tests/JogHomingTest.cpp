// The jog pad and the homing menu against a scripted device (the words on
// the wire, the status texts, the fixture origin) and against the simulator.
#include "CncTestSupport.h"

#include "LocaleNumbers.h"
#include "PanelTestSupport.h"
#include "ScriptedPeer.h"
#include "UnitVX7.h"
#include "Vx7Simulator.h"
#include "WaitUntil.h"
#include "uVX7Converter.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kSuccess = QStringLiteral("SUCCESS (0x00000000)");

QString CodeText(ResultCode code)
{
    return QString::fromStdString(ResultCodeText(code));
}

// The decimal separator the locale does not use.
QChar OtherSeparator()
{
    return DecimalSeparator() == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

// Replies by command word; words without an entry get a plain acknowledgement.
ScriptedPeer::Responder Device(std::map<std::string, std::string> replies)
{
    return [replies = std::move(replies)](const std::string& request) {
        const std::string word = request.substr(0, request.find_first_of(": "));
        const auto found = replies.find(word);
        return ScriptedPeer::Step{found != replies.end() ? found->second : Line(word + ":;")};
    };
}

ScriptedPeer::Responder SilentDevice()
{
    return [](const std::string&) { return ScriptedPeer::Step{}; };
}

class JogHomingTest : public CncWindowTest {
protected:
    // The window with its port opened straight on a scripted device; no
    // engine polls, so the peer hears only the handlers' requests.
    Tfmmain& OpenOnPeer(ScriptedPeer::Responder device)
    {
        Tfmmain& w = OpenWindow();
        peer_ = std::make_unique<ScriptedPeer>(std::move(device));
        port_ = std::make_unique<PortOnPeer>(w.PortHandle, *peer_);
        w.SetStatusText(QStringLiteral("before"));
        return w;
    }
    void TearDown() override
    {
        // The port lives in the window: close it while the window exists.
        port_.reset();
        CloseWindow();
        peer_.reset();
    }
    std::vector<std::string> Requests() const { return peer_->Requests(); }

    std::unique_ptr<ScriptedPeer> peer_;
    std::unique_ptr<PortOnPeer> port_;
};

std::array<QToolButton*, 6> JogButtonsByTag(const Tfmmain& w)
{
    return {w.btn_xplus, w.btn_yplus, w.btn_zplus, w.btn_xminus, w.btn_yminus, w.btn_zminus};
}

QAction* HomingItem(const Tfmmain& w, const char* submenu, const char* item)
{
    for (QAction* group : w.MenuHoming->actions()) {
        if (group->text() != QLatin1String(submenu) || group->menu() == nullptr)
            continue;
        for (QAction* action : group->menu()->actions())
            if (action->text() == QLatin1String(item))
                return action;
    }
    ADD_FAILURE() << "no item " << submenu << " / " << item;
    return nullptr;
}

TEST_F(JogHomingTest, PadAndMenuAreBuiltAsTheTablesSay)
{
    Tfmmain& w = OpenWindow();
    const struct {
        const char* caption;
        QRect geometry;
    } pad[] = {{"X", {104, 32, 49, 25}}, {"Y", {56, 8, 49, 25}},  {"Z", {160, 8, 49, 25}},
               {"X", {8, 32, 49, 25}},   {"Y", {56, 56, 49, 25}}, {"Z", {160, 56, 49, 25}}};
    const auto buttons = JogButtonsByTag(w);
    for (int tag = 0; tag < 6; ++tag) {
        EXPECT_EQ(buttons[tag]->property("Tag").toInt(), tag);
        EXPECT_EQ(buttons[tag]->text(), pad[tag].caption) << tag;
        EXPECT_EQ(buttons[tag]->geometry(), pad[tag].geometry) << tag;
        EXPECT_FALSE(buttons[tag]->icon().isNull()) << tag;
    }
    EXPECT_EQ(w.cb_step->geometry().topLeft(), QPoint(8, 96));
    EXPECT_EQ(w.cb_step->width(), 113);
    EXPECT_TRUE(w.cb_step->isEditable());

    EXPECT_EQ(w.lb_homing->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.lb_homing->contextMenuPolicy(), Qt::CustomContextMenu);
    int tag = 0;
    for (const char* submenu : {"Machine", "Fixture"}) {
        for (const char* item : {"Home X", "Home Y", "Home Z", "Home XY", "Home XYZ"}) {
            if (QAction* action = HomingItem(w, submenu, item)) {
                EXPECT_EQ(action->data().toInt(), tag) << submenu << " / " << item;
            }
            ++tag;
        }
    }
}

struct JogCase {
    const char* name;
    int tag;
    double unitsPerStep;
    const char* distance; // written with ","
    const char* request;
    const char* label;
};

TEST_F(JogHomingTest, EachButtonSendsOneRelativeMoveAndShowsItsResult)
{
    const JogCase cases[] = {
        {"X plus", 0, 1, "250", "s50: X250", "relative X+:.."},
        {"Y plus", 1, 1, "250", "s50: Y250", "relative Y+:.."},
        {"Z plus", 2, 1, "250", "s50: Z250", "relative Z+:.."},
        {"X minus", 3, 1, "250", "s50: X-250", "relative X-:.."},
        {"Y minus", 4, 1, "250", "s50: Y-250", "relative Y-:.."},
        {"Z minus", 5, 1, "250", "s50: Z-250", "relative Z-:.."},
        {"a half step below goes down to even", 0, 0.5, "1,25", "s50: X2", "relative X+:.."},
        {"a half step above goes up to even", 0, 0.5, "1,75", "s50: X4", "relative X+:.."},
        {"exactly half a step is the even 0", 4, 0.5, "0,25", "s50: Y0", "relative Y-:.."},
        {"less than half a step still sends the move", 1, 0.5, "0,2", "s50: Y0", "relative Y+:.."},
        {"a minus button with 0 sends no sign", 3, 1, "0", "s50: X0", "relative X-:.."},
        {"a negative distance reverses a plus button", 0, 1, "-3", "s50: X-3", "relative X+:.."},
        {"a negative distance reverses a minus button", 5, 0.001, "-0,5", "s50: Z500", "relative Z-:.."},
        {"blanks around the distance", 2, 0.01, " 1,5 ", "s50: Z150", "relative Z+:.."},
    };
    Tfmmain& w = OpenOnPeer(Device({}));
    std::size_t sent = 0;
    for (const JogCase& c : cases) {
        SCOPED_TRACE(c.name);
        w.Converter->Param.SetUnitsPerStep(c.unitsPerStep);
        w.cb_step->setEditText(Localized(c.distance));
        JogButtonsByTag(w)[c.tag]->click();
        const auto requests = Requests();
        ASSERT_EQ(requests.size(), sent + 1);
        EXPECT_EQ(requests.back(), c.request);
        EXPECT_EQ(w.StatusPanelText(0), QString::fromLatin1(c.label) + kSuccess);
        ++sent;
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
}

TEST_F(JogHomingTest, AnEntryOfTheStepListJogsItsSteps)
{
    Tfmmain& w = OpenOnPeer(Device({}));
    w.Converter->Param.SetUnitsPerStep(0.001);
    w.FillStepList(false, 0.001);
    w.cb_step->setCurrentIndex(5); // 500 steps
    w.btn_yminus->click();
    EXPECT_EQ(Requests(), std::vector<std::string>{"s50: Y-500"});
}

TEST_F(JogHomingTest, ABadDistanceIsShownAndNothingIsSent)
{
    const QString otherSeparator = QStringLiteral("1") + OtherSeparator() + QStringLiteral("5");
    const QString texts[] = {QStringLiteral("abc"), QString(), otherSeparator, QStringLiteral("1e999"),
                             QStringLiteral("5mm")};
    Tfmmain& w = OpenOnPeer(Device({}));
    for (const QString& text : texts) {
        messages_.clear();
        w.cb_step->setEditText(text);
        w.btn_xplus->click();
        EXPECT_EQ(messages_, QStringList{"'" + text + "' is not a valid floating point value"});
        EXPECT_EQ(w.StatusPanelText(0), "before");
    }
    // The distance is read before the tag is looked at.
    messages_.clear();
    w.btn_xplusClick(6);
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(JogHomingTest, UnknownTagsAndOversizedMovesSendNothing)
{
    Tfmmain& w = OpenOnPeer(Device({}));
    w.cb_step->setEditText(QStringLiteral("10"));
    for (int tag : {-1, 6, 100})
        w.btn_xplusClick(tag);
    EXPECT_EQ(w.StatusPanelText(0), "before");

    // Beyond the device's 32-bit step field: refused rather than clipped.
    w.Converter->Param.SetUnitsPerStep(0.001);
    w.cb_step->setEditText(Localized("2147483,648"));
    w.btn_xplus->click();
    EXPECT_EQ(w.StatusPanelText(0), "relative X+:.." + CodeText(ERR_PARAM_INVALID));
    // -2^31 steps fits, its reversal does not.
    w.cb_step->setEditText(Localized("-2147483,648"));
    w.btn_xminus->click();
    EXPECT_EQ(w.StatusPanelText(0), "relative X-:.." + CodeText(ERR_PARAM_INVALID));
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(messages_.isEmpty());

    w.btn_xplus->click();
    EXPECT_EQ(Requests(), std::vector<std::string>{"s50: X-2147483648"});
}

TEST_F(JogHomingTest, FailuresOfTheMoveFollowTheLabel)
{
    {
        Tfmmain& w = OpenOnPeer(Device({{"s50", Line("?:running;")}}));
        w.cb_step->setEditText(QStringLiteral("1"));
        w.btn_zminus->click();
        EXPECT_EQ(w.StatusPanelText(0), "relative Z-:.." + CodeText(ERR_SE_RUNNING));
        TearDown();
    }
    Tfmmain& w = OpenOnPeer(SilentDevice());
    w.cb_step->setEditText(QStringLiteral("1"));
    w.btn_yplus->click();
    EXPECT_EQ(w.StatusPanelText(0), "relative Y+:.." + CodeText(ERR_COM_TIMEOUT));
}

TEST_F(JogHomingTest, TheKeyFilterTypesTheLocaleSeparator)
{
    Tfmmain& w = OpenOnPeer(Device({}));
    w.show();
    const QString expected = Localized("2,5");
    // Typed at the combo box (where a person's keys arrive) and at its edit.
    for (QWidget* target : {static_cast<QWidget*>(w.cb_step), static_cast<QWidget*>(w.cb_step->lineEdit())}) {
        for (const char* typed : {"2.5", "2,5"}) {
            w.cb_step->clearEditText();
            QTest::keyClicks(target, QString::fromLatin1(typed));
            EXPECT_EQ(w.cb_step->currentText(), expected) << typed << " at " << target->metaObject()->className();
        }
        w.cb_step->clearEditText();
        QTest::keyClicks(target, QStringLiteral("1;a-"));
        EXPECT_EQ(w.cb_step->currentText(), "1;a-");
    }

    // A separator replaces the selection like any typed character.
    w.cb_step->setEditText(QStringLiteral("12"));
    w.cb_step->lineEdit()->setSelection(1, 1);
    QTest::keyClick(w.cb_step, OtherSeparator().toLatin1());
    EXPECT_EQ(w.cb_step->currentText(), QStringLiteral("1") + DecimalSeparator());

    // What was typed with either separator jogs.
    w.Converter->Param.SetUnitsPerStep(0.5);
    w.cb_step->clearEditText();
    QTest::keyClicks(w.cb_step, QStringLiteral("1.5"));
    w.btn_xplus->click();
    EXPECT_EQ(Requests(), std::vector<std::string>{"s50: X3"});
    EXPECT_TRUE(messages_.isEmpty());
}

struct HomeCase {
    const char* submenu;
    const char* item;
    std::vector<std::string> requests;
    double x, y, z; // the fixture origin afterwards
};

TEST_F(JogHomingTest, EachHomingItemReadsThePositionThenActs)
{
    // Fixture origins before: 1, 2, 3; the device stands at 100, -200, 12345.
    const HomeCase cases[] = {
        {"Machine", "Home X", {"g6", "s61: X0"}, 1, 2, 3},
        {"Machine", "Home Y", {"g6", "s61: Y0"}, 1, 2, 3},
        {"Machine", "Home Z", {"g6", "s61: Z0"}, 1, 2, 3},
        {"Machine", "Home XY", {"g6", "s61: X0 Y0"}, 1, 2, 3},
        {"Machine", "Home XYZ", {"g6", "s61: X0 Y0 Z0"}, 1, 2, 3},
        {"Fixture", "Home X", {"g6"}, 0.1, 2, 3},
        {"Fixture", "Home Y", {"g6"}, 1, -0.2, 3},
        {"Fixture", "Home Z", {"g6"}, 1, 2, 12.345},
        {"Fixture", "Home XY", {"g6"}, 0.1, -0.2, 3},
        {"Fixture", "Home XYZ", {"g6"}, 0.1, -0.2, 12.345},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(std::string(c.submenu) + " / " + c.item);
        Tfmmain& w = OpenOnPeer(Device({{"g6", Line("g6:100;-200;12345;7;")}}));
        TGCodeParam& p = w.Converter->Param;
        p.SetUnitsPerStep(0.001);
        p.SetFixtureIndex(4);
        p.SetFixtureXSteps(1000);
        p.SetFixtureYSteps(2000);
        p.SetFixtureZSteps(3000);
        QAction* action = HomingItem(w, c.submenu, c.item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(w.StatusPanelText(0), "Set Home:.." + kSuccess);
        EXPECT_DOUBLE_EQ(p.FixtureX(), c.x);
        EXPECT_DOUBLE_EQ(p.FixtureY(), c.y);
        EXPECT_DOUBLE_EQ(p.FixtureZ(), c.z);
        // A fixture home is saved at once; a machine home gives its axes
        // their reference.
        const bool fixture = std::string(c.submenu) == "Fixture";
        const auto steps = [](double mm) { return std::to_string(std::lround(mm * 1000)); };
        EXPECT_EQ(ReadSettings().find("G58=" + steps(c.x) + ";" + steps(c.y) + ";" + steps(c.z)) != std::string::npos,
                  fixture)
            << ReadSettings();
        const std::string item = c.item;
        EXPECT_EQ(p.ReferenceKnown, (std::array<bool, 3>{!fixture && item.find('X') != std::string::npos,
                                                         !fixture && item.find('Y') != std::string::npos,
                                                         !fixture && item.find('Z') != std::string::npos}));
        // Only the active fixture takes the origin.
        p.SetFixtureIndex(0);
        EXPECT_EQ(p.FixtureX(), 0.0);
        EXPECT_EQ(p.FixtureZ(), 0.0);
        TearDown();
    }
}

TEST_F(JogHomingTest, HomingFailures)
{
    // A text query reports any failed read, silence included, as bad data.
    const struct {
        const char* name;
        ScriptedPeer::Responder device;
    } unread[] = {{"the device is silent", SilentDevice()},
                  {"a field is missing", Device({{"g6", Line("g6:1;2;3;")}})}};
    for (const auto& c : unread) {
        SCOPED_TRACE(c.name);
        Tfmmain& w = OpenOnPeer(c.device);
        for (int tag : {4, 9}) {
            w.SetStatusText(QString());
            w.HomeX1Click(tag);
            EXPECT_EQ(w.StatusPanelText(0), "Get actual position:.." + CodeText(ERR_DATA_INVALID)) << tag;
        }
        EXPECT_EQ(Requests(), (std::vector<std::string>{"g6", "g6"}));
        EXPECT_EQ(w.Converter->Param.FixtureX(), 0.0);
        TearDown();
    }
    {
        SCOPED_TRACE("the device refuses the set");
        Tfmmain& w = OpenOnPeer(Device({{"g6", Line("g6:1;2;3;4;")}, {"s61", Line("?:param_error;")}}));
        w.HomeX1Click(4);
        EXPECT_EQ(w.StatusPanelText(0), "Set Home:.." + CodeText(ERR_PARAM_INVALID));
        EXPECT_EQ(Requests(), (std::vector<std::string>{"g6", "s61: X0 Y0 Z0"}));
        TearDown();
    }
    {
        SCOPED_TRACE("a malformed position is shown in the box; nothing is set");
        Tfmmain& w = OpenOnPeer(Device({{"g6", Line("g6:1;x;3;4;")}}));
        w.Converter->Param.SetFixtureXSteps(5);
        w.HomeX1Click(3);
        w.HomeX1Click(8);
        EXPECT_EQ(messages_, QStringList({"'x' is not a valid integer value", "'x' is not a valid integer value"}));
        EXPECT_EQ(w.StatusPanelText(0), "before");
        EXPECT_EQ(Requests(), (std::vector<std::string>{"g6", "g6"}));
        EXPECT_EQ(w.Converter->Param.FixtureXSteps(), 5);
        TearDown();
    }
    {
        SCOPED_TRACE("an unknown tag reads and reports the read's result");
        Tfmmain& w = OpenOnPeer(Device({{"g6", Line("g6:1;2;3;4;")}}));
        w.HomeX1Click(10);
        EXPECT_EQ(w.StatusPanelText(0), "Set Home:.." + kSuccess);
        EXPECT_EQ(Requests(), std::vector<std::string>{"g6"});
    }
}

class JogHomingOnSimulator : public CncWindowTest {
protected:
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }
    Vx7Simulator simulator_;
};

// The real device link while the engine polls: the jog moves the machine,
// the homes change what the live display shows.
TEST_F(JogHomingOnSimulator, JogThenFixtureAndMachineHome)
{
    SimOptions options;
    options.TimeScale = 20;
    const std::string path = simulator_.Start(options);
    WriteSettings("[Ports]\nCOM7=" + path + "\n");
    Tfmmain& w = OpenWindow();
    w.ed_comnr->setText(QStringLiteral("7"));
    w.BtnComportClick();
    ASSERT_TRUE(w.Engine);
    w.Converter->Param.SetUnitsPerStep(0.5);
    // The live display catches up with the device within a few polls.
    const auto shows = [](const QLabel* label, const char* text) {
        return WaitUntil([&] { return label->text() == Localized(text); }, 5000);
    };

    w.cb_step->setEditText(QStringLiteral("125"));
    w.btn_xplus->click();
    EXPECT_EQ(w.StatusPanelText(0), "relative X+:.." + kSuccess);
    EXPECT_TRUE(shows(w.lb_cax, "125,0000")) << w.lb_cax->text().toStdString();
    EXPECT_TRUE(shows(w.lb_runstate, "STOPPED")) << w.lb_runstate->text().toStdString();

    w.HomeX1Click(5); // fixture X
    EXPECT_EQ(w.StatusPanelText(0), "Set Home:.." + kSuccess);
    EXPECT_DOUBLE_EQ(w.Converter->Param.FixtureX(), 125.0);
    EXPECT_TRUE(shows(w.lb_fax, "0,0000")) << w.lb_fax->text().toStdString();

    w.HomeX1Click(0); // machine X: the fixture keeps its number
    EXPECT_EQ(w.StatusPanelText(0), "Set Home:.." + kSuccess);
    EXPECT_TRUE(shows(w.lb_cax, "0,0000")) << w.lb_cax->text().toStdString();
    EXPECT_TRUE(shows(w.lb_fax, "-125,0000")) << w.lb_fax->text().toStdString();
    EXPECT_DOUBLE_EQ(w.Converter->Param.FixtureX(), 125.0);

    w.HomeX1Click(5); // at the same spot the fixture origin becomes 0
    EXPECT_EQ(w.Converter->Param.FixtureX(), 0.0);
    EXPECT_TRUE(shows(w.lb_fax, "0,0000")) << w.lb_fax->text().toStdString();
}

} // namespace
