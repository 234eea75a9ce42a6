// The chart engine as the main program calls it: each function binds the
// export of the same name in liboravel.so at its first call (a missing
// library raises VbError 48, a missing export 453, at that call) and passes
// its arguments on. Texts are Windows-1252 strings.
#pragma once

#include <cstdint>
#include <string>

#include "oravel/binding/chart_generation.h"
#include "oravel/oravel.h"

namespace Platform {
class LateLibrary;
}

namespace Oravel {

// The engine library, bound on first use.
Platform::LateLibrary& EngineLibrary();

// ReadChart fails until a chart has been opened here, because it checks for a chart path and takes
// the tile columns and rows from the stored layout.
int16_t OpenChart(const std::string& headerPath, const ChartTileLayout& layout,
                  int16_t headerLineLength);
// Frees the raster, palettes, plans and tile indexes, so RedrawChart paints nothing and IsPointSea
// answers 0 until another chart has been opened and read.
void CloseChart();
// Decodes a raster file ending in .CHR (full resolution) or .LOR (low) and returns 1, or 0 on
// failure, when the former picture stays. The client size comes from the window, else from the
// device in `dc`. Success sets the pixel size back to 128, so SetPixelSize has to follow for
// another zoom.
int16_t ReadChart(OravelWindow window, OravelDc* dc, const std::string& rasterPath,
                  int16_t palette);
// Writes the current raster as a BMP file and returns 1 or 0. A target ending in a separator is a
// folder, another non-empty target is the file path itself, and an empty one selects a BMPS folder
// derived from the chart path.
int32_t RealignChart(const std::string& target);
// The all-users data folder, ending in a separator, into `folder`; returns its length.
int32_t GetDataPath(std::string& folder);

// The pixel size is the display size of 128 raster pixels: at 64, a chart extent of 1,000 comes
// back in `size` as 500. A value of zero or less keeps the current zoom, and the size is still
// reported.
void SetPixelSize(OravelWindow window, OravelSize& size, int16_t pixelSize);
// The centre is in pixels of the zoomed chart. It also fixes the origin that IsPointSea adds to
// its point, so a point is tested against the view of the last redraw.
void RedrawChart(OravelDc* dc, const DisplayPoint& centre, int16_t stretchMode);
// Returns the number of colours in the picture's table, or 0 without a raster or a device.
int32_t RefreshChart(OravelDc* dc);
void SaveSystemPalette();
int32_t RestoreSystemPalette();
int32_t ModifySystemPalette(int16_t mode);
// The point is relative to the top left corner of the client area, not to the chart.
int32_t IsPointSea(const DisplayPoint& point);

void GetLatLong(int16_t datum, int16_t plan, GeoPosition& position, const ChartPixelPoint& pixel);
void GetPixelPt(int16_t datum, int16_t plan, const GeoPosition& position, ChartPixelPoint& pixel);
double GetPixelsPerNM(int16_t plan);
int32_t IsLatLongInPlan(int16_t datum, int16_t plan, const GeoPosition& position);
int32_t IsChartPtInPlan(int16_t plan, const ChartPixelPoint& pixel);
int32_t LineIntersectChartPt(const ChartPixelPoint& start, double angle, const ChartPixelPoint& endA,
                             const ChartPixelPoint& endB, ChartPixelPoint& crossing, double range);
void CourseDistanceRL(const GeoPosition& from, const GeoPosition& to, double& course,
                      double& distance);
void CourseDistanceGC(const GeoPosition& from, const GeoPosition& to, double& course,
                      double& distance);

// The compiler does not enforce the 4 in an array parameter: both checks arrive as plain pointers,
// so the caller has to supply four bytes for each.
int16_t UpdateChart(const std::string& chartIndexPath, const std::string& updateIndexPath,
                    const uint8_t rasterCheck[4], const uint8_t indexCheck[4]);
int16_t CheckCRC(const std::string& chartIndexPath);

int32_t SetupPrinter(OravelWindow owner, std::string& text);
int16_t BeginPrinting(OravelWindow owner, const std::string& documentName, int16_t mode,
                      int32_t& firstPage, int32_t& lastPage);
int32_t PrintChart(OravelDc* screenDc, const std::string& rasterPath, int16_t mode, int16_t skip,
                   const std::string& title, const std::string& captionLine2,
                   const std::string& captionLine1, const std::string& notice);
int32_t GetPrintChartArea(OravelDc*& printerDc, int32_t& left, int32_t& top, int32_t& width,
                          int32_t& height, int32_t& dpiX, int32_t& dpiY, int32_t& chartWidth,
                          int32_t& chartHeight);
int32_t PrintWaypointOnChart(int32_t x, int32_t y, const std::string& text1,
                             const std::string& text2, const std::string& text3, int16_t icon,
                             int32_t colour);
int32_t PrintBoundaryPointOnChart(int32_t x, int32_t y, const std::string& text1,
                                  const std::string& text2, const std::string& text3,
                                  int32_t colour);
int32_t PrintDividerOnChart(int32_t x, int32_t y, const std::string& text1,
                            const std::string& text2, const std::string& text3, int32_t colour);
int32_t PrintLineOnChart(int32_t style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t colour);
int32_t PrintRectangleOnChart(int32_t style, int16_t hatch, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t colour);
int32_t PrintEllipseOnChart(int32_t style, int16_t hatch, int32_t x, int32_t y, int32_t radius,
                            int32_t colour);
// The pointer carries no length, so `count` has to agree with the number of points behind it.
int32_t PrintBoundaryAreaOnChart(int32_t style, int16_t hatch, int16_t count,
                                 const ChartPixelPoint* points, int32_t colour);
int32_t PrintTextOnChart(int32_t style, int32_t x, int32_t y, const std::string& text,
                         int32_t alignment, int32_t colour);
int16_t EndPrinting();

void ReadBoatOutline(const std::string& folder, const std::string& name);
int32_t DrawBoat(OravelDc* dc, const DisplayPoint& point, float heading, int16_t plan, float scale);
int32_t DrawTarget(OravelDc* dc, const DisplayPoint& point, float heading, int32_t colour);
int32_t DrawAisTarget(OravelDc* dc, const DisplayPoint& point, float heading, int16_t toBow,
                      int16_t toStern, int16_t toPort, int16_t toStarboard, int32_t colour,
                      int16_t plan, float scale);
int32_t DrawCircle(OravelDc* dc, const DisplayPoint& point, int32_t colour);
int32_t DrawSquare(OravelDc* dc, const DisplayPoint& point, int32_t colour);
int32_t PrintChartBoat(int32_t x, int32_t y, float heading, int16_t plan, float scale,
                       int32_t colour, int32_t halfWidth, int32_t halfHeight);
int32_t PrintChartTarget(int32_t x, int32_t y, float heading, int32_t colour, int32_t halfWidth,
                         int32_t halfHeight);

}  // namespace Oravel
