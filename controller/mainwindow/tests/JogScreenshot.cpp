// Saves a picture of the screen with the "CNC" tab, its jog pad and the
// homing menu open on "Machine", for a look at both tools:
// cnc_jog_screenshot <picture.png>
#include "UnitMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    Tfmmain window(QDir::temp().filePath(QStringLiteral("cnc-jog-screenshot-settings.ini")).toStdString());
    window.SetStatusText(QStringLiteral("relative X+:..SUCCESS (0x00000000)"));
    window.move(0, 0);
    window.show();
    bool saved = false;
    QTimer::singleShot(300, &window, [&] {
        const QPoint at = window.lb_homing->mapToGlobal(window.lb_homing->rect().center());
        window.MenuHoming->popup(at);
        QAction* machine = window.MenuHoming->actions().value(0);
        window.MenuHoming->setActiveAction(machine);
        if (machine != nullptr && machine->menu() != nullptr)
            machine->menu()->popup(window.MenuHoming->geometry().topRight() +
                                   QPoint(0, window.MenuHoming->actionGeometry(machine).top()));
    });
    QTimer::singleShot(900, &window, [&] {
        saved = QApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
        QApplication::quit();
    });
    QApplication::exec();
    return saved ? 0 : 1;
}
