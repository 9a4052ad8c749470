// Helpers of the main window tests: a window on a private settings file
// with its dialogs replaced, and text files written for loading.
#pragma once

#include "UnitMain.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Expected texts are written with ","; this gives them the separator of the
// locale the test runs under.
QString Localized(const char* text);

class CncWindowTest : public ::testing::Test {
protected:
    CncWindowTest();
    ~CncWindowTest() override;

    std::string SettingsPath() const;
    // Writes the settings file before the window reads it.
    void WriteSettings(const std::string& text) const;
    // The file's text with "key = value" read as "key=value".
    std::string ReadSettings() const;
    // Writes a file in the test's folder and returns its path.
    QString WriteFile(const char* name, const std::string& bytes) const;
    // A new window on the test's settings file; dialogs go to messages, the
    // file dialog answers with chosenFile, and questions go to questions and
    // get answerYes.
    Tfmmain& OpenWindow();
    void CloseWindow();

    QTemporaryDir dir_;
    std::unique_ptr<Tfmmain> window_;
    QStringList messages_;
    QStringList questions_;
    bool answerYes_ = true;
    QString chosenFile_;
};
