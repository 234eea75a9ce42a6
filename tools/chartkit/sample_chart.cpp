// The sample chart: the plain chart most tests and the fuzzing programs start from.
#include "tools/chartkit/chartkit.h"

namespace ChartKit {

// Builds the chart in memory. Each title gets its own plan holding a copy of one zone; an empty
// title list yields a chart without plans.
ChartDescription SampleChart(const std::string& number, int width, int height,
                             const std::vector<std::string>& planTitles, double pixelsPerNm) {
    ChartDescription chart;
    chart.number = number;
    chart.image = MakeChartImage(width, height);
    PaintIndexed(chart.image, [&](QPainter& p) {
        // Later shapes cover earlier ones, so the order matters. With width 1200, land takes x
        // 0-399, the shallow patch 600-749, and black lines stand at 64, 464 and 864.
        p.fillRect(0, 0, width, height, Ink(SeaDeep));
        p.fillRect(0, 0, width / 3, height, Ink(Land));
        p.fillRect(width / 2, height / 2, width / 8, height / 4, Ink(SeaShallow));
        p.setPen(Ink(Black));
        for (int x = 64; x < width; x += 400) p.drawLine(x, 0, x, height - 1);
    });
    ZoneDescription zone;
    zone.projection.reference = {50.0, -1.0};
    zone.projection.referencePixel = QPointF(width / 2.0, height / 2.0);
    zone.projection.pixelsPerNm = pixelsPerNm;
    const LatLon nw = zone.projection.ToLatLon(QPointF(0, 0));
    const LatLon se = zone.projection.ToLatLon(QPointF(width - 1, height - 1));
    // Corners run round the picture from the north-west by way of the north-east; consecutive
    // corners share a latitude or a longitude.
    zone.border = {nw, {nw.lat, se.lon}, se, {se.lat, nw.lon}};
    for (const std::string& title : planTitles) {
        PlanDescription plan;
        plan.title = title;
        plan.scale = 25000;
        plan.zones.push_back(zone);
        chart.plans.push_back(plan);
    }
    return chart;
}

}  // namespace ChartKit
