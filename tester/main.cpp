// VX7: the stand-alone device test program.
#include "PortTable.h"
#include "SettingsFile.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // "COM" + n resolves through the Ports section of the settings file.
    const std::string settingsPath = SettingsPathBesideProgram();
    SettingsFile settings(settingsPath);
    settings.Load();
    SetComPortTable(settings.Ports());

    Tfmmain fmmain(settingsPath);
    fmmain.show();
    return application.exec();
}
