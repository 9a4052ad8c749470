// Saves a picture of the path window showing a rising spiral: routeview_spiral FILE [POINTS].
#include "PathWindowProbe.h"
#include "routeview.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

// Puts a spiral of twelve turns into the path before the window is shown, then saves the window's
// picture once it has appeared. Exit code 2 means a missing file name, 1 a window that did not
// appear or a picture that could not be written.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: routeview_spiral FILE [POINTS]\n");
        return 2;
    }
    const long points = argc > 2 ? std::atol(argv[2]) : 100000;
    const double turns = 12;
    clearpath();
    for (long i = 0; i < points; ++i) {
        // Runs from 0 to just below 1; halfway, the radius is 27.5 and z is -10.
        const double t = double(i) / double(points);
        const double angle = 2 * std::numbers::pi * turns * t;
        const double radius = 40 - 25 * t;
        putxyz(100 + radius * std::cos(angle), 50 + radius * std::sin(angle), -20 + 20 * t);
    }
    showpath();
    if (!WaitForPathWindow()) {
        std::fprintf(stderr, "the path window did not appear\n");
        return 1;
    }
    // Keeps serving events while it waits, so painting can go on before the picture is taken.
    QTest::qWait(200);
    if (!PathWindowPicture().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
