// Lists of texts between the window and the settings file, in the local
// 8-bit encoding the file and the file system use.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

inline QString LocalText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList LocalTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << LocalText(text);
    return list;
}

inline std::vector<std::string> LocalTexts(const QStringList& list)
{
    std::vector<std::string> texts;
    for (const QString& text : list)
        texts.push_back(text.toLocal8Bit().toStdString());
    return texts;
}
