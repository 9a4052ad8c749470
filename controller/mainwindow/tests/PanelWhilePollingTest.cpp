// The device command panel opened from the main window while the engine
// polls the device: each request is answered before the next one is
// written, and the panel logs its own results.
#include "CncTestSupport.h"

#include "EngineThread.h"
#include "OnePanelStatusBar.h"
#include "PanelTestSupport.h"
#include "ScriptedPeer.h"
#include "UnitCmds.h"
#include "WaitUntil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Answers every word; a short delay per reply widens the window in which
// a second writer would be caught.
ScriptedPeer::Step Answer(const std::string& request)
{
    static const std::map<std::string, std::string> replies = {
        {"g10", "g10:1201;0;0;0;0;0;0;"}, {"g8", "g8:80001201;"}, {"g6", "g6:1;-2;3;-4;"}, {"g0", "g0:103;"}};
    const std::string word = request.substr(0, request.find_first_of(": "));
    const auto found = replies.find(word);
    return {Line(found != replies.end() ? found->second : word + ":;"), 1ms};
}

struct PanelPress {
    const char* button;
    const char* request;
    const char* log;
};

class PanelWhilePollingTest : public CncWindowTest {
protected:
    void TearDown() override
    {
        CloseWindow();
        peer_.reset();
    }
    std::unique_ptr<ScriptedPeer> peer_;
};

TEST_F(PanelWhilePollingTest, PanelAndEngineExchangesStayApart)
{
    const PanelPress presses[] = {
        {"btn_hstop", "d", "hardstop:..SUCCESS (0x00000000)"},
        {"btn_status", "g8", "get status:..SUCCESS (0x00000000)"},
        {"btn_rel", "s50: x100 ", "relative:..SUCCESS (0x00000000)"},
        {"btn_getposition", "g6", "get act. position:..SUCCESS (0x00000000)"},
        {"btn_version", "g0", "get version:..SUCCESS (0x00000000)"},
        {"btn_sstop", "t", "softstop:..SUCCESS (0x00000000)"},
    };
    peer_ = std::make_unique<ScriptedPeer>(ScriptedPeer::Responder(Answer));
    WriteSettings("[Ports]\nCOM7=" + peer_->DevicePath() + "\n");
    Tfmmain& w = OpenWindow();
    TfmVX7 panel(&w, w.PortHandle);
    panel.Panel()->SetErrorReporter([this](const QString& text) { messages_ << text; });
    w.SetPanels(nullptr, &panel);
    w.ed_comnr->setText(QStringLiteral("7"));
    w.BtnComportClick();
    ASSERT_TRUE(w.Engine);
    const auto g10Count = [this] {
        const auto requests = peer_->Requests();
        return std::count(requests.begin(), requests.end(), std::string("g10"));
    };
    ASSERT_TRUE(WaitUntil([&] { return g10Count() > 10; }));

    std::vector<QString> logs;
    // The panel is modal: the presses run from inside its event loop, with
    // the engine's calls to the window still being served.
    QTimer::singleShot(0, &panel, [&] {
        SetEditText(&panel, "ed_x", QStringLiteral("100"));
        for (const PanelPress& press : presses) {
            const auto before = g10Count();
            if (!WaitUntil([&] { return g10Count() > before + 2; })) {
                ADD_FAILURE() << "the engine stopped polling before " << press.button;
                break;
            }
            Click(&panel, press.button);
            logs.push_back(Child<TOnePanelStatusBar>(&panel, "StatusBar1")->PanelText());
        }
        panel.accept();
    });
    w.btn_vx7->click();

    EXPECT_FALSE(peer_->RequestsOverlapped());
    ASSERT_EQ(logs.size(), std::size(presses));
    for (std::size_t i = 0; i < logs.size(); ++i)
        EXPECT_EQ(logs[i], presses[i].log) << presses[i].button;
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(Child<QLabel>(&panel, "lb_version")->text(), "V1.03");

    // On the wire: the panel's requests whole and in order, each after
    // some polls (the connection's start-up requests come first).
    const std::vector<std::string> requests = peer_->Requests();
    std::vector<std::string> panelRequests;
    std::vector<bool> polledBefore;
    bool polled = false;
    for (const std::string& request : requests) {
        if (request == "g10") {
            polled = true;
            continue;
        }
        panelRequests.push_back(request);
        polledBefore.push_back(polled);
        polled = false;
    }
    ASSERT_GE(panelRequests.size(), std::size(presses));
    const std::size_t first = panelRequests.size() - std::size(presses);
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        EXPECT_EQ(panelRequests[first + i], presses[i].request);
        EXPECT_TRUE(polledBefore[first + i]) << presses[i].button;
    }
    EXPECT_TRUE(w.Engine) << "the engine kept running behind the panel";
}

} // namespace
