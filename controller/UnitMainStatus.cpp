// The live status display: the engine's snapshot turned into the window's
// texts, and the hand-over of the requested run mode.
#include "UnitMain.h"

#include "EngineThread.h"
#include "LineListModel.h"
#include "LineStore.h"
#include "LocaleNumbers.h"
#include "RunStateText.h"
#include "uVX7Converter.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>

void Tfmmain::ShowStatus(TEngineThread& engine)
{
    ShowSnapshot(engine);
    // The job's part of the display (path point, highlighted line,
    // counters, progress, time) joins here together with job streaming.
    engine.RunMode = RunRequest;
    // No explicit repaint: the engine's calls arrive as posted events, so
    // the event loop runs between them and pending paints are never starved.
}

void Tfmmain::ShowSnapshot(const TEngineThread& engine)
{
    const DeviceActs& acts = engine.Acts;
    const TGCodeParam& param = Converter->Param;
    const double x = param.StepsToUnits(acts.PosX);
    const double y = param.StepsToUnits(acts.PosY);
    const double z = param.StepsToUnits(acts.PosZ);
    lb_cax->setText(FormatFixed(x, 4));
    lb_cay->setText(FormatFixed(y, 4));
    lb_caz->setText(FormatFixed(z, 4));
    lb_fax->setText(FormatFixed(x - param.FixtureX(), 4));
    lb_fay->setText(FormatFixed(y - param.FixtureY(), 4));
    lb_faz->setText(FormatFixed(z - param.FixtureZ(), 4));
    lb_cav->setText(FormatFixed(param.VelStepsToUnits(acts.Velocity), 2));
    lb_cnum->setText(QString::number(static_cast<std::uint32_t>(acts.CurrentLine)));
    for (int bit = 0; bit < 8; ++bit) {
        SwitchBoxes[bit]->setChecked(((acts.Switches >> bit) & 1U) != 0);
        FlagBoxes[bit]->setChecked(((acts.FlagBits >> bit) & 1U) != 0);
    }
    lb_runstate->setText(QString::fromLatin1(RunStateText(acts.RunState).c_str()));
    cb_fifoenabled->setChecked(acts.FifoEnabled != 0);
    cb_error->setChecked(acts.ErrorBit != 0);
    cb_delay->setChecked(acts.DelayBit != 0);
}

void Tfmmain::FetchLine(TEngineThread& engine)
{
    const std::size_t count = VX7LineCount();
    if (count == 0 || engine.LineIndex < 0 || static_cast<std::size_t>(engine.LineIndex) > count - 1) {
        engine.LineIndex = -1;
        engine.LineText.clear();
        return;
    }
    const auto index = static_cast<std::size_t>(engine.LineIndex);
    lb_vx7code->setCurrentIndex(vx7Model_->index(static_cast<int>(index)));
    const std::uint32_t tag = VX7LineTag(index);
    if (tag != 0)
        engine.LastBufferedLine = tag;
    engine.LineText = std::string(VX7LineText(index));
}

void Tfmmain::UpdateRunControls(TEngineThread& engine)
{
    UpdateControls(engine.RunMode != 0);
    UpdateRunButtons(engine.RunMode);
    RunRequest = engine.RunMode;
}
