// Both panel dialogs with every value label at its widest: no text cut off
// and no control covering another, at the client size the dialog really has.
#include "LayoutChecks.h"
#include "UnitCmds.h"
#include "UnitI2C.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(const TPortHandle&)> make;
};

TEST(PanelLayout, WidestValuesShowInFullAndNoControlCoversAnother)
{
    const std::vector<DialogCase> dialogs = {
        {"device commands", [](const TPortHandle& port) { return std::make_unique<TfmVX7>(nullptr, port); }},
        {"I2C bus", [](const TPortHandle& port) { return std::make_unique<TfmI2C>(nullptr, port); }},
    };
    TPortHandle port = INVALID_PORT_HANDLE;
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make(port);
        ShowWidestValues(*dialog);
        dialog->show();
        QApplication::processEvents();
        ExpectValueLabelsUncut(*dialog);
        ExpectNoOverlaps(*dialog);
    }
}

} // namespace
