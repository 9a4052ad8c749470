// Up/down arrows attached to an edit: they step the number in the edit
// within a range, while the edit itself still takes any typed text.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int minimum, int maximum, QWidget* parent = nullptr);

    int Position() const { return position_; }
    void StepUp() { Step(+1); }
    void StepDown() { Step(-1); }

private:
    void Step(int delta);

    QLineEdit* associate_;
    int minimum_;
    int maximum_;
    int position_;
};
