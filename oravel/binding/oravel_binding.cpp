/*
 * Puts C++ signatures in front of the chart engine's exports, which are looked up in a shared
 * library at run time. Each wrapper binds its export and forwards the arguments: strings go as C
 * strings, references as addresses, and results come back unchanged. Four wrappers (OpenChart,
 * CloseChart, RealignChart and UpdateChart) also hold a ChartChange while the engine works, which
 * tells users of the chart generation that what they kept is out of date. GetDataPath and
 * SetupPrinter go through a local character buffer, since the engine can't write into a
 * std::string.
 */
#include "oravel/binding/oravel_binding.h"

#include <vector>

#include "oravel/binding/chart_generation.h"
#include "platform/latebind.h"

namespace Oravel {

// One library object shared by all the wrappers, made when the first of them binds.
Platform::LateLibrary& EngineLibrary() {
  static Platform::LateLibrary library("liboravel.so");
  return library;
}

// Leaves the bound export under the name fn in the enclosing block, so it has to stand before the
// call and can be used once per block.
#define ORAVEL_BIND(name) LATEBIND_EXPORT(EngineLibrary(), name)

namespace {

// Moves the chart generation on before and after the engine changes its
// chart, so a change that throws half way still counts.
struct ChartChange {
  // With the generation at 5, the change runs under 6 and ends at 7. A value worked out during the
  // change is kept under 6 and so is out of date once it ends; a single step would let it pass as
  // current.
  ChartChange() { NextChartGeneration(); }
  // Runs after the engine's result has been taken for the return, and also when an exception
  // unwinds the wrapper.
  ~ChartChange() { NextChartGeneration(); }
  // A copy would step the count once more when destroyed.
  ChartChange(const ChartChange&) = delete;
  ChartChange& operator=(const ChartChange&) = delete;
};

}  // namespace

int16_t OpenChart(const std::string& headerPath, const ChartTileLayout& layout,
                  int16_t headerLineLength) {
  // Counted whatever the outcome: the engine lets go of its chart even when the opening fails.
  const ChartChange change;
  // Bound after the ChartChange is made, so a binding that throws still leaves the count moved on.
  ORAVEL_BIND(OpenChart);
  return fn(headerPath.c_str(), &layout, headerLineLength);
}

void CloseChart() {
  // Counted even if the engine had no chart to close; the cost is only that kept values are worked
  // out again.
  const ChartChange change;
  ORAVEL_BIND(CloseChart);
  fn();
}

int16_t ReadChart(OravelWindow window, OravelDc* dc, const std::string& rasterPath,
                  int16_t palette) {
  // No ChartChange here: reading a raster leaves the generation as it is, so values kept under it
  // go on being used.
  ORAVEL_BIND(ReadChart);
  return fn(window, dc, rasterPath.c_str(), palette);
}

int32_t RealignChart(const std::string& target) {
  // Realigning counts as a change of chart, like opening and closing, so kept pixel positions are
  // dropped.
  const ChartChange change;
  ORAVEL_BIND(RealignChart);
  return fn(target.c_str());
}

int32_t GetDataPath(std::string& folder) {
  ORAVEL_BIND(GetDataPath);
  // The engine is not told the size, so the buffer must have the full length its interface lays
  // down. The zero fill gives an empty folder if nothing is written.
  std::vector<char> buffer(ORAVEL_DATA_PATH_SIZE, '\0');
  int32_t length = fn(buffer.data());
  // Takes the text up to the first zero byte. The engine's length is handed back as it came and
  // plays no part in the cut.
  folder.assign(buffer.data());
  return length;
}

void SetPixelSize(OravelWindow window, OravelSize& size, int16_t pixelSize) {
  ORAVEL_BIND(SetPixelSize);
  fn(window, &size, pixelSize);
}

void RedrawChart(OravelDc* dc, const DisplayPoint& centre, int16_t stretchMode) {
  ORAVEL_BIND(RedrawChart);
  fn(dc, &centre, stretchMode);
}

int32_t RefreshChart(OravelDc* dc) {
  ORAVEL_BIND(RefreshChart);
  return fn(dc);
}

void SaveSystemPalette() {
  ORAVEL_BIND(SaveSystemPalette);
  fn();
}

int32_t RestoreSystemPalette() {
  ORAVEL_BIND(RestoreSystemPalette);
  return fn();
}

int32_t ModifySystemPalette(int16_t mode) {
  ORAVEL_BIND(ModifySystemPalette);
  return fn(mode);
}

int32_t IsPointSea(const DisplayPoint& point) {
  ORAVEL_BIND(IsPointSea);
  return fn(&point);
}

// The position is the result and the pixel the input, although the position comes first;
// GetPixelPt keeps the same order with the roles reversed.
void GetLatLong(int16_t datum, int16_t plan, GeoPosition& position, const ChartPixelPoint& pixel) {
  ORAVEL_BIND(GetLatLong);
  fn(datum, plan, &position, &pixel);
}

void GetPixelPt(int16_t datum, int16_t plan, const GeoPosition& position, ChartPixelPoint& pixel) {
  ORAVEL_BIND(GetPixelPt);
  fn(datum, plan, &position, &pixel);
}

double GetPixelsPerNM(int16_t plan) {
  ORAVEL_BIND(GetPixelsPerNM);
  return fn(plan);
}

int32_t IsLatLongInPlan(int16_t datum, int16_t plan, const GeoPosition& position) {
  ORAVEL_BIND(IsLatLongInPlan);
  return fn(datum, plan, &position);
}

int32_t IsChartPtInPlan(int16_t plan, const ChartPixelPoint& pixel) {
  ORAVEL_BIND(IsChartPtInPlan);
  return fn(plan, &pixel);
}

// The crossing is the one point the engine can write to; the start and both ends are read only.
int32_t LineIntersectChartPt(const ChartPixelPoint& start, double angle, const ChartPixelPoint& endA,
                             const ChartPixelPoint& endB, ChartPixelPoint& crossing, double range) {
  ORAVEL_BIND(LineIntersectChartPt);
  return fn(&start, angle, &endA, &endB, &crossing, range);
}

// Course and distance are both plain doubles filled through references, so swapping them at a call
// compiles without complaint.
void CourseDistanceRL(const GeoPosition& from, const GeoPosition& to, double& course,
                      double& distance) {
  ORAVEL_BIND(CourseDistanceRL);
  fn(&from, &to, &course, &distance);
}

void CourseDistanceGC(const GeoPosition& from, const GeoPosition& to, double& course,
                      double& distance) {
  ORAVEL_BIND(CourseDistanceGC);
  fn(&from, &to, &course, &distance);
}

// The array bounds in the signature are not enforced: both checks arrive as bare pointers, and the
// caller must supply four bytes for each.
int16_t UpdateChart(const std::string& chartIndexPath, const std::string& updateIndexPath,
                    const uint8_t rasterCheck[4], const uint8_t indexCheck[4]) {
  // Covers the whole update, so it counts whatever code the engine returns.
  const ChartChange change;
  ORAVEL_BIND(UpdateChart);
  return fn(chartIndexPath.c_str(), updateIndexPath.c_str(), rasterCheck, indexCheck);
}

int16_t CheckCRC(const std::string& chartIndexPath) {
  ORAVEL_BIND(CheckCRC);
  return fn(chartIndexPath.c_str());
}

int32_t SetupPrinter(OravelWindow owner, std::string& text) {
  ORAVEL_BIND(SetupPrinter);
  // Carries the text both ways: in with the caller's string, out with what the engine leaves
  // there.
  std::vector<char> buffer(512, '\0');
  // string::copy adds no terminator, so the last byte is left out and stays zero. A text of 600
  // characters reaches the engine as its first 511.
  text.copy(buffer.data(), buffer.size() - 1);
  int32_t result = fn(owner, buffer.data());
  // Replaces the caller's text even if the engine changed nothing, so one longer than 511
  // characters comes back shortened.
  text.assign(buffer.data());
  return result;
}

// Both page numbers go by address, so the engine can read the caller's values and overwrite them.
int16_t BeginPrinting(OravelWindow owner, const std::string& documentName, int16_t mode,
                      int32_t& firstPage, int32_t& lastPage) {
  ORAVEL_BIND(BeginPrinting);
  return fn(owner, documentName.c_str(), mode, &firstPage, &lastPage);
}

// The second caption line comes before the first, as the engine takes them. All four texts have
// the same type, so the compiler won't notice an exchange.
int32_t PrintChart(OravelDc* screenDc, const std::string& rasterPath, int16_t mode, int16_t skip,
                   const std::string& title, const std::string& captionLine2,
                   const std::string& captionLine1, const std::string& notice) {
  ORAVEL_BIND(PrintChart);
  return fn(screenDc, rasterPath.c_str(), mode, skip, title.c_str(), captionLine2.c_str(),
            captionLine1.c_str(), notice.c_str());
}

// The printer context is a reference to a pointer: the engine receives the pointer's own address
// and can set the caller's handle, along with the eight measurements.
int32_t GetPrintChartArea(OravelDc*& printerDc, int32_t& left, int32_t& top, int32_t& width,
                          int32_t& height, int32_t& dpiX, int32_t& dpiY, int32_t& chartWidth,
                          int32_t& chartHeight) {
  ORAVEL_BIND(GetPrintChartArea);
  return fn(&printerDc, &left, &top, &width, &height, &dpiX, &dpiY, &chartWidth, &chartHeight);
}

// A text that isn't wanted goes as an empty string; the engine never sees a null pointer for it.
int32_t PrintWaypointOnChart(int32_t x, int32_t y, const std::string& text1,
                             const std::string& text2, const std::string& text3, int16_t icon,
                             int32_t colour) {
  ORAVEL_BIND(PrintWaypointOnChart);
  return fn(x, y, text1.c_str(), text2.c_str(), text3.c_str(), icon, colour);
}

int32_t PrintBoundaryPointOnChart(int32_t x, int32_t y, const std::string& text1,
                                  const std::string& text2, const std::string& text3,
                                  int32_t colour) {
  ORAVEL_BIND(PrintBoundaryPointOnChart);
  return fn(x, y, text1.c_str(), text2.c_str(), text3.c_str(), colour);
}

int32_t PrintDividerOnChart(int32_t x, int32_t y, const std::string& text1,
                            const std::string& text2, const std::string& text3, int32_t colour) {
  ORAVEL_BIND(PrintDividerOnChart);
  return fn(x, y, text1.c_str(), text2.c_str(), text3.c_str(), colour);
}

int32_t PrintLineOnChart(int32_t style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t colour) {
  ORAVEL_BIND(PrintLineOnChart);
  return fn(style, x1, y1, x2, y2, colour);
}

int32_t PrintRectangleOnChart(int32_t style, int16_t hatch, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t colour) {
  ORAVEL_BIND(PrintRectangleOnChart);
  return fn(style, hatch, x, y, width, height, colour);
}

int32_t PrintEllipseOnChart(int32_t style, int16_t hatch, int32_t x, int32_t y, int32_t radius,
                            int32_t colour) {
  ORAVEL_BIND(PrintEllipseOnChart);
  return fn(style, hatch, x, y, radius, colour);
}

// The count is 16 bits wide, so one call takes at most 32767 points. It is not checked against the
// array, which must hold at least that many.
int32_t PrintBoundaryAreaOnChart(int32_t style, int16_t hatch, int16_t count,
                                 const ChartPixelPoint* points, int32_t colour) {
  ORAVEL_BIND(PrintBoundaryAreaOnChart);
  return fn(style, hatch, count, points, colour);
}

int32_t PrintTextOnChart(int32_t style, int32_t x, int32_t y, const std::string& text,
                         int32_t alignment, int32_t colour) {
  ORAVEL_BIND(PrintTextOnChart);
  return fn(style, x, y, text.c_str(), alignment, colour);
}

int16_t EndPrinting() {
  ORAVEL_BIND(EndPrinting);
  return fn();
}

void ReadBoatOutline(const std::string& folder, const std::string& name) {
  ORAVEL_BIND(ReadBoatOutline);
  fn(folder.c_str(), name.c_str());
}

int32_t DrawBoat(OravelDc* dc, const DisplayPoint& point, float heading, int16_t plan, float scale) {
  ORAVEL_BIND(DrawBoat);
  return fn(dc, &point, heading, plan, scale);
}

int32_t DrawTarget(OravelDc* dc, const DisplayPoint& point, float heading, int32_t colour) {
  ORAVEL_BIND(DrawTarget);
  return fn(dc, &point, heading, colour);
}

// The four distances share one type and are told apart by order alone: bow, stern, port,
// starboard.
int32_t DrawAisTarget(OravelDc* dc, const DisplayPoint& point, float heading, int16_t toBow,
                      int16_t toStern, int16_t toPort, int16_t toStarboard, int32_t colour,
                      int16_t plan, float scale) {
  ORAVEL_BIND(DrawAisTarget);
  return fn(dc, &point, heading, toBow, toStern, toPort, toStarboard, colour, plan, scale);
}

int32_t DrawCircle(OravelDc* dc, const DisplayPoint& point, int32_t colour) {
  ORAVEL_BIND(DrawCircle);
  return fn(dc, &point, colour);
}

int32_t DrawSquare(OravelDc* dc, const DisplayPoint& point, int32_t colour) {
  ORAVEL_BIND(DrawSquare);
  return fn(dc, &point, colour);
}

// Unlike DrawBoat it takes no device context, and the place is given as two integers instead of a
// DisplayPoint.
int32_t PrintChartBoat(int32_t x, int32_t y, float heading, int16_t plan, float scale,
                       int32_t colour, int32_t halfWidth, int32_t halfHeight) {
  ORAVEL_BIND(PrintChartBoat);
  return fn(x, y, heading, plan, scale, colour, halfWidth, halfHeight);
}

int32_t PrintChartTarget(int32_t x, int32_t y, float heading, int32_t colour, int32_t halfWidth,
                         int32_t halfHeight) {
  ORAVEL_BIND(PrintChartTarget);
  return fn(x, y, heading, colour, halfWidth, halfHeight);
}

}  // namespace Oravel
