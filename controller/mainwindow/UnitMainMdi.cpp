// MDI: a G-code line typed on the CNC tab, translated by the job's own
// translator from where the machine stands, with the same offsets and the
// same travel check, and fed to the device while no job runs. A refused
// line sends nothing. The last fifty lines stay in the settings file
// (section MDI) and come back with Up and Down.
#include "UnitMain.h"

#include "CoordinateChangeLog.h"
#include "SendCommandLine.h"
#include "LocalTexts.h"
#include "SettingsFile.h"
#include "StopRow.h"
#include "TravelCheck.h"
#include "UnitVX7.h"
#include "uVX7Converter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

constexpr const char* MdiSection = "MDI";
constexpr int HistoryCount = 50;
// The number a typed line's moves carry, apart from jobs and the pad.
constexpr std::uint32_t MdiNumber = 600000000;

constexpr const char* HistoryKey = "Line";

} // namespace

// Up and Down walk the history, newest first.
class MdiKeyFilter : public QObject {
public:
    explicit MdiKeyFilter(Tfmmain& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        window_.RecallMdi(key == Qt::Key_Up ? 1 : -1);
        return true;
    }

private:
    Tfmmain& window_;
};

void Tfmmain::InstallMdi()
{
    ed_mdi->installEventFilter(new MdiKeyFilter(*this));
    connect(ed_mdi, &QLineEdit::returnPressed, this, [this] { MdiEnter(); });
    mdiHistory_ = LoadMdiHistory();
    ShowMdiHistory();
}

void Tfmmain::ShowMdiHistory()
{
    lb_mdihistory->clear();
    lb_mdihistory->addItems(mdiHistory_);
}

QStringList Tfmmain::LoadMdiHistory() const
{
    SettingsFile file(settingsPath_);
    file.Load();
    return LocalTexts(file.GetList(MdiSection, HistoryKey, HistoryCount));
}

void Tfmmain::RememberMdi(const QString& line)
{
    mdiHistory_.removeAll(line);
    mdiHistory_.prepend(line);
    while (mdiHistory_.size() > HistoryCount)
        mdiHistory_.removeLast();
    mdiRecall_ = -1;
    ShowMdiHistory();
    SettingsFile file(settingsPath_);
    if (!file.Load())
        return;
    file.SetList(MdiSection, HistoryKey, HistoryCount, LocalTexts(mdiHistory_));
    file.Save();
}

void Tfmmain::RecallMdi(int older)
{
    if (mdiHistory_.isEmpty())
        return;
    mdiRecall_ = std::clamp(mdiRecall_ + older, -1, static_cast<int>(mdiHistory_.size()) - 1);
    ed_mdi->setText(mdiRecall_ < 0 ? QString() : mdiHistory_[mdiRecall_]);
}

// The typed line: refused with its reason, or translated and queued. Lines
// typed while one still runs wait for it.
void Tfmmain::MdiEnter()
{
    const QString text = ed_mdi->text().trimmed();
    if (text.isEmpty())
        return;
    if (!ComPortIsOpen(PortHandle) || !Engine) {
        ShowMessage(QStringLiteral("Not connected: connect to the device first."));
        return;
    }
    if (JobRunning() || MachineRoutineRunning() || HeldJogActive() || outlineRunning_) {
        SetStatusText(QStringLiteral("MDI:..the machine is busy; the line waits in the box"));
        return;
    }
    if (!mdi_.Pending.empty()) {
        SetStatusText(QStringLiteral("MDI:..the line before still runs; the line waits in the box"));
        return;
    }
    RememberMdi(text);
    const StepPoint present{stored_.Acts.PosX, stored_.Acts.PosY, stored_.Acts.PosZ, 0};
    TGCodeConverter& converter = *Converter;
    converter.StartJob({stored_.Acts.PosX, stored_.Acts.PosY, stored_.Acts.PosZ});
    JobListing lines;
    const ResultCode result = TranslateJobLine(converter, text.toLocal8Bit().toStdString(), MdiNumber,
                                               [&lines](std::string_view line, std::uint32_t) {
                                                   // A stop waits for nobody here; the typed line
                                                   // is line 1 of its messages.
                                                   if (!StopRow::Is(line))
                                                       lines.Append(line, 0);
                                               });
    if (result != RESULT_SUCCESS) {
        const TranslateOutcome fault = FaultOf(converter, result, 0);
        std::string why = ResultCodeText(result);
        if (!fault.Detail.empty())
            why += ": " + fault.Detail;
        const QString message = QStringLiteral("MDI:..") + QString::fromLocal8Bit(why.c_str());
        SetStatusText(message);
        ShowMessage(message);
        return;
    }
    if (const std::optional<std::string> refusal = CheckTravel(lines, present, WindowTravel())) {
        const QString message = QStringLiteral("MDI:..") + QString::fromLocal8Bit(refusal->c_str());
        SetStatusText(message);
        ShowMessage(message);
        return;
    }
    ed_mdi->clear();
    mdi_.Changes = converter.CoordinateChanges();
    if (lines.Empty()) {
        // Nothing to move: it ran as it was read.
        TakeOverMdiChanges();
        return;
    }
    for (std::size_t i = 0; i < lines.Count(); ++i)
        mdi_.Pending.emplace_back(lines.Line(i));
    mdi_.Sent = false;
    SetStatusText(QStringLiteral("MDI:..") + text);
    ResetFifo(PortHandle);
    FeedMdi();
    jogFeedTimer_->start();
}

void Tfmmain::TakeOverMdiChanges()
{
    CoordinateChangeLog changes;
    changes.Start(std::move(mdi_.Changes));
    const KeptCoordinates kept = changes.ApplyAll(Converter->Param.Coordinates);
    mdi_ = MdiState{};
    CarryOverJobCoordinates(kept);
    SetStatusText(QStringLiteral("MDI:..done"));
}

bool Tfmmain::MdiRunning() const
{
    return !mdi_.Pending.empty() || mdi_.Sent;
}

// Lines go while the FIFO takes them; the rest on the timer's next tick.
// Once all are in and the device stands with an empty FIFO, the line ran:
// its offsets are taken over.
void Tfmmain::FeedMdi()
{
    while (!mdi_.Pending.empty()) {
        const ResultCode result = SendCommandLine(PortHandle, mdi_.Pending.front());
        if (result == ERR_FIFO_FULL)
            return;
        if (result != RESULT_SUCCESS) {
            mdi_ = MdiState{};
            SetStatusText(QStringLiteral("MDI:..") + QString::fromLocal8Bit(ResultCodeText(result).c_str()));
            StopMotion();
            return;
        }
        mdi_.Pending.pop_front();
        mdi_.Sent = true;
        mdi_.SentAtDisplay = displays_;
    }
    const DeviceActs& acts = stored_.Acts;
    if (!mdi_.Sent || acts.RunState != 0 || acts.FifoEnabled != 0 || acts.DelayBit != 0)
        return;
    // A status read from after the last line went out.
    if (displays_ <= mdi_.SentAtDisplay + 1)
        return;
    TakeOverMdiChanges();
}
