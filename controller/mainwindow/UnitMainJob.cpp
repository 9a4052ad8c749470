// Job loading and translation: "Load File", TranslateJob and the run
// buttons' requests.
#include "UnitMain.h"

#include "EngineThread.h"
#include "LineListModel.h"
#include "GCodeFileLoader.h"
#include "JobStateRecorder.h"
#include "LineStore.h"
#include "TranslateJob.h"
#include "upathdll.h"
#include "uVX7Converter.h"

#include <QListView>

void Tfmmain::ClearListings()
{
    DropPreview();
    jobOrigin_.reset();
    jobStartModal_.reset();
    loadedFingerprint_.reset();
    WatchJobFile({});
    gcodeModel_->Replace([](LineStore& lines) { lines.Clear(); });
    vx7Model_->Replace([](JobListing& lines) { lines.Clear(); });
}

void Tfmmain::btn_fileClick()
{
    ClearListings();
    const QString path = ChooseGCodeFile();
    if (path.isEmpty())
        return;
    LoadGCodeFile(path);
}

bool Tfmmain::LoadGCodeFile(const QString& path)
{
    std::string error;
    DropPreview();
    jobOrigin_.reset();
    jobStartModal_.reset();
    loadedFingerprint_.reset();
    // A run asked for and not yet begun would record the new lines.
    if (!JobRunning())
        jobState_.reset();
    gcodeModel_->Replace([&](LineStore& lines) {
        lines.Clear();
        ::LoadGCodeFile(path.toLocal8Bit().toStdString(), lines, error);
    });
    if (!error.empty()) {
        WatchJobFile({});
        ShowMessage(QString::fromLocal8Bit(error.c_str()));
        return false;
    }
    // What a job state names: a file read again may have changed since.
    loadedFingerprint_ = FingerprintFile(path.toLocal8Bit().toStdString(), error);
    WatchJobFile(path);
    RememberJobFile(path);
    StartPreview();
    return true;
}

bool Tfmmain::TranslateJob()
{
    return TranslateIntoListing(PresentSteps()) && VX7LineCount() > 0;
}

TravelGuard Tfmmain::WindowTravel() const
{
    return MachineTravel(machineSetup_, settingsUnitsPerStep_, settingsInch_, Converter->Param.ReferenceKnown);
}

bool Tfmmain::MayRunWithin(const JobListing& listing, const std::array<std::int32_t, 3>& start)
{
    QString unchecked;
    for (std::size_t axis = 0; axis < 3; ++axis)
        if (machineSetup_.Axes[axis].Travel && !Converter->Param.ReferenceKnown[axis])
            unchecked += (unchecked.isEmpty() ? QString() : QStringLiteral(", ")) + QChar(u'X' + static_cast<char16_t>(axis));
    if (!unchecked.isEmpty() &&
        !AskYesNo(QStringLiteral("The machine has no reference on %1, so the travel cannot be checked there.\n\n"
                                 "Run the job unchecked? (No: press Home first.)")
                      .arg(unchecked)))
        return false;
    const std::optional<std::string> refusal =
        CheckTravel(listing, StepPoint{start[0], start[1], start[2], 0}, WindowTravel());
    if (!refusal)
        return true;
    ShowMessage(QString::fromLocal8Bit(refusal->c_str()));
    return false;
}

bool Tfmmain::TranslateIntoListing(const JobStartSteps& start)
{
    const TranslateOutcome outcome = TranslateFrom(start);
    if (outcome.Result != RESULT_SUCCESS) {
        SelectGCodeLine(static_cast<int>(outcome.LineIndex));
        ShowMessage(QString::fromLocal8Bit(TranslateErrorText(outcome).c_str()));
        return false;
    }
    return true;
}

TranslateOutcome Tfmmain::TranslateFrom(const JobStartSteps& start)
{
    vx7Model_->Replace([](JobListing& lines) { lines.Clear(); });
    JobLines->Clear();
    translatedParam_ = Converter->Param;
    TranslateOutcome outcome = ::TranslateJob(*Converter, *gcodeLines_, *JobLines, start);
    // The device listing was emptied above, so taking the lines over whole
    // is the same as appending them, without a copy.
    if (outcome.Result == RESULT_SUCCESS)
        vx7Model_->Replace([this](JobListing& lines) { std::swap(lines, *JobLines); });
    JobLines->Clear();
    // Carried over as the device runs past their lines.
    coordinateLog_.Start(outcome.Result == RESULT_SUCCESS ? Converter->CoordinateChanges()
                                                          : std::vector<CoordinateChange>{});
    translatedFrom_ = TranslatedStart{start, outcome.Result == RESULT_SUCCESS && outcome.StartDependent};
    return outcome;
}

// The job's first fetch, before anything is sent: a job whose device lines
// came out of its start position, and a machine that moved since RUN
// translated it, get it translated again from where the machine stands,
// and its travel checked from there. A job that does not translate or
// leaves the travel from there sends nothing, and says why once the engine
// is on its way.
void Tfmmain::TranslateAgainIfMoved(TEngineThread& engine)
{
    const std::optional<TranslatedStart> translated = std::exchange(translatedFrom_, std::nullopt);
    const JobStartSteps present{engine.Acts.PosX, engine.Acts.PosY, engine.Acts.PosZ};
    if (!translated || translated->Start == present)
        return;
    TranslateOutcome outcome;
    if (translated->Dependent) {
        // The translation at RUN has left the job's end state in the
        // parameters; this one starts where that one did.
        if (jobStartModal_)
            RestoreModal(Converter->Param, *jobStartModal_);
        outcome = TranslateFrom(present);
        translatedFrom_.reset();
        jobOrigin_ = present;
    }
    // The travel as well, from where the machine stands: a refused job
    // sends nothing.
    if (outcome.Result == RESULT_SUCCESS) {
        const std::optional<std::string> refusal =
            CheckTravel(*vx7Lines_, StepPoint{present[0], present[1], present[2], 0}, WindowTravel());
        if (!refusal)
            return;
        vx7Model_->Replace([](JobListing& lines) { lines.Clear(); });
        const QString text = QString::fromLocal8Bit(refusal->c_str());
        QMetaObject::invokeMethod(this, [this, text] { ShowMessage(text); }, Qt::QueuedConnection);
        return;
    }
    const QString text = QString::fromLocal8Bit(TranslateErrorText(outcome).c_str());
    const int line = static_cast<int>(outcome.LineIndex);
    QMetaObject::invokeMethod(
        this,
        [this, text, line] {
            SelectGCodeLine(line);
            ShowMessage(text);
        },
        Qt::QueuedConnection);
}

void Tfmmain::SelectGCodeLine(int index)
{
    const QModelIndex entry = gcodeModel_->index(index);
    lb_gcode->setCurrentIndex(entry);
    lb_gcode->scrollTo(entry);
}

int Tfmmain::SelectedGCodeLine() const
{
    const QModelIndex current = lb_gcode->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Tfmmain::btn_runClick()
{
    clearpath();
    if (!ComPortIsOpen(PortHandle))
        return;
    const bool translated = TranslateJob() && MayRunWithin(*vx7Lines_, PresentSteps());
    if (translated) {
        jobFirstLine_ = 0;
        jobOrigin_ = PresentSteps();
        jobStartModal_ = ModalOf(*translatedParam_);
        StartJobState(-1);
    } else {
        translatedFrom_.reset();
    }
    RequestRunMode(translated ? 1 : 0);
}

void Tfmmain::btn_stopClick()
{
    RequestRunMode(0);
}

void Tfmmain::btn_pauseClick()
{
    RequestRunMode(2);
}

void Tfmmain::btn_resumeClick()
{
    if (MeasureNewTool())
        return;
    if (HandSpindleReadyToResume())
        RequestRunMode(3);
}

// The buttons only write the request; the engine takes it at its next
// status display.
void Tfmmain::RequestRunMode(std::uint8_t mode)
{
    RunRequest = mode;
    runRequestGuard_.Pressed();
}

std::size_t Tfmmain::GCodeLineCount() const
{
    return gcodeLines_->Count();
}

std::size_t Tfmmain::VX7LineCount() const
{
    return vx7Lines_->Count();
}

std::string_view Tfmmain::VX7LineText(std::size_t index) const
{
    return vx7Lines_->Line(index);
}

std::uint32_t Tfmmain::VX7LineTag(std::size_t index) const
{
    return vx7Lines_->Tag(index);
}
