/* The exported interface of the chart engine liboravel.so.
 *
 * Plain C functions acting on the one chart held inside the library; no
 * handle crosses the interface, so at most one chart is open at a time.
 * The main program binds these functions by name at first call
 * (oravel/binding/oravel_binding.h); tests may link the library directly.
 *
 * Conventions of every export:
 * - Text arguments are NUL-terminated Windows-1252 strings. Paths are native
 *   paths of this machine ('/' separated; '\' is accepted where a path is cut
 *   into parts).
 * - Results: 1 success or yes, 0 failure or no; the print exports add negative
 *   codes of their own.
 * - Records are passed by address; nothing keeps an address beyond the call.
 * - Colours are 0x00BBGGRR values (red in the low byte).
 *
 * Window and device-context arguments:
 * - OravelWindow: the address of the chart view's QWidget; its client size is
 *   the widget's size.
 * - OravelDc: a drawing target (oravel/draw_target.h): a QPaintDevice (QImage
 *   back buffer, QPixmap, QPrinter) and optionally a painter already active on
 *   it. The platform's device context adopts this record later.
 */
#ifndef ORAVEL_ORAVEL_H
#define ORAVEL_ORAVEL_H

#include <stdint.h>

#ifdef __cplusplus
class QWidget;
typedef QWidget* OravelWindow;
#else
typedef void* OravelWindow;
#endif

typedef struct OravelDc OravelDc;

#if defined(ORAVEL_BUILDING_LIBRARY)
#define ORAVEL_API __attribute__((visibility("default")))
#else
#define ORAVEL_API
#endif

/* Size of the buffer GetDataPath writes into, the NUL included. */
#define ORAVEL_DATA_PATH_SIZE 1024

/* A position: seconds of arc, longitude (east positive) first. */
typedef struct OravelGeoPosition {
  double longitude;
  double latitude;
} OravelGeoPosition;

/* A pixel of the full-resolution chart raster, x right, y down. */
typedef struct OravelChartPixelPoint {
  int32_t x;
  int32_t y;
} OravelChartPixelPoint;

/* A point in display pixels of the chart at the current pixel size. */
typedef struct OravelDisplayPoint {
  int32_t x;
  int32_t y;
} OravelDisplayPoint;

/* A width and a height in display pixels. */
typedef struct OravelSize {
  int32_t width;
  int32_t height;
} OravelSize;

/* The chart's tile layout, from its header. */
typedef struct OravelChartTileLayout {
  int16_t lastPlan;
  int16_t fullColumns;
  int16_t fullRows;
  int16_t lowColumns;
  int16_t lowRows;
} OravelChartTileLayout;

/* Palettes: 0 Day, 1 Twilight, 2 Night. Print modes: 0 visible chart,
 * 1 complete chart, 2 tiled complete chart. Datum: 0 chart datum, else WGS84.
 * Stretch modes: 1 dark pixels win a reduction (AND), 2 light pixels win (OR),
 * 3 dropped pixels are deleted. */
enum { ORAVEL_PALETTE_DAY = 0, ORAVEL_PALETTE_TWILIGHT = 1, ORAVEL_PALETTE_NIGHT = 2 };
enum { ORAVEL_STRETCH_BLACKONWHITE = 1, ORAVEL_STRETCH_WHITEONBLACK = 2,
       ORAVEL_STRETCH_COLORONCOLOR = 3, ORAVEL_STRETCH_HALFTONE = 4 };

#ifdef __cplusplus
extern "C" {
#endif

/* Chart object, file set and raster. */
ORAVEL_API int16_t OpenChart(const char* headerPath, const OravelChartTileLayout* layout,
                             int16_t headerLineLength);
ORAVEL_API void CloseChart(void);
ORAVEL_API int16_t ReadChart(OravelWindow window, OravelDc* dc, const char* rasterPath,
                             int16_t palette);
ORAVEL_API int32_t RealignChart(const char* target);
ORAVEL_API int32_t GetDataPath(char* folder); /* folder: ORAVEL_DATA_PATH_SIZE bytes */

/* View drawing, system colours and sea test. */
ORAVEL_API void SetPixelSize(OravelWindow window, OravelSize* size, int16_t pixelSize);
ORAVEL_API void RedrawChart(OravelDc* dc, const OravelDisplayPoint* centre, int16_t stretchMode);
ORAVEL_API int32_t RefreshChart(OravelDc* dc);
ORAVEL_API void SaveSystemPalette(void);
ORAVEL_API int32_t RestoreSystemPalette(void);
ORAVEL_API int32_t ModifySystemPalette(int16_t mode);
ORAVEL_API int32_t IsPointSea(const OravelDisplayPoint* point);

/* Georeferencing, plan borders, course and distance. */
ORAVEL_API void GetLatLong(int16_t datum, int16_t plan, OravelGeoPosition* position,
                           const OravelChartPixelPoint* pixel);
ORAVEL_API void GetPixelPt(int16_t datum, int16_t plan, const OravelGeoPosition* position,
                           OravelChartPixelPoint* pixel);
ORAVEL_API double GetPixelsPerNM(int16_t plan);
ORAVEL_API int32_t IsLatLongInPlan(int16_t datum, int16_t plan, const OravelGeoPosition* position);
ORAVEL_API int32_t IsChartPtInPlan(int16_t plan, const OravelChartPixelPoint* pixel);
ORAVEL_API int32_t LineIntersectChartPt(const OravelChartPixelPoint* start, double angle,
                                        const OravelChartPixelPoint* endA,
                                        const OravelChartPixelPoint* endB,
                                        OravelChartPixelPoint* crossing, double range);
ORAVEL_API void CourseDistanceRL(const OravelGeoPosition* from, const OravelGeoPosition* to,
                                 double* course, double* distance);
ORAVEL_API void CourseDistanceGC(const OravelGeoPosition* from, const OravelGeoPosition* to,
                                 double* course, double* distance);

/* Chart updates and check values. The check values are the 4 bytes as stored. */
ORAVEL_API int16_t UpdateChart(const char* chartIndexPath, const char* updateIndexPath,
                               const uint8_t* rasterCheck, const uint8_t* indexCheck);
ORAVEL_API int16_t CheckCRC(const char* chartIndexPath);

/* Printing. */
ORAVEL_API int32_t SetupPrinter(OravelWindow owner, char* text);
ORAVEL_API int16_t BeginPrinting(OravelWindow owner, const char* documentName, int16_t mode,
                                 int32_t* firstPage, int32_t* lastPage);
ORAVEL_API int32_t PrintChart(OravelDc* screenDc, const char* rasterPath, int16_t mode,
                              int16_t skip, const char* title, const char* captionLine2,
                              const char* captionLine1, const char* notice);
ORAVEL_API int32_t GetPrintChartArea(OravelDc** printerDc, int32_t* left, int32_t* top,
                                     int32_t* width, int32_t* height, int32_t* dpiX,
                                     int32_t* dpiY, int32_t* chartWidth, int32_t* chartHeight);
ORAVEL_API int32_t PrintWaypointOnChart(int32_t x, int32_t y, const char* text1,
                                        const char* text2, const char* text3, int16_t icon,
                                        int32_t colour);
ORAVEL_API int32_t PrintBoundaryPointOnChart(int32_t x, int32_t y, const char* text1,
                                             const char* text2, const char* text3,
                                             int32_t colour);
ORAVEL_API int32_t PrintDividerOnChart(int32_t x, int32_t y, const char* text1,
                                       const char* text2, const char* text3, int32_t colour);
ORAVEL_API int32_t PrintLineOnChart(int32_t style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t colour);
ORAVEL_API int32_t PrintRectangleOnChart(int32_t style, int16_t hatch, int32_t x, int32_t y,
                                         int32_t width, int32_t height, int32_t colour);
ORAVEL_API int32_t PrintEllipseOnChart(int32_t style, int16_t hatch, int32_t x, int32_t y,
                                       int32_t radius, int32_t colour);
ORAVEL_API int32_t PrintBoundaryAreaOnChart(int32_t style, int16_t hatch, int16_t count,
                                            const OravelChartPixelPoint* points, int32_t colour);
ORAVEL_API int32_t PrintTextOnChart(int32_t style, int32_t x, int32_t y, const char* text,
                                    int32_t alignment, int32_t colour);
ORAVEL_API int16_t EndPrinting(void);

/* Vessel and target symbols. */
ORAVEL_API void ReadBoatOutline(const char* folder, const char* name);
/* The screen symbols give 1 when drawn (the DC's state restored), 0 without a
   DC to draw on; the printed ones give the result of their last line print. */
ORAVEL_API int32_t DrawBoat(OravelDc* dc, const OravelDisplayPoint* point, float heading,
                            int16_t plan, float scale);
ORAVEL_API int32_t DrawTarget(OravelDc* dc, const OravelDisplayPoint* point, float heading,
                              int32_t colour);
ORAVEL_API int32_t DrawAisTarget(OravelDc* dc, const OravelDisplayPoint* point, float heading,
                                 int16_t toBow, int16_t toStern, int16_t toPort,
                                 int16_t toStarboard, int32_t colour, int16_t plan, float scale);
ORAVEL_API int32_t DrawCircle(OravelDc* dc, const OravelDisplayPoint* point, int32_t colour);
ORAVEL_API int32_t DrawSquare(OravelDc* dc, const OravelDisplayPoint* point, int32_t colour);
ORAVEL_API int32_t PrintChartBoat(int32_t x, int32_t y, float heading, int16_t plan, float scale,
                                  int32_t colour, int32_t halfWidth, int32_t halfHeight);
ORAVEL_API int32_t PrintChartTarget(int32_t x, int32_t y, float heading, int32_t colour,
                                    int32_t halfWidth, int32_t halfHeight);

#ifdef __cplusplus
} /* extern "C" */

namespace Oravel {
using GeoPosition = OravelGeoPosition;
using ChartPixelPoint = OravelChartPixelPoint;
using ChartTileLayout = OravelChartTileLayout;
using DisplayPoint = OravelDisplayPoint;
}  // namespace Oravel
#endif

#endif /* ORAVEL_ORAVEL_H */
