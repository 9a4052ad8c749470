// Small factories for the named controls of the panels and the test
// program: every control carries its member name as its object name.
#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// width 0: as wide as the caption needs.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int width = 0);
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, int width);
QLabel* MakeLabel(QWidget* parent, const QString& caption, const char* name = nullptr);
// A label for a device value, with room for the widest of the texts in widest.
QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& initial, QStringList widest);
// The compact font of the panels, set on a panel before its controls exist.
void UsePanelFont(QWidget* panel);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, bool checked = false);
