// The operator at a program stop and at RESUME: a box of its own that does
// not hold the window tells what to do (change the tool, start or stop a
// spindle switched by hand), and RESUME after a pause first asks whether
// such a spindle runs again.
#include "UnitMain.h"

#include "EngineThread.h"
#include "HandSpindle.h"
#include "JobMessages.h"
#include "LineStore.h"

#include <QMessageBox>
#include <QPushButton>

void Tfmmain::ShowProgramStopWords(const QString& text)
{
    CloseProgramStop();
    auto* box = new QMessageBox(QMessageBox::Information, windowTitle(), text, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("ProgramStopBox"));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* resume = box->addButton(QStringLiteral("Resume"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box->setDefaultButton(resume);
    connect(box, &QMessageBox::buttonClicked, this, [this, resume](QAbstractButton* button) {
        if (button == resume)
            btn_resumeClick();
    });
    programStopBox_ = box;
    box->show();
}

void Tfmmain::CloseProgramStop()
{
    if (programStopBox_)
        programStopBox_->close();
    programStopBox_ = nullptr;
}

// Called with every publish of the engine: a stop is told once, and its box
// goes as soon as the job moves on or ends.
void Tfmmain::FollowProgramStop(const TEngineThread& engine)
{
    const bool held = engine.RunMode == 2 && engine.HeldAtStop.has_value();
    if (held && !atProgramStop_) {
        const QString text = QString::fromLocal8Bit(JobStopText(*engine.HeldAtStop).c_str());
        SetStatusText(text);
        ShowProgramStop(text);
    }
    if (!held)
        CloseProgramStop();
    atProgramStop_ = held;
    heldStop_ = held ? engine.HeldAtStop : std::nullopt;
}

// A spindle switched by hand is often stopped during a pause; the job must
// not go on into the work with it standing.
bool Tfmmain::HandSpindleReadyToResume()
{
    if (publishedMode_ != 2 || atProgramStop_)
        return true;
    const std::optional<std::string> spindle = HandSpindleBefore(*vx7Lines_, jobRow_);
    if (!spindle)
        return true;
    return AskYesNo(QStringLiteral("The spindle is switched by hand, and the job goes on with it running (%1).\n\n"
                                   "Is the spindle running?")
                        .arg(QString::fromLatin1(spindle->c_str())));
}
