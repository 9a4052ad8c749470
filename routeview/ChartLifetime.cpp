// The library's one path window: made at load (or first call), gone at unload or when the application ends.
#include "ChartLifetime.h"

#include "UnitChart.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <utility>

TfmChart* fmChart = nullptr;

namespace {

enum class THostState { Ready, NoApplication, OtherThread };

THostState Host()
{
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QCoreApplication::closingDown())
        return THostState::NoApplication;
    return QThread::currentThread() == app->thread() ? THostState::Ready : THostState::OtherThread;
}

// Also a Qt post routine: it runs at the start of the application's destructor, while widgets can still go.
void DestroyChart()
{
    delete std::exchange(fmChart, nullptr);
}

void CreateChart()
{
    fmChart = new TfmChart;
    qAddPostRoutine(DestroyChart);
}

// The library's start-up and unload.
class TLibraryLifetime {
public:
    TLibraryLifetime()
    {
        if (Host() == THostState::Ready)
            CreateChart();
    }
    ~TLibraryLifetime()
    {
        // Without an application the post routine has already run; never touch Qt objects after that.
        if (!fmChart || !QCoreApplication::instance())
            return;
        qRemovePostRoutine(DestroyChart);
        fmChart->close();
        DestroyChart();
    }
};

const TLibraryLifetime Lifetime;

}  // namespace

TfmChart* ChartForCall(const char* exportName)
{
    const THostState host = Host();
    if (host == THostState::Ready) {
        if (!fmChart)
            CreateChart();
        return fmChart;
    }
    static bool reported = false;
    if (!std::exchange(reported, true))
        std::fprintf(stderr, "routeview: %s ignored: %s\n", exportName,
                     host == THostState::OtherThread ? "called from a thread other than the Qt application's"
                                                     : "no Qt application is running");
    return nullptr;
}
