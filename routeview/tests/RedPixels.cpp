// Where a rendered frame shows the path's red line.
#include "RedPixels.h"

TRedArea FindRed(const QImage& image)
{
    TRedArea area;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            if (qRed(pixel) >= 200 && qGreen(pixel) <= 80 && qBlue(pixel) <= 80) {
                ++area.Count;
                area.Bounds |= QRect(x, y, 1, 1);
            }
        }
    return area;
}
