// Finds the path window through Qt alone, for tests and benchmarks; the library exports only its plain functions.
#include "PathWindowProbe.h"

#include <QApplication>
#include <QImage>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTest>
#include <QWidget>

// Both lookups go by object name, the window among the application's top-level widgets and the
// chart among its descendants, and give nullptr when nothing matches. The wait and the picture
// start from them, so without a window they return false and a null image.
QWidget* FindPathWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("fmChart"))
            return widget;
    return nullptr;
}

QOpenGLWidget* FindPathChart()
{
    QWidget* window = FindPathWindow();
    return window ? window->findChild<QOpenGLWidget*>(QStringLiteral("Chart1")) : nullptr;
}

bool WaitForPathWindow()
{
    QWidget* window = FindPathWindow();
    return window && QTest::qWaitForWindowExposed(window);
}

QImage PathWindowPicture()
{
    QWidget* window = FindPathWindow();
    QOpenGLWidget* chart = FindPathChart();
    if (!window || !chart)
        return {};
    QImage picture = window->grab().toImage();
    // mapTo gives the chart's corner in window coordinates, so the frame covers the chart's own
    // area of the grab.
    QPainter(&picture).drawImage(chart->mapTo(window, QPoint(0, 0)), chart->grabFramebuffer());
    return picture;
}
