// The job state file: written while a job runs, so that the job can be
// taken up again after a power cut or a crash, through run from a line
// and its approach.
#include "UnitMain.h"

#include "EngineThread.h"
#include "JobMessages.h"
#include "JobResume.h"
#include "JobStateRecorder.h"
#include "LineStore.h"
#include "LocaleNumbers.h"
#include "LocalTexts.h"
#include "uVX7Converter.h"

#include <QFileInfo>

void Tfmmain::StartJobState(std::int32_t firstLine)
{
    jobState_.reset();
    // A file that could not be read again for its hash cannot be resumed.
    if (!loadedFingerprint_ || !translatedParam_ || loadedFile_.isEmpty())
        return;
    jobState_ = RecordJob(loadedFile_.toLocal8Bit().toStdString(), *loadedFingerprint_, settingsPath_, firstLine,
                          *translatedParam_, Converter->Line.DecimalSep, *gcodeLines_);
}

// At the first fetch, once a translation again has settled where the job
// begins; a job that sends nothing leaves the last state as it was.
void Tfmmain::BeginJobState(const TEngineThread& engine)
{
    if (!jobState_ || jobState_->Begun() || !jobOrigin_ || VX7LineCount() == 0)
        return;
    jobState_->Begin(*jobOrigin_, engine.Acts.CurrentLine, std::chrono::steady_clock::now());
}

void Tfmmain::RecordJobState(const TEngineThread& engine)
{
    if (!jobState_)
        return;
    jobState_->Report(engine.Acts.CurrentLine, engine.RunMode == 2, std::chrono::steady_clock::now());
    if (const std::optional<std::string> error = jobState_->TakeWriteError()) {
        const QString text = LocalText(*error);
        QMetaObject::invokeMethod(this, [this, text] { ShowMessage(text); }, Qt::QueuedConnection);
    }
}

// A job that never began (it sent nothing) leaves the last state alone.
void Tfmmain::EndJobState(bool finished)
{
    if (jobState_ && jobState_->Begun())
        jobState_->End(finished, stored_.Acts.CurrentLine, std::chrono::steady_clock::now());
    jobState_.reset();
}

void Tfmmain::OfferJobResume()
{
    const std::string statePath = JobStatePath(settingsPath_);
    const JobStateRead read = ReadJobState(statePath);
    // Nothing to say at start about a job that finished, or none.
    if (read.Outcome == JobStateRead::Kind::Missing ||
        (read.Outcome == JobStateRead::Kind::Read && read.State.Phase == JobPhase::Finished))
        return;
    btn_resumejobClick();
}

void Tfmmain::btn_resumejobClick()
{
    if (JobRunning() || RunRequest != 0)
        return;
    const std::string statePath = JobStatePath(settingsPath_);
    const JobStateRead read = ReadJobState(statePath);
    const std::string refusal = ResumeRefusal(read, statePath, settingsPath_);
    if (!refusal.empty()) {
        ShowMessage(LocalText(refusal));
        return;
    }
    ResumeJob(read.State);
}

void Tfmmain::ResumeJob(const JobState& state)
{
    const QString path = QString::fromLocal8Bit(state.JobPath.c_str());
    const bool loaded = QFileInfo(loadedFile_) == QFileInfo(path) && loadedFingerprint_ == state.Job;
    if (!loaded && !LoadGCodeFile(path))
        return;
    const int row = static_cast<int>(ResumeLine(state));
    SelectGCodeLine(row);
    const std::string summary =
        ResumeSummary(state, *gcodeLines_, settingsUnitsPerStep_, settingsInch_, DecimalSeparator().toLatin1());
    if (!AskYesNo(QStringLiteral("The last job did not finish.\n\n%1\n\nResume it from line %2? The approach to "
                                 "where it stood is shown before anything moves.")
                      .arg(LocalText(summary), QString::number(row + 1))))
        return;
    if (!ComPortIsOpen(PortHandle)) {
        ShowMessage(QStringLiteral("The job is loaded at line %1. Connect to the device%2, then press \"Resume job\".")
                        .arg(QString::number(row + 1), state.ReferenceKnown == std::array<bool, 3>{}
                                                           ? QString()
                                                           : QStringLiteral(" and home the machine")));
        return;
    }
    if (const std::string refusal = ReferenceRefusal(state, Converter->Param.ReferenceKnown); !refusal.empty()) {
        ShowMessage(LocalText(refusal));
        return;
    }
    TGCodeParam start = Converter->Param;
    RestoreJobStart(start, state);
    if (const std::string mismatch = ResumeMismatch(state, start, Converter->Line.DecimalSep, *gcodeLines_);
        !mismatch.empty()) {
        ShowMessage(LocalText("The job cannot be resumed: " + mismatch + "."));
        return;
    }
    // Translated as the run that was cut off: from its origin, with the
    // modal state and offsets it began with. The offsets set since stay
    // the window's.
    const CoordinateSystems present = Converter->Param.Coordinates;
    Converter->Param.Coordinates = state.StartCoordinates;
    jobOrigin_ = state.Origin;
    jobStartModal_ = state.StartModal;
    RunFromLineClick(row);
    Converter->Param.Coordinates = present;
}
