#include "ScreenFrame.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

int ScreenFrameMs(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    const double rate = screen != nullptr ? screen->refreshRate() : 0.0;
    return rate >= 1.0 ? static_cast<int>(std::ceil(1000.0 / rate)) : 16;
}
