// Finds the path window through Qt alone, for tests and benchmarks; the library exports only its plain functions.
#pragma once

class QImage;
class QOpenGLWidget;
class QWidget;

QWidget* FindPathWindow();
QOpenGLWidget* FindPathChart();
// Waits until the path window is on screen; false if it never gets there.
bool WaitForPathWindow();
// The window as it shows on screen; a plain widget grab leaves out what QPainter draws over OpenGL.
QImage PathWindowPicture();
