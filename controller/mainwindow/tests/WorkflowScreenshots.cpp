// Saves the pictures of the job workflow for the user guide: the window at
// a parked tool change with its box, and the offer to resume the job that
// was stopped there:
// cnc_workflow_screenshots <tool-change.png> <resume-offer.png> <job file>
#include "UnitMain.h"
#include "Vx7Simulator.h"
#include "uVX7Converter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <fstream>
#include <functional>

namespace {

bool ServeUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !done())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The window with a box over its middle, as the screen shows them.
QPixmap WithBox(QWidget& window, QWidget& box)
{
    QPixmap picture = window.grab();
    const QPixmap boxPicture = box.grab();
    QPainter painter(&picture);
    painter.drawPixmap((picture.width() - boxPicture.width()) / 2, (picture.height() - boxPicture.height()) / 2,
                       boxPicture);
    return picture;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 4)
        return 2;
    SimOptions options;
    options.TimeScale = 20;
    Vx7Simulator simulator;
    const std::string device = simulator.Start(options);
    const std::string settings = QDir::temp().filePath(QStringLiteral("cnc-workflow.ini")).toStdString();
    std::ofstream(settings) << "[Ports]\nCOM7=" << device << "\n[Settings]\nLengthUnit=0\nUnitsPerStep=0.01\n"
                            << "[Machine]\nSafeZ=10\nToolChange.Park=1\nToolChange.X=0\nToolChange.Y=0\n";
    Tfmmain window(settings);
    window.show();
    window.ed_comnr->setText(QStringLiteral("7"));
    window.BtnComportClick();
    // Homed, as far as the picture goes: the park needs the reference, and
    // the preview's notes follow it.
    window.Converter->Param.ReferenceKnown = {true, true, true};
    window.LoadGCodeFile(QString::fromLocal8Bit(argv[3]));
    ServeUntil([&] { return window.PreviewShown(); });
    window.btn_runClick();
    QMessageBox* box = nullptr;
    ServeUntil([&] { return (box = window.findChild<QMessageBox*>(QStringLiteral("ProgramStopBox"))) != nullptr; });
    bool saved = box != nullptr && WithBox(window, *box).save(QString::fromLocal8Bit(argv[1]));

    // STOP at the tool change, as a power cut would leave it; then the
    // window's offer, as at the next start.
    window.btn_stopClick();
    ServeUntil([&] { return !window.JobRunning(); });
    window.BtnComportClick();
    ServeUntil([&] { return !window.Engine; });
    window.AskYesNo = [&](const QString& text) {
        QMessageBox question(QMessageBox::Question, window.windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                             &window);
        question.show();
        QApplication::processEvents();
        saved = WithBox(window, question).save(QString::fromLocal8Bit(argv[2])) && saved;
        return false;
    };
    window.OfferJobResume();
    simulator.Stop();
    return saved ? 0 : 1;
}
