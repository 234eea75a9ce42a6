// The grid view: a plan in grid co-ordinates (eastings and northings in
// metres) drawn at one of twenty scales, turned to the vessel's heading or
// north up, with the host's data layers over a grid. The view owns none of
// the layer objects; the host hands it pointers and calls Redraw or Update
// after changing them.
#pragma once

#include <QImage>
#include <QWidget>
#include <QMetaType>
#include <map>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "plenara/geometry.h"
#include "plenara/layers/pen.h"
#include "plenara/plenara_api.h"
#include "plenara/render.h"
#include "plenara/target.h"
#include "plenara/vessel.h"

class CChartSymbol;
class CPlenaraToolBar;
class CPlenaraStatusBar;
class CTrail;
class CVesselLog;
class CTugs;
class CAis;
class CARPA;
class CUsbl;
class CSeaNet;
class CIntendedLocation;
class CWaypointList;
class CRouteList;
class CBoundaryList;
class CTrafficLight;
class CLaser;
class CEBL;
class CMark;
class CRangeRings;
class CAnchorPattern;
class CAisTarget;
enum ANCHOR_STATUS_OPTIONS : int;
enum AisLabelMode : int;
struct TrackingPointDef;

namespace DataBase {
class CDigitisedRecord;
class CDxf;
class CDxfEntity;
class CDig;
class CDtm;
}  // namespace DataBase

enum ORIENTATION_MODES : int { NORTH_UP = 0, ORIENTATION_MODE_1 = 1, VESSEL_RELATIVE = 2 };
enum TICK_MODES : int { TICK_PIXEL = 0, TICK_CROSS = 1, TICK_GRID_LINES = 2 };
enum TRACKING_POINT_MODES : int {
  REFRESH_BY_GRID_TICK = 0,
  REFRESH_TO_VESSEL_CENTRE = 1,
  CENTRE_ON_VESSEL = 2,
  TRACKING_OFF = 3
};
enum ZOOM_DIRECTIONS : int { ZOOM_IN = -1, ZOOM_NONE = 0, ZOOM_OUT = 1 };
enum PANNING_DIRECTIONS : int {
  PAN_1 = 1, PAN_2, PAN_3, PAN_4, PAN_5, PAN_6, PAN_7, PAN_8
};

// Minimum easting, minimum northing, maximum easting, maximum northing.
struct tagDRect {
  double left = 0;
  double bottom = 0;
  double right = 0;
  double top = 0;
};

enum CLOCK_DIRECTION : int { ANTICLOCKWISE = 0, CLOCKWISE = 1 };

class CGridView;

// What a pick found. Cancelled and the tidal and chart kinds are never
// produced by the view; nothing hit and nothing chosen both give
// NOT_SELECTED.
enum FEATURE_TYPES : int {
  NOT_SELECTED = 0,
  SELECTION_CANCELLED = 1,
  DIVIDER_POINT = 2,
  DIVIDER_LINE = 3,
  DIVIDER = 4,
  WAYPOINT = 5,
  ROUTE_WAYPOINT = 6,
  ROUTE_LINE = 7,
  ROUTE = 8,
  BOUNDARY_MARK = 9,
  BOUNDARY_LINE = 10,
  BOUNDARY = 11,
  EBLR_POINT = 12,
  EBLR_LINE = 13,
  VESSEL = 14,
  VESSEL_OFFSET = 15,
  TUG = 16,
  USBL_TRANSPONDER = 17,
  ANCHOR = 18,
  ARPA_TARGET = 19,
  AIS_TARGET = 20,
  TIDAL_PORT = 21,
  TIDAL_DIAMOND = 22,
  CHART_CORRECTION = 23,
  CHART_NOTE = 24,
  LASER_1 = 25,
  LASER_2 = 26,
};
// The name shown for a feature type in the choice list; "" outside them.
PLENARA_API const char* FeatureTypeName(int type);

// One object under a picked point: a two-level hit (a route's point, a
// boundary's mark, a vessel's offset, a divider's end) has the inner type,
// the outer index as main index and the inner index as sub-index; a
// one-level hit has its index in both.
struct tagPickCandidate {
  int type = NOT_SELECTED;
  int index = -1;
  int subIndex = -1;
  std::string text;  // the line of the choice list
};

using CXYArray = std::vector<tagXY>;

// The host's digitised file set as the view reads it: its records (drawings,
// point files, terrain models) in order, drawn first in the background pass.
class PLENARA_API CDigitizedSet {
 public:
  virtual ~CDigitizedSet() = default;
  virtual size_t Count() const = 0;
  virtual DataBase::CDigitisedRecord* Item(size_t i) const = 0;
};

// The 264 pens of a drawing: 0-7 the primary colours, 8-263 the index colours.
using DxfPens = std::array<tagPen, 264>;

// What a mouse report carries: the grid position (0 and 0 outside the
// drawing rectangle), the pixel in client co-ordinates and the view. Each
// report carries its own values, so a host reading it late still gets the
// position of that event.
struct GridMouseRecord {
  double easting = 0;
  double northing = 0;
  Platform::Point pixel;
  CGridView* view = nullptr;
};

// The mouse messages a report stands for.
enum GRID_MOUSE_MESSAGES : int {
  GRID_MOUSE_MOVE = 512,
  GRID_LBUTTON_DOWN = 513,
  GRID_LBUTTON_UP = 514,
  GRID_LBUTTON_DBLCLK = 515,
  GRID_RBUTTON_DOWN = 516,
};
inline constexpr const char* kUmButtonBox = "UM_BUTTON_BOX-{7B872FCA-B6B5-44EA-916B-47DA7F786E8F}";

// A host's drawing: the context to draw into, the view, the host's pointer.
using GridDrawCallback = void (*)(Platform::Dc*, CGridView*, void*);

class PLENARA_API CGridView : public QWidget {
  Q_OBJECT

 public:
  explicit CGridView(QWidget* parent = nullptr);
  ~CGridView() override;

  // Scale denominators; entry 0 is no scale, entries 1 to 20 the scales.
  static const double m_NavScales[21];
  // Keys of the stored configuration.
  static const char* const m_BackgroundColourTxt;
  static const char* const m_TickColourTxt;
  static const char* const m_TrackModeTxt;
  static const char* const m_TickModeTxt;
  static const char* const m_ScaleIndexTxt;
  static const char* const m_OrientationModeTxt;
  static const char* const m_AngleOffsetTxt;
  static const char* const m_DefaultSection;

  // A child window of `parent` filling `rect`, configured from the section.
  bool Create(QWidget* parent, const std::string& section, const QRect& rect);

  // Co-ordinates.
  void DGxy(double easting, double northing, double& x, double& y) const;
  void Gxy(double easting, double northing, long& x, long& y) const;
  // True when the pixel lies outside the drawing rectangle.
  bool ClipGxy(double easting, double northing, long* x, long* y) const;
  int GetEngAndNngFromXY(Platform::Point point, double& easting, double& northing) const;
  void ComputeShift(double dx, double dy, double& dE, double& dN) const;
  // Device pixels per metre of the context's device.
  static double MetresToPixel(const Platform::Dc* dc);
  // Tests stand a device of this many pixels and millimetres across in for
  // the real one; (0, 0) goes back to the device.
  static void SetDeviceMetrics(int horzRes, int horzSizeMm);

  // Scales.
  unsigned GetScaleIndex() const { return m_ScaleIndex; }
  void SetScaleIndex(unsigned index);
  double GetActualScale() const { return m_NavScales[m_ScaleIndex]; }
  static const double* GetScalePtr() { return m_NavScales; }
  double GetScaleFactor() const { return m_ScaleFactor; }
  void Zoom(int direction);
  void MultipleNavZooms(int count, int direction);
  int ZoomExtents(double minE, double minN, double maxE, double maxN);

  // Orientation.
  int GetOrientationMode() const { return m_OrientationMode; }
  int GetAngleOffset() const { return m_AngleOffset; }
  double GetOrientationAngle() const { return m_OrientationAngle; }
  void SetOrientationAngle(double heading);
  void SetOrientationMode(int mode, int offset);
  void SetNorthUpMode() { SetOrientationAngle(0); }

  // Centre.
  bool SetCentreScreen(double easting, double northing);
  void GetCentreScreen(double& easting, double& northing) const;
  bool ShiftCentreScreen(double dE, double dN);
  void CentreScreen();

  // State.
  void SetScreenNo(unsigned no) { m_ScreenNo = no; }
  unsigned GetScreenNo() const { return m_ScreenNo; }
  void Redraw();
  void Redraw(int flag) { m_Redraw = flag; }
  void SetRedraw() { m_Redraw = 1; }
  void ResetRedraw() { m_Redraw = 0; }
  int GetRedraw() const { return m_Redraw; }
  void Update();
  void SetTickColour(COLORREF colour);
  void SetBackgroundColour(COLORREF colour);
  COLORREF GetTickColour() const { return m_TickColour; }
  COLORREF GetBackgroundColour() const { return m_BackgroundColour; }
  int GetTickMode() const { return m_TickMode; }
  void SetTickMode(int mode);
  int GetTrackMode() const { return m_TrackMode; }
  void SetTrackMode(int mode) { m_TrackMode = mode; }
  tagDRect GetExtents() const { return m_Extents; }
  void SetPanels(int left, int right, int top, int bottom);
  Platform::Rect GetDrawingRect() const { return m_DrawingRect; }
  Platform::Point GetCentrePixel() const { return m_CentrePixel; }

  void SetAis(CAis* p) { m_Ais = p; }
  void SetARPA(CARPA* p) { m_Arpa = p; }
  void SetUsbl(CUsbl* p) { m_Usbl = p; }
  void SetSeaNet(CSeaNet* p) { m_SeaNet = p; }
  void SetIntendedLocation(CIntendedLocation* p) { m_IntendedLocation = p; }
  void SetDigitized(CDigitizedSet* p) { m_Digitized = p; }
  void SetDtm(DataBase::CDtm* p) { m_Dtm = p; }
  void SetWaypoints(CWaypointList* p) { m_Waypoints = p; }
  void SetRoutes(CRouteList* p) { m_Routes = p; }
  void SetBoundaries(CBoundaryList* p) { m_Boundaries = p; }
  void SetTrafficLight(CTrafficLight* p) { m_TrafficLight = p; }
  void SetDividers(CEBL* p) { m_Dividers = p; }
  void SetTugs(CTugs* p) { m_Tugs = p; }
  void SetTrackingPoints(std::vector<TrackingPointDef>* p) { m_TrackingPoints = p; }
  void SetStatusBar(CPlenaraStatusBar* p) { m_StatusBar = p; }
  void SetMutex(std::mutex* mutex) { m_Mutex = mutex; }
  // A null vessel removes the vessel layer, its trail and its log.
  void SetVessel(CVessel* vessel, CVesselLog* log);
  void SetLaser(bool mode, CLaser* laser1, CLaser* laser2);
  void SetCustomDraw(void* user, GridDrawCallback callback);
  void SetLiveDraw(void* user, GridDrawCallback callback);
  void SetEditMode(bool edit) { m_EditMode = edit; }
  bool GetEditMode() const { return m_EditMode; }
  void ClearNavGraphics(Platform::Dc* dc);
  void SaveWindowPosition() {}

  // The drawing rectangle, the centre pixel and the scale factor for a
  // client rectangle and panel margins; the redraw flag results.
  int UpdateNavGraphics(Platform::Dc* dc, const Platform::Rect& client, int left, int right, int top, int bottom);

  // The drawing cycle. OnDraw holds the host's mutex (when one is set)
  // while the image is composed and hands it to the device after; Draw
  // composes and copies without locking.
  void OnDraw(Platform::Dc* dc);
  void Draw(Platform::Dc* dc, const Platform::Rect& client);
  void DrawGrid(Platform::Dc* dc);
  int ClipLine(double e1, double n1, double e2, double n2, Platform::Rect* line) const;
  void DrawLine(Platform::Dc* dc, double e1, double n1, double e2, double n2) const;
  void DrawCircle(Platform::Dc* dc, double easting, double northing, double radius) const;
  // Angles in radians clockwise from grid north; the number of chords drawn
  // or clipped away results.
  int DrawArc(Platform::Dc* dc, double easting, double northing, double radius, double start, double end,
              int direction) const;
  void DrawPolygon(Platform::Dc* dc, const tagXY* points, int count, const tagPen& pen) const;
  int DrawGraphicsCircle(Platform::Dc* dc, int x, int y, double radius, const tagPen* pen) const;
  void DrawTextA(Platform::Dc* dc, double easting, double northing, TEXT_JUSTIFICATION justification,
                 COLORREF colour, const std::string& text, double height, double width, double angle) const;
  void SetFont(int size, double angle);
  void ClipClientRect(Platform::Dc* dc) const;
  // The layers of the host's records (plenara/layers). Each draws nothing
  // for a null record.
  // One mark with its symbol and label; nothing outside the drawing rectangle.
  void DrawMark(Platform::Dc* dc, const CMark* mark) const;
  void DrawWaypoints(Platform::Dc* dc, const CWaypointList* list) const;
  // The rings about the pixel (x, y) at `pixelsPerMetre`; the number of
  // rings drawn results. Rings closer than 2 pixels are not drawn.
  int DrawRangeRings(Platform::Dc* dc, const CRangeRings& rings, int x, int y, double pixelsPerMetre) const;
  void DrawRoutes(Platform::Dc* dc, const CRouteList* list) const;
  // The exclusion-zone corners at the current route point of the legs from
  // the previous and to the next point, `wp` metres to port and `ws` to
  // starboard.
  static void GetExclusionLineCoords(double wp, double ws, double prevE, double prevN, double curE, double curN,
                                     double nextE, double nextN, double& starE, double& starN, double& portE,
                                     double& portN);
  void DrawBoundary(Platform::Dc* dc, const CBoundaryList* list) const;
  void DrawAnchors(Platform::Dc* dc, const CAnchorPattern* pattern) const;
  // One anchor symbol (cell of its status) with its name below and a circle
  // of `radius` metres.
  void DrawAnchor(Platform::Dc* dc, const tagPen* pen, ANCHOR_STATUS_OPTIONS status, const std::string& name,
                  double easting, double northing, double radius) const;
  void DrawTarget(Platform::Dc* dc, const CTarget* target) const;
  void DrawIntendedLocation(Platform::Dc* dc, const CIntendedLocation* location) const;
  // Sets the colour of each drawn target's symbol set in use: yellow for the
  // selected target, red for an alerted one, else cyan.
  void DrawAIS(Platform::Dc* dc, CAis* ais) const;
  void DrawAisTarget(Platform::Dc* dc, const CAisTarget* target, bool labels, AisLabelMode mode,
                     COLORREF colour) const;
  // The target's pixel and its triangle pointing along the heading (or the
  // course without one); 0 when it has neither or lies outside.
  int ComputeAisTriangle(const CAisTarget* target, Platform::Point* pixel, Platform::Point* points) const;
  void DrawAISLabel(Platform::Dc* dc, const CAisTarget* target, Platform::Point pixel, AisLabelMode mode,
                    COLORREF colour) const;
  void DrawARPA(Platform::Dc* dc, const CARPA* arpa) const;
  void DrawARPALabel(Platform::Dc* dc, const CTarget* target, Platform::Point pixel, COLORREF colour) const;
  // A framed pale box hanging below the pixel with the text centred in it.
  void DrawLabel(Platform::Dc* dc, const std::string& text, Platform::Point pixel, COLORREF colour) const;
  // The traffic light, boundaries, routes, waypoints, the lasers out of
  // laser mode and the intended location: into the background, or over it
  // on every paint in edit mode.
  void DrawStaticOverlays(Platform::Dc* dc) const;
  // The turn of a target's symbol (radians) for a known grid heading in
  // degrees: less the orientation angle in a turned view.
  double TargetTurn(double gridHeading) const;
  // The vessel, its trail and log, the tugs and tracking points
  // (vessel_draw.cpp) and the survey devices (device_draw.cpp).
  void DrawVessel(Platform::Dc* dc, const CVessel* vessel) const;
  void DrawOffsets(Platform::Dc* dc, const COffsetArray* offsets) const;
  void DrawClumpWeights(Platform::Dc* dc, const CVessel* vessel) const;
  void DrawTrackingPoints(Platform::Dc* dc, const std::vector<TrackingPointDef>* points) const;
  // The tug's pixel and its pentagon turned to the heading (degrees); 0 when
  // the pixel lies outside or the heading is below 0 or above 360.
  int ComputeTugSymbol(double easting, double northing, double heading, Platform::Point* pixel,
                       Platform::Point* points) const;
  void DrawTug(Platform::Dc* dc, const CTugs* tugs) const;
  void DrawTrail(Platform::Dc* dc, const CTrail* trail) const;
  void DrawLog(Platform::Dc* dc, const CVesselLog* log) const;
  void DrawLaser(Platform::Dc* dc, const CLaser* laser, bool laserMode) const;
  // Transponders that have timed out are latched hidden, so the list changes.
  void DrawUsbl(Platform::Dc* dc, CUsbl* usbl) const;
  void DrawSectorScan(Platform::Dc* dc, const CSeaNet* sonar, double easting, double northing,
                      double heading) const;
  void DrawTrafficLight(Platform::Dc* dc, const CTrafficLight* light) const;
  void DrawEBL(Platform::Dc* dc, const CEBL* ebl) const;
  double GetTickSpacing() const { return m_TickSpacing; }

  // Picking (picking.cpp). The feature under a client point: every layer
  // hit is a candidate; with more than one the user chooses through the
  // "Select Feature" list. The mouse cursor is put back where it was.
  int SelectObjectsUnderPoint(Platform::Point point, int& index, int& subIndex) const;
  // Every object under a client point, in the order the layers are tested.
  std::vector<tagPickCandidate> GetObjectsUnderPoint(Platform::Point point) const;
  // Within a square symbol of `size` pixels about the grid point's pixel
  // (size / 2 - 1 pixels each way for an even size).
  bool IsPointInSymbolBounds(Platform::Point point, tagXY grid, int size) const;
  // Within `tolerance` pixels of the part of the segment inside the drawing
  // rectangle.
  bool IsPointOnLine(Platform::Point point, tagXY start, tagXY end, int tolerance) const;
  // Inside the polygon of grid points (on an edge counts); false for fewer
  // than three points or none.
  bool IsPointInPoly(Platform::Point point, const CXYArray* points) const;

  // Digitised data (digitised_draw.cpp); each draws nothing for a null record.
  void DrawDxf(Platform::Dc* dc, const DataBase::CDxf* dxf) const;
  void DrawEntity(Platform::Dc* dc, const DataBase::CDxf* dxf, const DataBase::CDxfEntity* entity,
                  const DxfPens& pens) const;
  // The pen of an entity (pen 7 for a colour no pen stands for) and whether
  // it takes its layer's colour.
  static int EntityPen(const DataBase::CDxf& dxf, const DataBase::CDxfEntity& entity, bool* byLayer = nullptr);
  // The corners of a TEXT or MTEXT as the view places it, in grid
  // co-ordinates (false when it shows nothing), and a drawing's extents
  // widened to take in each of its placed texts.
  static bool DxfTextCorners(const DataBase::CDxfEntity& text, std::array<tagXY, 4>& corners);
  static void WidenExtentsByTexts(DataBase::CDxf& dxf);
  void DrawDig(Platform::Dc* dc, const DataBase::CDig* dig) const;
  // Keeps the column and row last computed in the model.
  void DrawDtm(Platform::Dc* dc, DataBase::CDtm* dtm) const;
  // Terrain model helpers. Column of an easting: -1 below the origin, -2
  // past the last column, else the column; the row of a northing likewise.
  static int DtmColumn(DataBase::CDtm& dtm, double easting);
  static int DtmRow(DataBase::CDtm& dtm, double northing);
  static tagXY DtmPoint(const DataBase::CDtm& dtm, int column, int row);
  // The height in metres; false outside the model or where it has no data.
  static bool DtmHeight(const DataBase::CDtm& dtm, int column, int row, double& height);
  // The band colour of a height; 0 (black) outside the colour table.
  static COLORREF DtmColour(const DataBase::CDtm& dtm, double height);
  // The view's extents (the drawing rectangle's corners in grid
  // co-ordinates), as the grid and the terrain model take them.
  void UpdateExtents();
  // Each record of the digitised set by its kind, then the terrain model.
  void DrawDigitized(Platform::Dc* dc);
  // Background rebuilds since construction (each costs the slow layers).
  int GetBackgroundBuilds() const { return m_BackgroundBuilds; }
  // The measuring line from the button-down point to the mouse (grid
  // co-ordinates), drawn over the live layers while it is on.
  void SetMeasuringLine(bool on, double e1, double n1, double e2, double n2);
  // A zoom box completed with the mouse (pixel corners); the next paint
  // zooms to it.
  void SetPendingZoomBox(Platform::Point corner1, Platform::Point corner2);
  // The drawing's name in the parent window's title: "host - [name]".
  void ShowDrawingName(const std::string& name);

  // The tool bar: the parent frame's own, or one the host gives (null
  // unbinds); the tracking value goes to the bar.
  void SetToolBar(int tracking);
  void SetToolBar(CPlenaraToolBar* bar, int tracking);
  CPlenaraToolBar* GetToolBar() const { return m_ToolBar; }
  void SetVesselTracking(int tracking);
  void SetTrackingOff();
  void UpdatePalette();
  // A tool bar command routed to the view; nothing without a bound bar.
  void OnCommand(int command);

  // Keys by virtual-key number (33 Page Up ... 112 F1); see grid_input.cpp.
  void KeyPress(int code);
  // Prints the grid on one page to the printer the print dialogs give;
  // false when the job was refused or could not be printed.
  bool PrintGrid();
  // Pans a tick spacing in direction 1-8 (turned with the plan); 1.
  int PanScreen(int direction);
  // Near an edge of the drawing rectangle, shifts the plan so the point
  // moves inside by the distance it lacked; true when it moved.
  bool AutoPan(Platform::Point* point);
  // A button of the button box as the key it stands for.
  void PressButtonBoxKey(int button);
  static int ButtonBoxCodeToKey(int button);
  // Keeps whether the view's window is the active one; called as the window
  // gains or loses activation.
  void OnActivateView(bool activate) { m_Active = activate ? 1 : 0; }
  int GetActive() const { return m_Active; }
  bool IsMeasuring() const { return m_Measuring; }
  GridMouseRecord GetMouseRecord() const { return m_MouseRecord; }
  // Maps a Qt key (with its modifiers) to the virtual-key number KeyPress takes.
  static int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

 signals:
  // Every mouse event over the plan (and every left button up); the same
  // report is posted to the application's main window as UM_MOUSE (wParam
  // the message, lParam the pixel: x in the low, y in the high 32 bits,
  // the event's object the view).
  void MouseReported(int message, GridMouseRecord record);

 public:
  // Stored configuration under the view's section.
  void LoadConfiguration(const std::string& section);
  void SaveConfiguration();
  const std::string& GetSection() const { return m_Section; }

  const CChartSymbol* GetChartSymbol() const { return m_ChartSymbol.get(); }
  const QImage& GetAnchorBitmap() const { return m_AnchorBitmap; }
  const Platform::FontChoice& GetViewFont() const { return m_Font; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void Report(int message);
  void Compose(Platform::Dc* dc, const Platform::Rect& client);
  // Copies the composed image to the device in one transfer and drops it.
  void HandOver(Platform::Dc* dc);
  // Halves away from zero (2.5 gives 3, -2.5 gives -3).
  static long RoundHalfAway(double v);
  void PixelShift(double dx, double dy, double& dE, double& dN) const;

  unsigned m_ScreenNo = 1;
  CPlenaraToolBar* m_ToolBar = nullptr;
  int m_PanelLeft = 0, m_PanelRight = 0, m_PanelTop = 0, m_PanelBottom = 0;
  int m_Active = 0;
  std::mutex* m_Mutex = nullptr;
  GridDrawCallback m_CustomDraw = nullptr;
  void* m_CustomDrawUser = nullptr;
  GridDrawCallback m_LiveDraw = nullptr;
  void* m_LiveDrawUser = nullptr;
  bool m_DrawingInProgress = false;
  bool m_EditMode = false;

  CVessel* m_Vessel = nullptr;
  CTrail* m_Trail = nullptr;
  CVesselLog* m_VesselLog = nullptr;
  std::vector<TrackingPointDef>* m_TrackingPoints = nullptr;
  CTugs* m_Tugs = nullptr;
  CAis* m_Ais = nullptr;
  CARPA* m_Arpa = nullptr;
  CUsbl* m_Usbl = nullptr;
  CSeaNet* m_SeaNet = nullptr;
  CIntendedLocation* m_IntendedLocation = nullptr;
  CDigitizedSet* m_Digitized = nullptr;
  DataBase::CDtm* m_Dtm = nullptr;
  CWaypointList* m_Waypoints = nullptr;
  CRouteList* m_Routes = nullptr;
  CBoundaryList* m_Boundaries = nullptr;
  CTrafficLight* m_TrafficLight = nullptr;
  CLaser* m_Laser1 = nullptr;
  CLaser* m_Laser2 = nullptr;
  CEBL* m_Dividers = nullptr;
  CPlenaraStatusBar* m_StatusBar = nullptr;
  bool m_LaserMode = true;

  COLORREF m_TickColour = 65280;
  COLORREF m_BackgroundColour = 0;
  int m_OrientationMode = NORTH_UP;
  int m_AngleOffset = 0;
  double m_OrientationAngle = 0;
  double m_Sine = 0;
  double m_Cosine = 1;
  unsigned m_ScaleIndex = 7;
  int m_TrackMode = REFRESH_BY_GRID_TICK;
  int m_TickMode = TICK_CROSS;
  double m_CentreE = 0;
  double m_CentreN = 0;
  Platform::Point m_CentrePixel;
  int m_Redraw = 0;
  Platform::Rect m_LastClient;
  double m_PixelsPerMetre = 0;
  double m_ScaleFactor = 0;
  double m_TickSpacing = 0;
  tagDRect m_Extents;
  Platform::Rect m_DrawingRect;
  std::unique_ptr<CChartSymbol> m_ChartSymbol;
  QImage m_AnchorBitmap;
  Platform::FontChoice m_Font;
  std::string m_Section;
  QImage m_Background;
  QImage m_Working;
  int m_BackgroundBuilds = 0;
  bool m_Measuring = false;
  double m_MeasureE1 = 0, m_MeasureN1 = 0, m_MeasureE2 = 0, m_MeasureN2 = 0;
  GridMouseRecord m_MouseRecord;
  double m_ButtonDownE = 0, m_ButtonDownN = 0;
  Platform::Point m_PreviousPixel;
  bool m_ZoomBoxPending = false;
  bool m_ZoomBoxDragging = false;
  Platform::Point m_ZoomCorner1, m_ZoomCorner2;

 private:
  bool IsRotated() const { return m_OrientationMode != NORTH_UP; }
  // Distance texts of ring radii, made once for a drawing of many rings.
  using RangeLabels = std::map<double, std::string>;
  int DrawRangeRings(Platform::Dc* dc, const CRangeRings& rings, int x, int y, double pixelsPerMetre,
                     RangeLabels& labels) const;
};

Q_DECLARE_METATYPE(GridMouseRecord)
