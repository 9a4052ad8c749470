// Saves pictures of both tabs of the main window for a look at the layout:
// cnc_screenshots <cnc.png> <settings.png> [job file]
#include "UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    Tfmmain window(QDir::temp().filePath(QStringLiteral("cnc-screenshot-settings.ini")).toStdString());
    if (argc > 3) {
        window.LoadGCodeFile(QString::fromLocal8Bit(argv[3]));
        window.TranslateJob();
    }
    window.SetStatusText(QStringLiteral("Open ComPort:..SUCCESS (0x00000000)"));
    window.show();
    QApplication::processEvents();
    bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
    window.PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    saved = window.grab().save(QString::fromLocal8Bit(argv[2])) && saved;
    return saved ? 0 : 1;
}
