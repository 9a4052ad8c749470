// Window fixture of the controller tests.
#include "CncTestSupport.h"

#include "LocaleNumbers.h"

#include <QFile>

#include <fstream>
#include <sstream>

QString Localized(const char* text)
{
    QString result = QString::fromLatin1(text);
    result.replace(QChar(','), DecimalSeparator());
    return result;
}

CncWindowTest::CncWindowTest() = default;

CncWindowTest::~CncWindowTest()
{
    CloseWindow();
}

std::string CncWindowTest::SettingsPath() const
{
    return dir_.filePath(QStringLiteral("vx7settings.ini")).toStdString();
}

void CncWindowTest::WriteSettings(const std::string& text) const
{
    std::ofstream(SettingsPath(), std::ios::binary) << text;
}

std::string CncWindowTest::ReadSettings() const
{
    std::ifstream file(SettingsPath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Compare keys and values, not the writer's spacing around "=".
    std::string result = text.str();
    for (std::size_t at; (at = result.find(" = ")) != std::string::npos;)
        result.replace(at, 3, 1, '='); // not "=": a false -Wrestrict in g++ 12 -O3 (GCC bug 105329)
    return result;
}

QString CncWindowTest::WriteFile(const char* name, const std::string& bytes) const
{
    const QString path = dir_.filePath(QString::fromLatin1(name));
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    return path;
}

Tfmmain& CncWindowTest::OpenWindow()
{
    CloseWindow();
    window_ = std::make_unique<Tfmmain>(SettingsPath());
    window_->ShowMessage = [this](const QString& text) { messages_ << text; };
    window_->ChooseGCodeFile = [this] { return chosenFile_; };
    window_->AskYesNo = [this](const QString& text) {
        questions_ << text;
        return answerYes_;
    };
    window_->ConnectTimeoutMs = 300;
    window_->show();
    return *window_;
}

void CncWindowTest::CloseWindow()
{
    if (window_) {
        // A test that ends with a job running stops it.
        answerYes_ = true;
        window_->close();
        window_.reset();
    }
}
