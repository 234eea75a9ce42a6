// The demo chart: an imaginary coast with a harbour, set in the North Sea west of
// the Danish coast (54°50'N 4°40'E, where the magnetic variation is about 2.7°E),
// with an inset of the harbour at a larger scale, its catalogue, an NMEA log of
// a passage from the open sea into the harbour and an AIS log of the ships
// about it.
#include "tools/chartkit/chartkit.h"
#include "platform/text.h"
#include "tools/chartkit/text_fields.h"

#include <QFont>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

namespace ChartKit {

namespace {

constexpr double kPi = 3.14159265358979323846;
const LatLon kCentre{54 + 50.0 / 60, 4 + 40.0 / 60};
constexpr int kWidth = 2530, kHeight = 1770;
const QRect kNeatline(50, 50, 2430, 1670);          // plan 0 panel
const QRect kInset(1770, 1090, 690, 610);           // plan 1 panel
const LatLon kInsetCentre{kCentre.lat + 0.30 / 60, kCentre.lon + 1.72 / (60 * std::cos(kCentre.lat * kPi / 180))};
// Chart datum (European 1950) = WGS84 + shift, minutes of arc.
const LatLon kShift{0.0520, 0.0830};
// Natural scales of the main panel and the inset.
constexpr int kMainScale = 60000, kInsetScale = 30000;
constexpr double kVariation = 2.74;                  // degrees east, December 2026

// Local nautical miles (x east, y north) about the centre -> chart-datum position.
LatLon FromNm(double x, double y) {
    return {kCentre.lat + y / 60.0, kCentre.lon + x / (60.0 * std::cos(kCentre.lat * kPi / 180))};
}

// "1:30 000": the natural scale as the chart prints it.
std::string ScaleText(int scale) {
    std::string digits = std::to_string(scale);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), " ");
    return "1:" + digits;
}

Projection MainProjection() {
    Projection p;
    p.reference = kCentre;
    p.referencePixel = QPointF(kNeatline.center().x(), kNeatline.center().y());
    p.pixelsPerNm = PixelsPerNmForScale(kMainScale);
    return p;
}

Projection InsetProjection() {
    Projection p;
    p.reference = kInsetCentre;
    p.referencePixel = QPointF(kInset.x() + kInset.width() / 2.0, kInset.y() + kInset.height() / 2.0);
    p.pixelsPerNm = PixelsPerNmForScale(kInsetScale);
    return p;
}

// Coast shapes in local nautical miles.
const std::vector<QPointF> kMainland = {
    {1.8, 3.6},   {1.45, 2.7},  {1.62, 2.0},  {1.15, 1.35}, {1.25, 0.8},  {1.5, 0.82}, {1.85, 0.86},
    {2.15, 0.8},  {2.35, 0.62}, {2.42, 0.35}, {2.35, 0.0},  {2.1, -0.18}, {1.7, -0.2}, {1.3, -0.25},
    {1.2, -0.35}, {0.9, -0.8},  {1.25, -1.55}, {0.65, -2.15}, {0.35, -2.9}, {0.2, -3.6}, {8, -3.6}, {8, 3.6}};
const std::vector<QPointF> kIsland = {{-2.1, 1.42}, {-1.95, 1.66}, {-1.6, 1.78}, {-1.22, 1.64},
                                      {-1.05, 1.4}, {-1.25, 1.16}, {-1.62, 1.1},  {-1.95, 1.2}};
const std::vector<QPointF> kRock = {{-0.85, -1.12}, {-0.72, -1.05}, {-0.66, -1.2}, {-0.8, -1.28}};
const std::vector<QPointF> kTown = {{2.2, 0.95}, {2.55, 0.55}, {3.4, 0.6}, {3.5, 1.6}, {2.4, 1.7}};
// Breakwaters (local nm), each a line.
const std::vector<std::pair<QPointF, QPointF>> kBreakwaters = {{{1.25, 0.8}, {1.12, 0.5}},
                                                               {{1.3, -0.25}, {1.16, 0.1}}};
// The passage: from the open sea to the harbour (chart datum, local nm).
const std::vector<QPointF> kPassage = {{-3.7, 0.95}, {-2.6, 0.55}, {-0.6, 0.28}, {0.8, 0.3}, {1.3, 0.3},
                                       {1.9, 0.3}};

struct Light {
    QPointF at;
    const char* text;
    int colour;
};
const Light kLights[] = {{{-2.08, 1.42}, "Fl(2)10s24m15M", Magenta},
                         {{1.12, 0.5}, "Fl.R.3s", Red},
                         {{1.16, 0.1}, "Fl.G.3s", Green},
                         {{0.9, -0.8}, "Iso.WR.6s12m9M", Magenta}};

QFont Font(int pixels, bool bold = false, bool italic = false) {
    QFont f("DejaVu Sans");
    f.setPixelSize(std::max(6, pixels));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QPolygonF ToPixels(const Projection& p, const std::vector<QPointF>& nm) {
    QPolygonF poly;
    for (const auto& q : nm) poly << p.ToPixel(FromNm(q.x(), q.y()));
    return poly;
}

QPainterPath Path(const QPolygonF& poly) {
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// Sea tints, contours, drying areas, land, town and coastline of a panel.
void DrawAreas(QPainter& g, const Projection& p, const QRect& panel) {
    const double nm = p.pixelsPerNm;
    g.save();
    g.setClipRect(panel);
    g.fillRect(panel, Ink(SeaDeep));
    QPainterPath land = Path(ToPixels(p, kMainland)).united(Path(ToPixels(p, kIsland)));
    QPainterPath rock = Path(ToPixels(p, kRock));
    auto band = [&](const QPainterPath& shape, double widthNm) {
        QPainterPathStroker s;
        s.setWidth(2 * widthNm * nm);
        s.setJoinStyle(Qt::RoundJoin);
        s.setCapStyle(Qt::RoundCap);
        return s.createStroke(shape).united(shape).simplified();
    };
    const QPainterPath medium = band(land, 0.55).united(band(rock, 0.3));
    const QPainterPath shallow = band(land, 0.22).united(band(rock, 0.12));
    const QPainterPath drying = band(land, 0.05).united(band(rock, 0.05));
    g.setPen(Qt::NoPen);
    g.setBrush(Ink(SeaMedium));
    g.drawPath(medium);
    g.setBrush(Ink(SeaShallow));
    g.drawPath(shallow);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(Ink(SeaContour), std::max(1.0, nm / 300)));
    g.drawPath(medium);
    g.drawPath(shallow);
    g.setPen(Qt::NoPen);
    g.setBrush(Ink(Drying));
    g.drawPath(drying);
    // The dredged approach to the harbour keeps its depth.
    QPolygonF channel = ToPixels(p, {{0.7, 0.2}, {1.4, 0.18}, {1.45, 0.02}, {2.1, 0.02}, {2.1, 0.6},
                                     {1.45, 0.6}, {1.4, 0.42}, {0.7, 0.4}});
    g.setBrush(Ink(SeaMedium));
    g.drawPolygon(channel);
    g.setBrush(Ink(Land));
    g.drawPath(land);
    g.setBrush(Ink(LandDark));
    g.drawPolygon(ToPixels(p, kTown));
    g.setBrush(Ink(Drying));
    g.drawPolygon(ToPixels(p, kRock));
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(Ink(Black), std::max(2.0, nm / 250)));
    g.drawPath(land);
    g.setPen(QPen(Ink(Black), 1, Qt::DashLine));
    g.drawPolygon(channel);
    g.setPen(QPen(Ink(Black), std::max(4.0, nm / 60)));
    for (const auto& [a, b] : kBreakwaters)
        g.drawLine(p.ToPixel(FromNm(a.x(), a.y())), p.ToPixel(FromNm(b.x(), b.y())));
    g.restore();
}

// Soundings where the picture shows water, deeper to seaward.
// Areas kept clear of soundings on the main panel: title block, compass rose, inset.
const QRect kTitleBlock(120, 110, 700, 300);
const QPointF kRoseNm(-3.0, -1.75);
constexpr double kRoseRadius = 200;

bool KeptClear(const Projection& p, QPointF px, bool mainPanel) {
    if (!mainPanel) return false;
    const QPointF rose = p.ToPixel(FromNm(kRoseNm.x(), kRoseNm.y()));
    return kTitleBlock.adjusted(-30, -30, 30, 30).contains(px.toPoint()) ||
           kInset.adjusted(-40, -30, 40, 30).contains(px.toPoint()) ||
           std::hypot(px.x() - rose.x(), px.y() - rose.y()) < kRoseRadius * 1.3;
}

void DrawSoundings(QPainter& g, const QImage& areas, const Projection& p, const QRect& panel, double stepNm) {
    std::mt19937 random(4000);
    std::uniform_real_distribution<double> jitter(-0.35, 0.35);
    g.save();
    g.setClipRect(panel);
    g.setFont(Font(static_cast<int>(std::clamp(p.pixelsPerNm / 18, 14.0, 24.0)), false, true));
    g.setPen(Ink(Black));
    for (double y = -3.5; y <= 3.5; y += stepNm) {
        for (double x = -4.2; x <= 4.2; x += stepNm) {
            const double lx = x + jitter(random) * stepNm, ly = y + jitter(random) * stepNm;
            const QPointF px = p.ToPixel(FromNm(lx, ly));
            if (!panel.adjusted(30, 30, -30, -30).contains(px.toPoint())) continue;
            if (KeptClear(p, px, panel == kNeatline)) continue;
            const int colour = areas.pixelIndex(px.toPoint());
            const double seaward = std::clamp(4.5 - lx, 0.0, 9.0);
            int depth;
            if (colour == SeaDeep) depth = 11 + static_cast<int>(seaward * 2.4 + std::fabs(jitter(random)) * 6);
            else if (colour == SeaMedium) depth = 6 + static_cast<int>(std::fabs(jitter(random)) * 10);
            else if (colour == SeaShallow) depth = 2 + static_cast<int>(std::fabs(jitter(random)) * 8);
            else continue;
            g.drawText(QRectF(px.x() - 30, px.y() - 15, 60, 30), Qt::AlignCenter, QString::number(depth));
        }
    }
    g.restore();
}

void DrawLights(QPainter& g, const Projection& p, const QRect& panel, bool labels) {
    g.save();
    g.setClipRect(panel);
    g.setFont(Font(18));
    for (const Light& light : kLights) {
        const QPointF at = p.ToPixel(FromNm(light.at.x(), light.at.y()));
        // A light flare: a tear drop leaning away from the position.
        QPainterPath flare;
        flare.moveTo(at);
        flare.cubicTo(at + QPointF(30, -8), at + QPointF(44, -30), at + QPointF(26, -38));
        flare.cubicTo(at + QPointF(14, -40), at + QPointF(6, -20), at);
        g.setPen(QPen(Ink(Black), 1));
        g.setBrush(Ink(light.colour));
        g.drawPath(flare);
        g.setBrush(Ink(Black));
        g.drawEllipse(at, 4, 4);
        if (labels) {
            g.setPen(Ink(Black));
            g.drawText(at + QPointF(34, -14), QString::fromUtf8(light.text));
        }
    }
    g.restore();
}

void DrawCompassRose(QPainter& g, QPointF centre, double radius) {
    g.save();
    g.setPen(QPen(Ink(Magenta), 2));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(centre, radius, radius);
    g.drawEllipse(centre, radius * 0.72, radius * 0.72);
    g.setFont(Font(14));
    for (int deg = 0; deg < 360; deg += 5) {
        const double a = deg * kPi / 180;
        const double inner = deg % 30 == 0 ? 0.86 : (deg % 10 == 0 ? 0.91 : 0.95);
        const QPointF dir(std::sin(a), -std::cos(a));
        g.drawLine(centre + dir * radius * inner, centre + dir * radius);
        if (deg % 30 == 0) {
            const QPointF t = centre + dir * radius * 1.12;
            g.drawText(QRectF(t.x() - 20, t.y() - 10, 40, 20), Qt::AlignCenter, QString::number(deg));
        }
        // Magnetic ring turned by the variation.
        const double m = (deg + kVariation) * kPi / 180;
        const QPointF md(std::sin(m), -std::cos(m));
        g.drawLine(centre + md * radius * (deg % 30 == 0 ? 0.6 : 0.66), centre + md * radius * 0.72);
    }
    // North star and the magnetic arrow.
    g.setBrush(Ink(Magenta));
    QPolygonF star;
    star << centre + QPointF(0, -radius * 0.84) << centre + QPointF(-10, -radius * 0.62) << centre
         << centre + QPointF(10, -radius * 0.62);
    g.drawPolygon(star);
    const double m = kVariation * kPi / 180;
    g.drawLine(centre, centre + QPointF(std::sin(m), -std::cos(m)) * radius * 0.58);
    g.setFont(Font(16, true));
    g.setPen(Ink(Magenta));
    g.drawText(QRectF(centre.x() - radius, centre.y() + 12, 2 * radius, 24), Qt::AlignCenter,
               QString::fromUtf8("VAR 2°44'E 2026 (11'E)"));
    g.restore();
}

void DrawBorder(QPainter& g, const Projection& p, const QRect& panel, bool labels) {
    g.save();
    g.setPen(QPen(Ink(Black), 2));
    g.setBrush(Qt::NoBrush);
    g.drawRect(panel);
    const QRect inner = panel.adjusted(10, 10, -10, -10);
    g.drawRect(inner);
    const LatLon topLeft = p.ToLatLon(panel.topLeft()), bottomRight = p.ToLatLon(panel.bottomRight());
    g.setFont(Font(14));
    // Alternate black and white minutes along the border, tenths as ticks.
    for (int tenth = static_cast<int>(std::floor(topLeft.lon * 600)); tenth <= bottomRight.lon * 600; ++tenth) {
        const double x = p.ToPixel({topLeft.lat, tenth / 600.0}).x();
        const double x2 = p.ToPixel({topLeft.lat, (tenth + 1) / 600.0}).x();
        if (x2 < panel.left() || x > panel.right()) continue;
        const double a = std::max<double>(x, panel.left()), b = std::min<double>(x2, panel.right());
        const int minute = static_cast<int>(std::floor(tenth / 10.0));
        if (minute % 2 == 0) {
            g.fillRect(QRectF(a, panel.top(), b - a, 10), Ink(Black));
            g.fillRect(QRectF(a, panel.bottom() - 10, b - a, 10), Ink(Black));
        }
        if (tenth % 10 == 0 && labels && x > panel.left() + 40 && x < panel.right() - 40) {
            const int deg = minute / 60, min = minute % 60;
            g.drawText(QRectF(x - 40, panel.top() - 26, 80, 20), Qt::AlignCenter,
                       QString::fromUtf8("%1°%2'E").arg(deg).arg(min, 2, 10, QChar('0')));
        }
    }
    for (int tenth = static_cast<int>(std::floor(bottomRight.lat * 600)); tenth <= topLeft.lat * 600; ++tenth) {
        const double y = p.ToPixel({tenth / 600.0, topLeft.lon}).y();
        const double y2 = p.ToPixel({(tenth + 1) / 600.0, topLeft.lon}).y();
        if (y < panel.top() || y2 > panel.bottom()) continue;
        const double a = std::max<double>(y2, panel.top()), b = std::min<double>(y, panel.bottom());
        const int minute = static_cast<int>(std::floor(tenth / 10.0));
        if (minute % 2 == 0) {
            g.fillRect(QRectF(panel.left(), a, 10, b - a), Ink(Black));
            g.fillRect(QRectF(panel.right() - 10, a, 10, b - a), Ink(Black));
        }
        if (tenth % 10 == 0 && labels && y > panel.top() + 30 && y < panel.bottom() - 30) {
            const int deg = minute / 60, min = minute % 60;
            g.save();
            g.translate(panel.left() - 8, y);
            g.rotate(-90);
            g.drawText(QRectF(-50, -18, 100, 18), Qt::AlignCenter,
                       QString::fromUtf8("%1°%2'N").arg(deg).arg(min, 2, 10, QChar('0')));
            g.restore();
        }
    }
    g.restore();
}

void DrawNames(QPainter& g, const Projection& p, bool inset) {
    g.save();
    g.setPen(Ink(Black));
    auto text = [&](double x, double y, const QString& s, int size, bool bold, bool italic) {
        g.setFont(Font(size, bold, italic));
        const QPointF at = p.ToPixel(FromNm(x, y));
        g.drawText(QRectF(at.x() - 300, at.y() - 30, 600, 60), Qt::AlignCenter, s);
    };
    if (!inset) {
        text(-1.58, 1.42, "KESTREL ISLAND", 20, true, false);
        text(2.4, 2.2, "HALVARD", 34, true, false);
        text(-1.5, -0.6, "KESTREL SOUND", 30, false, true);
        text(-2.6, 0.95, "NORTH SEA", 44, false, true);
        text(-0.76, -1.35, "Skarre Rock", 16, false, true);
    }
    if (inset) text(1.75, 0.32, "Harbour Basin", 24, false, true);
    else text(2.9, 1.15, "PORT ALDER", 22, true, false);
    g.restore();
}

void DrawTitleBlock(QPainter& g) {
    const QRect box = kTitleBlock;
    g.save();
    g.fillRect(box, Ink(White));
    g.setPen(QPen(Ink(Black), 2));
    g.drawRect(box);
    g.setPen(Ink(Black));
    int y = box.top() + 16;
    auto line = [&](const QString& s, int size, bool bold) {
        g.setFont(Font(size, bold));
        g.drawText(QRect(box.left(), y, box.width(), size + 10), Qt::AlignHCenter, s);
        y += size + 14;
    };
    line("NORTH SEA", 22, false);
    line("KESTREL SOUND", 38, true);
    line("AND THE APPROACHES TO PORT ALDER", 20, false);
    line(QString::fromUtf8("Scale %1 at lat 54°50'N   Mercator projection").arg(QString::fromStdString(ScaleText(kMainScale))), 17, false);
    line("DEPTHS IN METRES reduced to Lowest Astronomical Tide", 17, false);
    line(QString::fromStdString(DemoChartTexts().datumNote), 15, false);
    line("IMAGINARY COAST FOR DEMONSTRATION - NOT FOR NAVIGATION", 15, true);
    g.restore();
}

QImage DrawDemoPicture() {
    QImage image = MakeChartImage(kWidth, kHeight);
    const Projection main = MainProjection(), inset = InsetProjection();
    // Paper margin, then the sea and land areas of both panels.
    PaintIndexed(image, [&](QPainter& g) {
        g.fillRect(QRect(0, 0, kWidth - 12, kHeight - 9), Ink(White));
        DrawAreas(g, main, kNeatline);
        DrawAreas(g, inset, kInset);
    });
    const QImage areas = image.copy();
    PaintIndexed(image, [&](QPainter& g) {
        DrawSoundings(g, areas, main, kNeatline, 0.32);
        DrawSoundings(g, areas, inset, kInset, 0.09);
        DrawNames(g, main, false);
        DrawLights(g, main, kNeatline, true);
        DrawCompassRose(g, main.ToPixel(FromNm(kRoseNm.x(), kRoseNm.y())), kRoseRadius);
        // Recommended track into the harbour.
        g.setPen(QPen(Ink(Black), 2, Qt::DashLine));
        g.drawPolyline(ToPixels(main, {{-3.4, 0.85}, {-2.6, 0.55}, {-0.6, 0.28}, {0.7, 0.3}}));
        g.setFont(Font(16));
        g.drawText(main.ToPixel(FromNm(-1.6, 0.5)), QString::fromUtf8("085°"));
        DrawTitleBlock(g);
        // The inset on top: its panel, names, lights and border.
        DrawNames(g, inset, true);
        DrawLights(g, inset, kInset, true);
        g.fillRect(QRect(kInset.left(), kInset.bottom() - 34, kInset.width(), 34), Ink(White));
        g.setPen(Ink(Black));
        g.setFont(Font(18, true));
        g.drawText(QRect(kInset.left(), kInset.bottom() - 32, kInset.width(), 30), Qt::AlignCenter,
                   QString::fromStdString(DemoChartTexts().insetTitle));
        DrawBorder(g, inset, kInset, false);
        DrawBorder(g, main, kNeatline, true);
    });
    return image;
}

std::vector<LatLon> PanelBorder(const Projection& p, const QRect& panel) {
    return {p.ToLatLon(panel.topLeft()), p.ToLatLon(QPointF(panel.right(), panel.top())),
            p.ToLatLon(panel.bottomRight()), p.ToLatLon(QPointF(panel.left(), panel.bottom()))};
}

// ---------------------------------------------------------------- NMEA log

std::string WithChecksum(const std::string& body) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "*%02X", Platform::Text::NmeaChecksum(body));
    return "$" + body + buffer + "\r\n";
}

std::string NmeaLat(double lat) {
    const double a = std::fabs(lat);
    const int d = static_cast<int>(a);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d%07.4f,%c", d, (a - d) * 60, lat >= 0 ? 'N' : 'S');
    return buffer;
}

std::string NmeaLon(double lon) {
    const double a = std::fabs(lon);
    const int d = static_cast<int>(a);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%03d%07.4f,%c", d, (a - d) * 60, lon >= 0 ? 'E' : 'W');
    return buffer;
}

std::string PassageLog() {
    std::string log;
    int second = 10 * 3600;  // 10:00:00 UTC, 3 December 2026
    for (std::size_t leg = 0; leg + 1 < kPassage.size(); ++leg) {
        const QPointF a = kPassage[leg], b = kPassage[leg + 1];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        const double knots = leg + 2 >= kPassage.size() ? 4.0 : (leg + 3 >= kPassage.size() ? 6.0 : 9.0);
        const double course = std::fmod(std::atan2(b.x() - a.x(), b.y() - a.y()) * 180 / kPi + 360, 360);
        const int steps = static_cast<int>(std::ceil(length / knots * 3600));
        for (int s = 0; s < steps; ++s, ++second) {
            const double f = double(s) / steps;
            const LatLon chart = FromNm(a.x() + (b.x() - a.x()) * f, a.y() + (b.y() - a.y()) * f);
            // The receiver gives WGS84: chart datum less the shift.
            const LatLon wgs{chart.lat - kShift.lat / 60, chart.lon - kShift.lon / 60};
            char time[24], speed[64];
            std::snprintf(time, sizeof time, "%02d%02d%02d.00", second / 3600, second / 60 % 60, second % 60);
            const std::string pos = NmeaLat(wgs.lat) + "," + NmeaLon(wgs.lon);
            log += WithChecksum("GPGGA," + std::string(time) + "," + pos + ",1,09,0.9,4.2,M,43.6,M,,");
            std::snprintf(speed, sizeof speed, "%.1f,%.1f,031226,%.1f,E,A", knots, course, kVariation);
            log += WithChecksum("GPRMC," + std::string(time) + ",A," + pos + "," + speed);
            std::snprintf(speed, sizeof speed, "%.1f,T,%.1f,M,%.1f,N,%.1f,K,A", course,
                          std::fmod(course - kVariation + 360, 360), knots, knots * 1.852);
            log += WithChecksum(std::string("GPVTG,") + speed);
        }
    }
    return log;
}

// ---------------------------------------------------------------- AIS log

// The bits of one AIS message, most significant first, armoured into the
// six-bit characters of an AIVDM payload.
class AisBits {
public:
    void Put(int64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) m_bits.push_back(((value >> i) & 1) != 0);
    }
    // Six-bit text: "@" pads, upper-case letters, digits and blanks.
    void PutText(const std::string& text, int characters) {
        for (int i = 0; i < characters; ++i) {
            const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<size_t>(i)]) : '@';
            Put(c >= 64 ? c - 64 : c, 6);
        }
    }
    // The payload characters and the fill bits of the last one.
    std::pair<std::string, int> Armour() const {
        std::string out;
        for (size_t at = 0; at < m_bits.size(); at += 6) {
            int v = 0;
            for (size_t i = at; i < at + 6; ++i) v = (v << 1) | (i < m_bits.size() && m_bits[i] ? 1 : 0);
            out += static_cast<char>(v < 40 ? v + 48 : v + 56);
        }
        return {out, static_cast<int>(out.size() * 6 - m_bits.size())};
    }

private:
    std::vector<bool> m_bits;
};

// One message as AIVDM sentences of at most 60 payload characters each.
std::string AisSentences(const AisBits& bits, int sequence) {
    const auto [payload, fill] = bits.Armour();
    const size_t count = (payload.size() + 59) / 60;
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        const std::string body = "AIVDM," + std::to_string(count) + "," + std::to_string(i + 1) + "," +
                                 (count > 1 ? std::to_string(sequence) : std::string()) + ",A," +
                                 payload.substr(i * 60, 60) + "," + std::to_string(last ? fill : 0);
        char checksum[8];
        std::snprintf(checksum, sizeof checksum, "*%02X", Platform::Text::NmeaChecksum(body));
        out += "!" + body + checksum + "\r\n";
    }
    return out;
}

// A ship of the demo traffic: where it is at the start of the passage and how
// it moves (local nautical miles, knots, degrees true): to and fro along one
// leg, so that it stays near the passage for as long as the passage lasts.
struct DemoShip {
    uint32_t mmsi;
    bool classA;
    const char* name;
    const char* callsign;
    int shipType;
    int status;  // navigational status of class A: 0 under way, 1 at anchor
    QPointF start;
    double course, knots, legNm;
    int toBow, toStern, toPort, toStarboard;
    const char* destination;
};

const DemoShip kDemoShips[] = {
    {219000401, true, "NORDIC STAR", "OXNS4", 80, 0, {-1.4, 0.15}, 262, 8.5, 2.0, 150, 30, 12, 12, "ROTTERDAM"},
    {219000402, true, "HALVARD TRADER", "OXHT2", 70, 1, {-3.0, 1.35}, 0, 0, 0, 90, 20, 8, 8, "PORT ALDER"},
    {219000403, false, "SEA WREN", "OX2217", 36, 0, {-3.6, 0.2}, 75, 5.5, 2.6, 8, 4, 2, 2, ""},
    {219000404, true, "KESTREL PILOT", "OXKP", 50, 0, {-2.2, -0.4}, 300, 4.0, 1.5, 12, 4, 3, 3, "PILOT STATION"},
};

// Latitude or longitude in 1/10000 minute, as AIS sends it.
int64_t AisAngle(double degrees) { return static_cast<int64_t>(std::llround(degrees * 600000.0)); }

std::string AisPosition(const DemoShip& ship, double seconds, int utcSecond) {
    // Along the leg and back: the distance run folded into the leg.
    const double run = ship.knots * seconds / 3600.0;
    const double legs = ship.legNm > 0 ? std::floor(run / ship.legNm) : 0;
    const bool back = std::fmod(legs, 2.0) != 0;
    const double along = back ? ship.legNm - (run - legs * ship.legNm) : run - legs * ship.legNm;
    const double rad = ship.course * kPi / 180;
    const LatLon chart = FromNm(ship.start.x() + std::sin(rad) * along, ship.start.y() + std::cos(rad) * along);
    // AIS sends WGS84: chart datum less the shift.
    const LatLon wgs{chart.lat - kShift.lat / 60, chart.lon - kShift.lon / 60};
    const double course = std::fmod(ship.course + (back ? 180 : 0), 360);
    const int heading = static_cast<int>(std::lround(course)) % 360;
    AisBits b;
    if (ship.classA) {
        b.Put(1, 6);
        b.Put(0, 2);
        b.Put(ship.mmsi, 30);
        b.Put(ship.status, 4);
        b.Put(ship.knots > 0 ? 0 : 0x80, 8);  // rate of turn: 0, or -128 (not available) at anchor
        b.Put(std::lround(ship.knots * 10), 10);
        b.Put(1, 1);
        b.Put(AisAngle(wgs.lon) & 0xFFFFFFF, 28);
        b.Put(AisAngle(wgs.lat) & 0x7FFFFFF, 27);
        b.Put(std::lround(course * 10), 12);
        b.Put(heading, 9);
        b.Put(utcSecond, 6);
        b.Put(0, 2);
        b.Put(0, 3);
        b.Put(0, 1);
        b.Put(0, 19);
    } else {
        b.Put(18, 6);
        b.Put(0, 2);
        b.Put(ship.mmsi, 30);
        b.Put(0, 8);
        b.Put(std::lround(ship.knots * 10), 10);
        b.Put(0, 1);
        b.Put(AisAngle(wgs.lon) & 0xFFFFFFF, 28);
        b.Put(AisAngle(wgs.lat) & 0x7FFFFFF, 27);
        b.Put(std::lround(course * 10), 12);
        b.Put(511, 9);  // no heading sensor
        b.Put(utcSecond, 6);
        b.Put(0, 2);
        b.Put(1, 1);  // carrier-sense unit
        b.Put(0, 5);
        b.Put(0, 1);
        b.Put(0, 20);
    }
    return AisSentences(b, 0);
}

// The static data: a type 5 message in two sentences for class A, the two
// parts of a type 24 message for class B.
std::string AisStatic(const DemoShip& ship, int sequence) {
    if (ship.classA) {
        AisBits b;
        b.Put(5, 6);
        b.Put(0, 2);
        b.Put(ship.mmsi, 30);
        b.Put(0, 2);
        b.Put(9000000 + ship.mmsi % 1000, 30);  // IMO number
        b.PutText(ship.callsign, 7);
        b.PutText(ship.name, 20);
        b.Put(ship.shipType, 8);
        b.Put(ship.toBow, 9);
        b.Put(ship.toStern, 9);
        b.Put(ship.toPort, 6);
        b.Put(ship.toStarboard, 6);
        b.Put(1, 4);  // GPS
        b.Put(12, 4);
        b.Put(3, 5);
        b.Put(14, 5);
        b.Put(30, 6);
        b.Put(62, 8);  // 6.2 m
        b.PutText(ship.destination, 20);
        b.Put(0, 1);
        b.Put(0, 1);
        return AisSentences(b, sequence);
    }
    AisBits a, b;
    a.Put(24, 6);
    a.Put(0, 2);
    a.Put(ship.mmsi, 30);
    a.Put(0, 2);
    a.PutText(ship.name, 20);
    b.Put(24, 6);
    b.Put(0, 2);
    b.Put(ship.mmsi, 30);
    b.Put(1, 2);
    b.Put(ship.shipType, 8);
    b.PutText("KIT", 3);
    b.Put(1, 4);
    b.Put(4000, 20);
    b.PutText(ship.callsign, 7);
    b.Put(ship.toBow, 9);
    b.Put(ship.toStern, 9);
    b.Put(ship.toPort, 6);
    b.Put(ship.toStarboard, 6);
    b.Put(0, 6);
    return AisSentences(a, 0) + AisSentences(b, 0);
}

// Every ten seconds of the passage each ship sends its position, and one of
// them its static data: six sentences a step, so that the log keeps pace with
// the passage log when it plays at a fifth of that log's rate.
std::string TrafficLog(int seconds) {
    std::string log;
    int sequence = 0;
    const int ships = static_cast<int>(std::size(kDemoShips));
    for (int step = 0; step * 10 < seconds; ++step) {
        for (const DemoShip& ship : kDemoShips) log += AisPosition(ship, step * 10.0, (step * 10) % 60);
        log += AisStatic(kDemoShips[step % ships], sequence);
        sequence = (sequence + 1) % 10;
    }
    return log;
}

// A panel of the demo chart: one zone over its frame, on European 1950.
PlanDescription DemoPanel(const std::string& title, int scale, const Projection& projection,
                          const QRect& panel) {
    PlanDescription plan;
    plan.title = title;
    plan.scale = scale;
    plan.horizontalDatum = "EUR";
    plan.verticalDatum = "11";
    ZoneDescription zone;
    zone.projection = projection;
    zone.border = PanelBorder(projection, panel);
    zone.wgs84ShiftMinutes = kShift;
    plan.zones.push_back(zone);
    return plan;
}

}  // namespace

DemoTexts DemoChartTexts() {
    // WGS84 positions take the shift to reach chart datum (chart = WGS84 + shift).
    char note[128];
    std::snprintf(note, sizeof note, "Datum: European 1950. WGS84 positions: move %.2f' %c and %.2f' %c",
                  std::fabs(kShift.lat), kShift.lat >= 0 ? 'N' : 'S', std::fabs(kShift.lon),
                  kShift.lon >= 0 ? 'E' : 'W');
    DemoTexts texts;
    texts.datumNote = note;
    texts.insetTitle = "PORT ALDER   Scale " + ScaleText(kInsetScale);
    return texts;
}

ChartDescription DemoChart() {
    ChartDescription c;
    c.number = "4000";
    c.title = "KESTREL SOUND AND THE APPROACHES TO PORT ALDER";
    c.fileIssueDate = "20261203";
    c.editionDate = "20260115";
    c.specialWarnings = "Imaginary coast for demonstration only. Not for navigation.";
    c.image = DrawDemoPicture();
    c.lowResDivisor = 1;
    c.lowResMultiplier = 4;
    c.cdIdentifier = "RC1";
    c.latestNotice = "202604711";
    c.notices = {"202601234", "202604711"};

    PlanDescription main = DemoPanel(c.title, kMainScale, MainProjection(), kNeatline);
    main.zones[0].checkPoints = {{FromNm(-2.0, -2.0), std::nullopt}, {FromNm(1.0, 2.0), std::nullopt}};
    const PlanDescription harbour = DemoPanel("PORT ALDER", kInsetScale, InsetProjection(), kInset);
    c.plans = {main, harbour};

    c.notes = {{{QRect(120, 110, 700, 300), "YY"},
                {QRect(c.plans[0].zones[0].projection.ToPixel(FromNm(kRoseNm.x(), kRoseNm.y())).toPoint() - QPoint(230, 230),
                       QSize(460, 460)),
                 "M3"}},
               {{QRect(kInset.left(), kInset.bottom() - 34, kInset.width(), 34), "F1"}}};
    return c;
}

namespace {

// Whether a WGS84 position lies on the demo chart's land (coast, island, rock).
bool DemoLand(double latitude, double longitude) {
    const double lat = latitude + kShift.lat / 60, lon = longitude + kShift.lon / 60;
    const QPointF nm((lon - kCentre.lon) * 60 * std::cos(kCentre.lat * kPi / 180), (lat - kCentre.lat) * 60);
    for (const auto* shape : {&kMainland, &kIsland, &kRock})
        if (QPolygonF(QList<QPointF>(shape->begin(), shape->end())).containsPoint(nm, Qt::OddEvenFill)) return true;
    return false;
}

}  // namespace

TidalGrid DemoTidalGrid() {
    TidalGrid g;
    // 0.005 degree of latitude by 0.008 of longitude (about 0.3 by 0.28 nm),
    // reaching a mile and more beyond the chart on every side.
    g.rows = 27;
    g.cols = 39;
    g.north = kCentre.lat + 0.065;
    g.west = kCentre.lon - 0.15;
    g.latitudeSpacing = 0.005;
    g.longitudeSpacing = 0.008;
    g.constituents = {31, 36};  // M2, S2
    g.node = [](double latitude, double longitude) -> std::optional<std::vector<TidalConstants>> {
        if (DemoLand(latitude, longitude)) return std::nullopt;
        // The stream runs along the channel (east-north-east and back), at
        // its strongest in the fairway off the island.
        const double y = (latitude + kShift.lat / 60 - kCentre.lat) * 60;
        const double channel = std::exp(-((y - 0.5) / 1.5) * ((y - 0.5) / 1.5));
        const double m2 = 0.75 + 0.3 * channel, s2 = 0.25 + 0.08 * channel;
        return std::vector<TidalConstants>{{1.1, 10, m2, 40, m2 * 0.16, 40},
                                           {0.35, 45, s2, 75, s2 * 0.16, 75}};
    };
    return g;
}

DemoResult WriteDemo(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const ChartDescription chart = DemoChart();
    const WrittenChart written = WriteChart(chart, folder);
    WriteCdMarker(written.folder, "ReadMe.CDV", "RC1", chart.fileIssueDate, "HCRF_A");
    WriteCatalogue({{chart, written}}, folder);
    // The chart library's list of installed charts: the demo chart.
    std::string number = chart.number;
    number.resize(8, ' ');
    WriteText(JoinPath(JoinPath(folder, "Dat"), "charts.dat"),
              "\"" + chart.prefix + "\",\"" + number + "\",\"" + chart.title + "\",\"1:" +
                  std::to_string(chart.plans[0].scale) + "\",-1\r\n");
    DemoResult r;
    r.charts.push_back(written.headerPath);
    r.nmeaLog = JoinPath(folder, "passage.nmea");
    const std::string passage = PassageLog();
    WriteText(r.nmeaLog, passage);
    // The traffic for as long as the passage lasts (three sentences a second).
    const auto seconds = static_cast<int>(std::count(passage.begin(), passage.end(), '\n') / 3);
    r.aisLog = JoinPath(folder, "traffic.ais");
    WriteText(r.aisLog, TrafficLog(seconds));
    // The tidal stream region, installed in the chart data folder's Dat folder.
    r.tidalModel = WriteTidalRegion(JoinPath(folder, "Dat"), 1, DemoTidalGrid());
    return r;
}

}  // namespace ChartKit
