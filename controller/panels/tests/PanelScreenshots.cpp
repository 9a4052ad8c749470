// Saves pictures of both panel dialogs for a look at their layout, every
// value label showing its widest text:
// panel_screenshots <commands.png> <i2c.png>
#include "UnitCmds.h"
#include "UnitI2C.h"
#include "ValueFieldLabel.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    TPortHandle port = INVALID_PORT_HANDLE;
    TfmVX7 commands(nullptr, port);
    commands.StatusText(QStringLiteral("get version:..ERR_COM_TIMEOUT (0x20010003)"));
    for (TValueFieldLabel* label : commands.findChildren<TValueFieldLabel*>())
        label->setText(label->WidestText());
    commands.show();
    TfmI2C i2c(nullptr, port);
    i2c.Panel()->AppendMemoLine(QStringLiteral("A1B2"));
    i2c.StatusText(QStringLiteral("read i2c:..SUCCESS (0x00000000)"));
    i2c.show();
    QApplication::processEvents();
    const bool saved = commands.grab().save(QString::fromLocal8Bit(argv[1])) && i2c.grab().save(QString::fromLocal8Bit(argv[2]));
    return saved ? 0 : 1;
}
