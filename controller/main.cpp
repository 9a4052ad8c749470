// VX7_CNC: creates the main window and the two manual panels, then runs the
// message loop until the main window closes.
#include "QuitSignals.h"
#include "SettingsFile.h"
#include "UnitI2C.h"
#include "UnitCmds.h"
#include "UnitMain.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

int main(int argc, char** argv)
{
    // Before the application object starts its threads.
    const bool signalsBlocked = QuitSignals::Block();
    QApplication application(argc, argv);
    Tfmmain fmmain(SettingsPathBesideProgram());
    // A signal has nobody to ask.
    QuitSignals quitSignals([&fmmain] { fmmain.CloseWithoutAsking(); });
    if (signalsBlocked && !quitSignals.Active())
        QuitSignals::Unblock();
    fmmain.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fmmain.size(),
                                           QApplication::primaryScreen()->availableGeometry()));
    TfmI2C fmI2C(&fmmain, fmmain.PortHandle);
    TfmVX7 fmVX7(&fmmain, fmmain.PortHandle);
    fmmain.SetPanels(&fmI2C, &fmVX7);
    fmmain.show();
    // Once the window is up: a job cut off by a power cut or a crash.
    QTimer::singleShot(0, &fmmain, [&fmmain] { fmmain.OfferJobResume(); });
    return QApplication::exec();
}
