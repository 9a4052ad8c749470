// A widget given its object name, by which tests and style sheets find it.
#pragma once

#include <QString>

template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
