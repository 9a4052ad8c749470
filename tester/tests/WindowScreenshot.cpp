// Saves a picture of the test program's window for a look at its layout,
// every value label showing its widest text:
// vx7_window_screenshot <window.png> [<i2c-page.png>]
#include "Unit1.h"
#include "ValueFieldLabel.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    Tfmmain fmmain;
    for (TValueFieldLabel* label : fmmain.findChildren<TValueFieldLabel*>())
        label->setText(label->WidestText());
    fmmain.show();
    QApplication::processEvents();
    bool saved = fmmain.grab().save(QString::fromLocal8Bit(argv[1]));
    if (argc > 2) {
        fmmain.PageControl1->setCurrentIndex(1);
        QApplication::processEvents();
        saved = saved && fmmain.grab().save(QString::fromLocal8Bit(argv[2]));
    }
    return saved ? 0 : 1;
}
