// Helpers of the panel and test-program tests: controls by object name,
// a port on a scripted peer, and a recorder for conversion error boxes.
#pragma once

#include "ScriptedPeer.h"
#include "UnitComport.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// The named child, failing the test when it is missing.
template <class T>
T* Child(const QWidget* root, const char* name)
{
    T* child = root->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << "no control " << name;
    return child;
}

void Click(const QWidget* root, const char* name);
void SetEditText(const QWidget* root, const char* name, const QString& text);
// The text of a named edit or label.
QString TextOf(const QWidget* root, const char* name);
bool IsChecked(const QWidget* root, const char* name);

// Opens the peer's line into the given handle with short timeouts so that
// silence costs little; closes it at the end of the scope.
class PortOnPeer {
public:
    PortOnPeer(TPortHandle& handle, const ScriptedPeer& peer);
    ~PortOnPeer();
    PortOnPeer(const PortOnPeer&) = delete;
    PortOnPeer& operator=(const PortOnPeer&) = delete;

private:
    TPortHandle& handle_;
};

inline constexpr std::uint32_t TestTimeoutMs = 200;

// Collects the texts a panel would show in its error box.
struct ErrorBoxes {
    QStringList shown;
    auto Reporter()
    {
        return [this](const QString& text) { shown << text; };
    }
};
