// Job loading and translation: "Load File", TranslateJob and the run
// buttons' requests.
#include "UnitMain.h"

#include "LineListModel.h"
#include "GCodeFileLoader.h"
#include "LineStore.h"
#include "TranslateJob.h"
#include "upathdll.h"
#include "uVX7Converter.h"

#include <QListView>

void Tfmmain::ClearListings()
{
    DropPreview();
    jobOrigin_.reset();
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
    gcodeModel_->Replace([&](LineStore& lines) {
        lines.Clear();
        ::LoadGCodeFile(path.toLocal8Bit().toStdString(), lines, error);
    });
    if (!error.empty()) {
        ShowMessage(QString::fromLocal8Bit(error.c_str()));
        return false;
    }
    StartPreview();
    return true;
}

bool Tfmmain::TranslateJob()
{
    return TranslateIntoListing() && VX7LineCount() > 0;
}

bool Tfmmain::TranslateIntoListing()
{
    vx7Model_->Replace([](JobListing& lines) { lines.Clear(); });
    JobLines->Clear();
    const TranslateOutcome outcome = ::TranslateJob(*Converter, *gcodeLines_, *JobLines);
    if (outcome.Result != RESULT_SUCCESS) {
        SelectGCodeLine(static_cast<int>(outcome.LineIndex));
        ShowMessage(QString::fromLocal8Bit(TranslateErrorText(outcome).c_str()));
        JobLines->Clear();
        return false;
    }
    // The device listing was emptied above, so taking the lines over whole
    // is the same as appending them, without a copy.
    vx7Model_->Replace([this](JobListing& lines) { std::swap(lines, *JobLines); });
    JobLines->Clear();
    return true;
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
    const bool translated = TranslateJob();
    if (translated) {
        jobFirstLine_ = 0;
        jobOrigin_ = PresentSteps();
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
