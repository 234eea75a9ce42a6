/*
 * Keeps the plan's viewport and converts between grid metres and client pixels. UpdateNavGraphics
 * works out the drawing rectangle, centre pixel and scale factor from the client size, the device
 * resolution and the scale index, then moves the centre after the vessel as the track mode asks.
 * The conversions read those results, so a new scale index shows in them only after its next call.
 * Changes that need a fresh drawing raise m_Redraw, which UpdateNavGraphics returns to its caller.
 * Settings are read from a named section and written back to that section when the view is
 * destroyed.
 */
#include "plenara/grid_view.h"

#include <QPaintDevice>
#include <cmath>

#include "common/settings.h"
#include "platform/messages.h"
#include "plenara/grid_frame.h"
#include "symbols/chart_symbol.h"
#include "symbols/symbol_bitmaps.h"

namespace {

constexpr double kDegreesToRadians = 0.017453292519943;
constexpr unsigned kDefaultScaleIndex = 7;
// Shared by all views. Both must be above zero for MetresToPixel to use them instead of the
// device's own figures.
int g_horzRes = 0;
int g_horzSizeMm = 0;

// An int setting; a missing one is written back with its default, in the
// registry and the INI form of the store alike.
int ReadInt(const char* section, const char* key, int defaultValue) {
  // Passed as the default to detect a missing key, so a stored value with these same bits would
  // also count as missing and be overwritten.
  constexpr uint32_t kMissing = 0xDEADBEEF;
  if (CSettings::GetDWord(section, key, kMissing) == kMissing) {
    CSettings::WriteInt(section, key, defaultValue);
    return defaultValue;
  }
  return CSettings::GetInt(section, key, defaultValue);
}

}  // namespace

long CGridView::RoundHalfAway(double v) {
  // Negative values are mirrored first, because floor(v + 0.5) alone would take -2.5 to -2 instead
  // of -3.
  return static_cast<long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// The order must stay ascending, since ZoomExtents takes the first entry that is large enough.
// Index 0 must never be selected: UpdateNavGraphics divides by the chosen entry.
const double CGridView::m_NavScales[21] = {0,      10,      25,      50,      100,      250,     500,
                                           1000,   2500,    5000,    10000,   25000,    50000,   100000,
                                           250000, 500000,  1000000, 2500000, 5000000, 10000000, 25000000};
// Changing any of these key strings orphans the values already stored under it, and the setting
// falls back to its default.
const char* const CGridView::m_BackgroundColourTxt = "Background Colour";
const char* const CGridView::m_TickColourTxt = "Tick Colour";
const char* const CGridView::m_TrackModeTxt = "Track Mode";
const char* const CGridView::m_TickModeTxt = "Tick Mode";
const char* const CGridView::m_ScaleIndexTxt = "Scale Index";
const char* const CGridView::m_OrientationModeTxt = "Orientation Mode";
const char* const CGridView::m_AngleOffsetTxt = "Angle Offset";
const char* const CGridView::m_DefaultSection = "Grid View";

CGridView::CGridView(QWidget* parent)
    : QWidget(parent), m_ChartSymbol(std::make_unique<CChartSymbol>()), m_Section(m_DefaultSection) {
  m_AnchorBitmap = LoadSymbolBitmap(22215);
  m_Font.face = "Verdana";
  // 8 * 96 / 72 is 10.67; adding 36, half the divisor, makes the integer division round to 11
  // rather than cut to 10.
  m_Font.height = -((8 * 96 + 36) / 72);  // 8 points on the screen
  m_Font.weight = 400;
  // Qt does not erase the widget before a paint with this set, so painting has to cover every
  // pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt sends move events only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  static const unsigned buttonBox = Platform::Messages::Register(kUmButtonBox);
  Platform::Messages::Handle(this, buttonBox, [this](const Platform::Messages::MessageEvent& e) {
    PressButtonBoxKey(static_cast<int>(e.WParam()));
  });
}

// A view that never loaded a section saves under m_DefaultSection.
CGridView::~CGridView() { SaveConfiguration(); }

bool CGridView::Create(QWidget* parent, const std::string& section, const QRect& rect) {
  // Qt hides a widget when its parent is set, so show() has to follow this call.
  setParent(parent);
  setWindowTitle(QString());
  setGeometry(rect);
  show();
  LoadConfiguration(section);
  return true;
}

// ---- co-ordinates

void CGridView::DGxy(double easting, double northing, double& x, double& y) const {
  // Northings grow upward and pixels downward, hence the minus sign in y. At 4 pixels per metre
  // and an angle of 90 degrees, a point 100 m east of the centre lands 400 pixels straight above
  // the centre pixel, so the heading points up the screen.
  const double dE = easting - m_CentreE, dN = northing - m_CentreN;
  if (IsRotated()) {
    x = m_CentrePixel.x + m_ScaleFactor * (dE * m_Cosine - dN * m_Sine);
    y = m_CentrePixel.y - m_ScaleFactor * (dN * m_Cosine + dE * m_Sine);
  } else {
    x = m_CentrePixel.x + m_ScaleFactor * dE;
    y = m_CentrePixel.y - m_ScaleFactor * dN;
  }
}

void CGridView::Gxy(double easting, double northing, long& x, long& y) const {
  double dx = 0, dy = 0;
  DGxy(easting, northing, dx, dy);
  x = RoundHalfAway(dx);
  y = RoundHalfAway(dy);
}

bool CGridView::ClipGxy(double easting, double northing, long* x, long* y) const {
  long px = 0, py = 0;
  Gxy(easting, northing, px, py);
  // The pixel is handed back only when both pointers are given; with either one null the call is
  // just the test.
  if (x && y) {
    *x = px;
    *y = py;
  }
  // The left and top edges count as inside, the right and bottom edges as outside: in a rectangle
  // from 0 to 800, pixel 800 is clipped.
  return px < m_DrawingRect.left || px >= m_DrawingRect.right || py < m_DrawingRect.top ||
         py >= m_DrawingRect.bottom;
}

int CGridView::GetEngAndNngFromXY(Platform::Point point, double& easting, double& northing) const {
  easting = 0;
  northing = 0;
  // Unlike ClipGxy, the right and bottom edges are accepted here. On a refusal the result is 0 and
  // both co-ordinates are 0, so callers must check the result to tell this from a real position at
  // the origin.
  if (m_ScaleFactor == 0 || point.x < m_DrawingRect.left || point.x > m_DrawingRect.right ||
      point.y < m_DrawingRect.top || point.y > m_DrawingRect.bottom)
    return 0;
  // The inverse of DGxy: a is pixels to the right and b pixels upward, turned back by the
  // orientation angle before scaling to metres.
  double a = point.x - m_CentrePixel.x, b = m_CentrePixel.y - point.y;
  if (IsRotated()) {
    const double ra = b * m_Sine + a * m_Cosine;
    const double rb = b * m_Cosine - a * m_Sine;
    a = ra;
    b = rb;
  }
  easting = a / m_ScaleFactor + m_CentreE;
  northing = b / m_ScaleFactor + m_CentreN;
  return 1;
}

void CGridView::PixelShift(double dx, double dy, double& dE, double& dN) const {
  dE = 0;
  dN = 0;
  if (m_ScaleFactor == 0) return;
  // A displacement rather than a position, so the centre plays no part. dy is in client pixels,
  // growing downward, and is negated to point up.
  double a = dx, b = -dy;
  if (IsRotated()) {
    const double ra = b * m_Sine + a * m_Cosine;
    const double rb = b * m_Cosine - a * m_Sine;
    a = ra;
    b = rb;
  }
  dE = a / m_ScaleFactor;
  dN = b / m_ScaleFactor;
}

void CGridView::ComputeShift(double dx, double dy, double& dE, double& dN) const {
  // Leaves dE and dN as the caller set them when there is no scale yet, where PixelShift zeroes
  // them. dy counts upward here, the opposite of PixelShift.
  if (!(m_ScaleFactor > 0)) return;
  dE = (dy * m_Sine + dx * m_Cosine) / m_ScaleFactor;
  dN = (dy * m_Cosine - dx * m_Sine) / m_ScaleFactor;
}

void CGridView::SetDeviceMetrics(int horzRes, int horzSizeMm) {
  g_horzRes = horzRes;
  g_horzSizeMm = horzSizeMm;
}

double CGridView::MetresToPixel(const Platform::Dc* dc) {
  int res = g_horzRes, size = g_horzSizeMm;
  if (res <= 0 || size <= 0) {
    const QPaintDevice* device = dc ? dc->Device() : nullptr;
    if (!device) return 0;
    res = device->width();
    size = device->widthMM();
  }
  // 1920 pixels across 480 mm give 4000 pixels per metre. Only the width is measured, so pixels
  // are taken as square. A result of 0 leads to a scale factor of 0, which the pixel-to-grid
  // conversions refuse.
  return size > 0 ? res * 1000.0 / size : 0;
}

// ---- scales

void CGridView::SetScaleIndex(unsigned index) {
  if (index == 0 || index > 20 || index == m_ScaleIndex) return;
  m_ScaleIndex = index;
  m_Redraw = 1;
}

void CGridView::Zoom(int direction) {
  if (direction == 0) return;
  // Signed, so that stepping in from index 1 gives 0 and is refused instead of wrapping round to a
  // huge unsigned index.
  const long next = static_cast<long>(m_ScaleIndex) + direction;
  if (next < 1 || next > 20) return;
  m_ScaleIndex = static_cast<unsigned>(next);
  m_Redraw = 1;
}

void CGridView::MultipleNavZooms(int count, int direction) {
  // Each step is checked by itself, so the zoom stops at the end of the table: two steps of 1 from
  // index 19 reach 20, whereas a single Zoom(2) would be refused and stay at 19.
  for (int i = 0; i < count; ++i) Zoom(direction);
}

int CGridView::ZoomExtents(double minE, double minN, double maxE, double maxN) {
  if (!(m_PixelsPerMetre > 0)) return static_cast<int>(m_ScaleIndex);
  m_CentreE = (minE + maxE) / 2;
  m_CentreN = (minN + maxN) / 2;
  const int width = m_DrawingRect.Width(), height = m_DrawingRect.Height();
  if (width <= 0 || height <= 0) return static_cast<int>(m_ScaleIndex);
  // The denominator at which the extent just fills the rectangle. At 4000 pixels per metre, 1500 m
  // across 800 pixels needs 7500, so the loop settles on index 10, which is 10000.
  const double sx = m_PixelsPerMetre * (maxE - minE) / width;
  const double sy = m_PixelsPerMetre * (maxN - minN) / height;
  if (sx < 0 || !(sy > 0)) return static_cast<int>(m_ScaleIndex);
  // The first scale that shows both extents, so that nothing of the
  // rectangle is cut off; the smallest scale when none is large enough.
  const double need = std::max(sx, sy);
  unsigned index = 20;
  for (unsigned i = 1; i <= 20; ++i) {
    if (m_NavScales[i] >= need) {
      index = i;
      break;
    }
  }
  if (index != m_ScaleIndex) {
    m_ScaleIndex = index;
    m_Redraw = 1;
  }
  // The tool bar's scale box shows the scale zoomed to (a zoom box, the
  // host's zoom to extents).
  if (m_ToolBar) m_ToolBar->SetScale();
  return static_cast<int>(index);
}

// ---- orientation

void CGridView::SetOrientationAngle(double heading) {
  // The heading is ignored when north is up. ORIENTATION_MODE_1 matches neither branch and keeps
  // the angle it had.
  if (m_OrientationMode == NORTH_UP) {
    if (m_OrientationAngle == 0) return;
    m_OrientationAngle = 0;
    m_Sine = 0;
    m_Cosine = 1;
    m_Redraw = 1;
  } else if (m_OrientationMode == VESSEL_RELATIVE) {
    // fmod keeps the sign of its first argument, so 360 is added first: an offset of -90 with a
    // heading of 30 gives 300, not -60.
    const double angle = std::fmod(m_AngleOffset + heading + 360.0, 360.0);
    if (AngleDifference(angle, m_OrientationAngle, 1) == 0) return;
    m_OrientationAngle = angle;
    m_Sine = std::sin(angle * kDegreesToRadians);
    m_Cosine = std::cos(angle * kDegreesToRadians);
    m_Redraw = 1;
  }
}

void CGridView::SetOrientationMode(int mode, int offset) {
  if (mode == m_OrientationMode && offset == m_AngleOffset) return;
  // Set before SetOrientationAngle is called, because that method branches on the mode.
  m_OrientationMode = mode;
  if (mode == NORTH_UP) {
    SetOrientationAngle(0);
  } else if (mode == VESSEL_RELATIVE) {
    m_AngleOffset = offset;
    SetOrientationAngle(m_OrientationAngle);
  }
  m_Redraw = 1;
}

// ---- centre

bool CGridView::SetCentreScreen(double easting, double northing) {
  if (easting == m_CentreE && northing == m_CentreN) return false;
  m_CentreE = easting;
  m_CentreN = northing;
  m_Redraw = 1;
  update();
  return true;
}

void CGridView::GetCentreScreen(double& easting, double& northing) const {
  easting = m_CentreE;
  northing = m_CentreN;
}

// Only raises the flag; unlike SetCentreScreen it leaves asking for a repaint to the caller.
bool CGridView::ShiftCentreScreen(double dE, double dN) {
  if (dE == 0 && dN == 0) return false;
  m_CentreE += dE;
  m_CentreN += dN;
  m_Redraw = 1;
  return true;
}

void CGridView::CentreScreen() {
  if (m_TrackMode == TRACKING_OFF) return;
  // UpdateNavGraphics reads 0, 0 as no centre chosen: with a vessel set, its next call centres on
  // the vessel and raises the redraw flag.
  m_CentreE = 0;
  m_CentreN = 0;
}

// ---- state

void CGridView::Redraw() {
  m_Redraw = 1;
  update();
}

// Schedules a paint without touching m_Redraw, whereas Redraw raises the flag as well.
void CGridView::Update() { update(); }

void CGridView::SetTickColour(COLORREF colour) {
  m_TickColour = colour;
  m_Redraw = 1;
}

void CGridView::SetBackgroundColour(COLORREF colour) {
  m_BackgroundColour = colour;
  m_Redraw = 1;
}

void CGridView::SetTickMode(int mode) {
  if (mode == m_TickMode) return;
  m_TickMode = mode;
  m_Redraw = 1;
}

void CGridView::SetPanels(int left, int right, int top, int bottom) {
  m_PanelLeft = left;
  m_PanelRight = right;
  m_PanelTop = top;
  m_PanelBottom = bottom;
}

void CGridView::SetVessel(CVessel* vessel, CVesselLog* log) {
  m_Vessel = vessel;
  // Points into the vessel object itself, so the vessel must stay alive until another one, or
  // null, is set here.
  m_Trail = vessel ? &vessel->m_Trail : nullptr;
  m_VesselLog = vessel ? log : nullptr;
}

void CGridView::SetLaser(bool mode, CLaser* laser1, CLaser* laser2) {
  m_LaserMode = mode;
  m_Laser1 = laser1;
  m_Laser2 = laser2;
}

void CGridView::SetCustomDraw(void* user, GridDrawCallback callback) {
  m_CustomDrawUser = user;
  m_CustomDraw = callback;
}

void CGridView::SetLiveDraw(void* user, GridDrawCallback callback) {
  m_LiveDrawUser = user;
  m_LiveDraw = callback;
}

void CGridView::ClearNavGraphics(Platform::Dc* dc) { dc->FillRect(m_DrawingRect, m_BackgroundColour); }

int CGridView::UpdateNavGraphics(Platform::Dc* dc, const Platform::Rect& client, int left, int right, int top,
                                 int bottom) {
  if (client.left != m_LastClient.left || client.top != m_LastClient.top || client.right != m_LastClient.right ||
      client.bottom != m_LastClient.bottom) {
    m_LastClient = client;
    m_Redraw = 1;
  }
  m_DrawingRect = {client.left + left, client.top + top, client.right - right, client.bottom - bottom};
  const Platform::Rect& r = m_DrawingRect;
  m_CentrePixel = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  m_PixelsPerMetre = MetresToPixel(dc);
  // Pixels per metre of ground: 4000 pixels per metre of screen at scale 1000 give 4.
  m_ScaleFactor = m_PixelsPerMetre / m_NavScales[m_ScaleIndex];

  // Tracking follows the vessel; a view without one (a host that shows only
  // drawings) keeps the centre it was given rather than running to 0, 0.
  if (!m_Vessel) return m_Redraw;
  const double vesselE = m_Vessel->m_Easting;
  const double vesselN = m_Vessel->m_Northing;
  long px = 0, py = 0;
  // Needs the centre pixel and scale factor set above; with the previous ones a resized view would
  // test the vessel at the wrong pixel.
  Gxy(vesselE, vesselN, px, py);
  // An unset centre is filled from the vessel in every track mode, even with tracking off.
  // CENTRE_ON_VESSEL raises the redraw flag on each call, whether or not the vessel moved.
  if ((m_CentreE == 0 && m_CentreN == 0) || m_TrackMode == CENTRE_ON_VESSEL) {
    m_CentreE = vesselE;
    m_CentreN = vesselN;
    m_Redraw = 1;
    return m_Redraw;
  }
  // The remaining modes leave the plan still while the vessel is in view, which saves a redraw for
  // each small movement.
  if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) return m_Redraw;
  if (m_TrackMode == REFRESH_TO_VESSEL_CENTRE) {
    m_CentreE = vesselE;
    m_CentreN = vesselN;
    m_Redraw = 1;
  } else if (m_TrackMode == REFRESH_BY_GRID_TICK) {
    const double s = m_TickSpacing, oldE = m_CentreE, oldN = m_CentreN;
    if (!IsRotated()) {
      // With a spacing of 100 m and the vessel at easting 5000, the centre goes to 5100, so the
      // vessel reappears left of the centre with room ahead.
      if (px >= r.right) {
        m_CentreE = vesselE + s;
      } else if (px <= r.left) {
        m_CentreE = vesselE - s;
      }
      if (py >= r.bottom) {
        m_CentreN = vesselN + s;
      } else if (py <= r.top) {
        m_CentreN = vesselN - s;
      }
    } else {
      if (py >= r.bottom) {
        m_CentreE = vesselE + s * m_Sine;
        m_CentreN = vesselN + s * m_Cosine;
      } else if (py <= r.top) {
        m_CentreE = vesselE - s * m_Sine;
        m_CentreN = vesselN - s * m_Cosine;
      }
      if (px >= r.right) {
        m_CentreE = vesselE + s * m_Cosine;
        m_CentreN = vesselN + s * m_Sine;
      } else if (px <= r.left) {
        m_CentreE = vesselE - s * m_Cosine;
        m_CentreN = vesselN - s * m_Sine;
      }
    }
    if (m_CentreE != oldE || m_CentreN != oldN) m_Redraw = 1;
  }
  return m_Redraw;
}

// ---- configuration

void CGridView::LoadConfiguration(const std::string& section) {
  m_Section = section;
  const char* s = m_Section.c_str();
  // The two colours are read without writing a missing default back, unlike the settings that go
  // through ReadInt.
  m_BackgroundColour = CSettings::GetDWord(s, m_BackgroundColourTxt, 0);
  m_TickColour = CSettings::GetDWord(s, m_TickColourTxt, 65280);
  m_TrackMode = ReadInt(s, m_TrackModeTxt, REFRESH_BY_GRID_TICK);
  m_TickMode = ReadInt(s, m_TickModeTxt, TICK_CROSS);
  const int index = ReadInt(s, m_ScaleIndexTxt, static_cast<int>(kDefaultScaleIndex));
  // A damaged store never selects a scale outside the table.
  m_ScaleIndex = (index >= 1 && index <= 20) ? static_cast<unsigned>(index) : kDefaultScaleIndex;
  // Only the mode and offset are loaded; the angle with its sine and cosine stays as it was until
  // SetOrientationAngle next changes it.
  m_OrientationMode = ReadInt(s, m_OrientationModeTxt, NORTH_UP);
  m_AngleOffset = ReadInt(s, m_AngleOffsetTxt, 0);
}

void CGridView::SaveConfiguration() {
  // The centre is not stored, so a new view starts at 0, 0 and takes its centre from the vessel.
  const char* s = m_Section.c_str();
  CSettings::WriteDWord(s, m_BackgroundColourTxt, m_BackgroundColour);
  CSettings::WriteDWord(s, m_TickColourTxt, m_TickColour);
  CSettings::WriteInt(s, m_TrackModeTxt, m_TrackMode);
  CSettings::WriteInt(s, m_TickModeTxt, m_TickMode);
  CSettings::WriteInt(s, m_ScaleIndexTxt, static_cast<int>(m_ScaleIndex));
  CSettings::WriteInt(s, m_OrientationModeTxt, m_OrientationMode);
  CSettings::WriteInt(s, m_AngleOffsetTxt, m_AngleOffset);
}
