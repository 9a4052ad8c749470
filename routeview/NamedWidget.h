// Gives a control its member name as its Qt object name in the same line that creates it.
#pragma once

#include <QString>

template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
