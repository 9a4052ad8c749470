// What the chart editor changes besides the view: colours and which decorations show.
#pragma once

#include <QColor>

struct TChartLook {
    QColor LineColor = QColor(255, 0, 0);
    QColor Background = QColor(255, 255, 255);
    // The axes carry the chart's numbers; they start hidden, the grid on the walls starts shown.
    bool AxesVisible = false;
    bool GridVisible = true;

    bool operator==(const TChartLook&) const = default;
};

// The planned path's line: a pale slate tone, apart from the walls' greys, that the executed path's line reads over.
constexpr QColor PlanLineColor(150, 170, 200);
