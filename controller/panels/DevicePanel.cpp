// Guarded click handlers and log lines of the manual device panels.
#include "DevicePanel.h"

#include "ConversionError.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>

TDevicePanel::TDevicePanel(QWidget* parent, const TPortHandle& port, LogSink statusText)
    : QWidget(parent), port_(port), statusText_(std::move(statusText)),
      errorReporter_([this](const QString& text) { ShowErrorBox(text); })
{
}

void TDevicePanel::LogResult(const char* label, ResultCode result) const
{
    StatusText(QString::fromLatin1(label) + QString::fromLocal8Bit(ResultCodeText(result)));
}

void TDevicePanel::ConnectGuarded(QAbstractButton* button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        // Exceptions must not cross the event loop.
        try {
            action();
        } catch (const ConversionError& error) {
            errorReporter_(QString::fromLocal8Bit(error.what()));
        }
    });
}

void TDevicePanel::ShowErrorBox(const QString& text)
{
    QMessageBox::critical(window(), QGuiApplication::applicationDisplayName(), text);
}
