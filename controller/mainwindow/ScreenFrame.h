// How long one frame of the screen a widget is on lasts: nothing shown
// changes faster than that for the person watching it.
#pragma once

class QWidget;

int ScreenFrameMs(const QWidget& widget);
