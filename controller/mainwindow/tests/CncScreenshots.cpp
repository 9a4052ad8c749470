// Saves pictures of the main window's tabs for a look at the layout:
// cnc_screenshots <cnc.png> <settings.png> <offsets.png> <machine.png> [job file]
#include "UnitMain.h"

#include "uVX7Converter.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

namespace {

// Two offsets set, in millimetres, for the offsets table.
void ShowSomeOffsets(Tfmmain& window)
{
    TGCodeParam& param = window.Converter->Param;
    param.SetLengthUnit(false);
    param.SetUnitsPerStep(0.001);
    CoordinateSystems& c = param.Coordinates;
    c.Fixture[0] = {12500, 30000, -2000};
    c.Fixture[1] = {112500, 30000, -2000};
    c.FixtureSet = 0b11;
    window.ShowCoordinates();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 5)
        return 2;
    Tfmmain window(QDir::temp().filePath(QStringLiteral("cnc-screenshot-settings.ini")).toStdString());
    if (argc > 5) {
        window.LoadGCodeFile(QString::fromLocal8Bit(argv[5]));
        window.TranslateJob();
    }
    window.SetStatusText(QStringLiteral("Open ComPort:..SUCCESS (0x00000000)"));
    window.show();
    QApplication::processEvents();
    bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
    window.PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    saved = window.grab().save(QString::fromLocal8Bit(argv[2])) && saved;
    ShowSomeOffsets(window);
    window.PageControl1->setCurrentIndex(2);
    QApplication::processEvents();
    saved = window.grab().save(QString::fromLocal8Bit(argv[3])) && saved;
    window.PageControl1->setCurrentIndex(3);
    QApplication::processEvents();
    saved = window.grab().save(QString::fromLocal8Bit(argv[4])) && saved;
    return saved ? 0 : 1;
}
