// Where a rendered frame shows the path's red line, and the plan's muted one.
#include "RedPixels.h"

#include "ChartLook.h"

namespace {

TRedArea FindPixels(const QImage& image, bool (*match)(QRgb))
{
    TRedArea area;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (match(rgb.pixel(x, y))) {
                ++area.Count;
                area.Bounds |= QRect(x, y, 1, 1);
            }
    return area;
}

}  // namespace

bool IsRed(QRgb pixel)
{
    return qRed(pixel) >= 200 && qGreen(pixel) <= 80 && qBlue(pixel) <= 80;
}

bool IsPlan(QRgb pixel)
{
    // The line is drawn without blending or multisampling: its pixels carry its colour exactly.
    return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == PlanLineColor.rgb();
}

TRedArea FindRed(const QImage& image)
{
    return FindPixels(image, IsRed);
}

TRedArea FindPlan(const QImage& image)
{
    return FindPixels(image, IsPlan);
}
