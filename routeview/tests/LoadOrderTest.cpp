// Loaded before the Qt application: the window comes with the first call; app end and unload never crash.
#include "PathWindowProbe.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>
#include <dlfcn.h>

namespace {

using TVoidFn = void (*)();
using TPutFn = void (*)(double, double, double);

TEST(RouteviewLoadOrder, WindowComesWithTheFirstCallAndGoesWithTheApplication)
{
    void* library = dlopen(ROUTEVIEW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto putxyz = reinterpret_cast<TPutFn>(dlsym(library, "putxyz"));
    auto showpath = reinterpret_cast<TVoidFn>(dlsym(library, "showpath"));
    ASSERT_TRUE(putxyz && showpath);

    // Without an application there is no window to hold the point; the call must simply return.
    putxyz(9, 9, 9);
    {
        int argc = 1;
        char name[] = "routeview_load_order_test";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        EXPECT_EQ(FindPathWindow(), nullptr);
        putxyz(1, 2, 3);
        QWidget* window = FindPathWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->property("pointCount").toLongLong(), 1);
        EXPECT_FALSE(window->isVisible());
        showpath();
        EXPECT_TRUE(WaitForPathWindow());
    }
    // The application is gone, and took the window with it; unloading must not touch Qt any more.
    EXPECT_EQ(dlclose(library), 0);
}

}  // namespace
