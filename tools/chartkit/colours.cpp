// Standard chart colours and drawing into indexed pictures.
#include "tools/chartkit/chartkit.h"

#include <QPainter>

namespace ChartKit {

namespace {

// Day colours of the named indexes.
const QRgb kDay[16] = {
    qRgb(255, 255, 255),  // Blank
    qRgb(252, 252, 255),  // SeaDeep
    qRgb(0, 0, 0),        // Black
    qRgb(200, 0, 140),    // Magenta
    qRgb(146, 196, 238),  // SeaShallow
    qRgb(202, 228, 250),  // SeaMedium
    qRgb(70, 110, 170),   // SeaContour
    qRgb(242, 214, 150),  // Land
    qRgb(205, 172, 104),  // LandDark
    qRgb(164, 204, 140),  // Drying
    qRgb(128, 128, 128),  // Grey
    qRgb(220, 0, 0),      // Red
    qRgb(0, 160, 0),      // Green
    qRgb(250, 220, 0),    // Yellow
    qRgb(255, 255, 255),  // White
    qRgb(0, 60, 220),     // Blue
};

}  // namespace

ColourTable StandardPalette(int chartPalette) {
    ColourTable table{};
    for (int i = 0; i < 128; ++i) {
        QRgb day = i < 16 ? kDay[i] : qRgb(i * 2, 255 - i, (i * 5) % 256);
        int r = qRed(day), g = qGreen(day), b = qBlue(day);
        if (chartPalette == 1) {
            r = r * 2 / 3;
            g = g * 2 / 3;
            b = b * 2 / 3;
        } else if (chartPalette == 2) {
            r = r / 4;
            g = g / 4;
            b = b / 4;
            if (i == Black) r = g = b = 90;  // lines stay visible at night
            // The sea goes near black, as on a bridge at night, so that the
            // overlays drawn in the dim night text colour stand out from it.
            if (i == Blank) r = g = b = 0;
            if (i == SeaDeep) r = 2, g = 3, b = 6;
            if (i == SeaMedium) r = 5, g = 9, b = 16;
            if (i == SeaShallow) r = 9, g = 15, b = 27;
        }
        table[i] = qRgb(r, g, b);
    }
    return table;
}

QList<QRgb> ToQtColourTable(const ColourTable& table) {
    return QList<QRgb>(table.begin(), table.end());
}

QImage MakeChartImage(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(ToQtColourTable(StandardPalette(0)));
    image.fill(0);
    return image;
}

QColor Ink(int colourIndex) {
    return QColor(colourIndex & 127, colourIndex & 127, colourIndex & 127);
}

void PaintIndexed(QImage& image, const std::function<void(QPainter&)>& paint) {
    QImage grey(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* src = image.constScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int v = src[x] & 127;
            dst[x] = qRgb(v, v, v);
        }
    }
    {
        QPainter painter(&grey);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        paint(painter);
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) dst[x] = static_cast<uchar>(qRed(src[x]) & 127);
    }
}

}  // namespace ChartKit
