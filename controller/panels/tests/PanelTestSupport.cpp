// Control lookup and port helpers shared by the widget tests.
#include "PanelTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

void Click(const QWidget* root, const char* name)
{
    if (auto* button = Child<QAbstractButton>(root, name))
        button->click();
}

void SetEditText(const QWidget* root, const char* name, const QString& text)
{
    if (auto* edit = Child<QLineEdit>(root, name))
        edit->setText(text);
}

QString TextOf(const QWidget* root, const char* name)
{
    if (auto* edit = root->findChild<QLineEdit*>(QLatin1String(name)))
        return edit->text();
    if (auto* label = root->findChild<QLabel*>(QLatin1String(name)))
        return label->text();
    ADD_FAILURE() << "no edit or label " << name;
    return {};
}

bool IsChecked(const QWidget* root, const char* name)
{
    auto* box = Child<QCheckBox>(root, name);
    return box && box->isChecked();
}

PortOnPeer::PortOnPeer(TPortHandle& handle, const ScriptedPeer& peer) : handle_(handle)
{
    if (OpenComPortPath(handle_, peer.DevicePath()) != RESULT_SUCCESS)
        throw std::runtime_error("cannot open " + peer.DevicePath());
    SetComTimeouts(handle_, TestTimeoutMs, TestTimeoutMs);
}

PortOnPeer::~PortOnPeer()
{
    CloseComPort(handle_);
}
