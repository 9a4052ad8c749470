// Common ground of the manual device panels: the port they act on, where
// their log lines go, and how a strict conversion error is shown.
#pragma once

#include "UnitComport.h"
#include "UnitErrorCode.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

class TDevicePanel : public QWidget {
    Q_OBJECT
public:
    using LogSink = std::function<void(const QString&)>;
    using ErrorReporter = std::function<void(const QString&)>;

    TDevicePanel(QWidget* parent, const TPortHandle& port, LogSink statusText);

    // Replaces the error box, e.g. so that tests need not answer a modal box.
    void SetErrorReporter(ErrorReporter reporter) { errorReporter_ = std::move(reporter); }

protected:
    // Runs a click handler; a conversion error ends it and is shown instead
    // of a log line.
    template <class Panel>
    void OnClick(QAbstractButton* button, void (Panel::*handler)())
    {
        ConnectGuarded(button, [this, handler] { (static_cast<Panel*>(this)->*handler)(); });
    }

    TPortHandle Port() const { return port_; }
    void StatusText(const QString& text) const { statusText_(text); }
    // The label followed directly by the result text, e.g. "hardstop:..SUCCESS (0x00000000)".
    void LogResult(const char* label, ResultCode result) const;

private:
    void ConnectGuarded(QAbstractButton* button, std::function<void()> action);
    void ShowErrorBox(const QString& text);

    const TPortHandle& port_;
    LogSink statusText_;
    ErrorReporter errorReporter_;
};
