// Saves a picture of the main window in the middle of a job streamed to the
// in-process simulator, for a look at the live display:
// cnc_job_screenshot <picture.png> <job file>
#include "UnitMain.h"
#include "Vx7Simulator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <fstream>
#include <functional>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    SimOptions options;
    options.TimeScale = 4;
    Vx7Simulator simulator;
    const std::string device = simulator.Start(options);
    const std::string settings = QDir::temp().filePath(QStringLiteral("cnc-job-screenshot.ini")).toStdString();
    // 0.01 mm per step, written with the locale's separator like the window does.
    std::ofstream(settings) << "[Ports]\nCOM7=" << device << "\n[Settings]\nLengthUnit=0\nUnitsPerStep=0"
                            << QLocale::system().decimalPoint().toStdString() << "01\n";
    Tfmmain window(settings);
    window.show();
    window.ed_comnr->setText(QStringLiteral("7"));
    window.LoadGCodeFile(QString::fromLocal8Bit(argv[2]));
    window.BtnComportClick();
    window.btn_runClick();
    // Half of the listing executed, or five seconds at most.
    QElapsedTimer clock;
    clock.start();
    const auto count = static_cast<qlonglong>(window.GCodeLineCount());
    const auto halfDone = [&] {
        const qlonglong line = window.lb_cnum->text().toLongLong();
        return line >= count / 2 && line < count;
    };
    while (clock.elapsed() < 5000 && !halfDone())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
    // STOP and disconnect as a user would; closing a window whose job still
    // runs would first ask, with nobody to answer.
    window.btn_stopClick();
    const auto serveUntil = [&](const std::function<bool()>& done) {
        clock.restart();
        while (clock.elapsed() < 5000 && !done())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    serveUntil([&] { return !window.JobRunning(); });
    window.BtnComportClick();
    serveUntil([&] { return !window.Engine; });
    simulator.Stop();
    return saved ? 0 : 1;
}
