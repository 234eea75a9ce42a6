/*
 * Draws an engine's tide curve for its current port into an off-screen image, which painting then
 * only copies to the widget. Keys, commands, the timer and engine changes set the engine's time or
 * the span; UpdateStartTime then fixes the picture's left edge and OnDraw redraws the image. The
 * left edge is kept twice for the same instant: m_StartTime in UT, for heights and the present
 * moment, and m_DisplayStartTime in display time, for labels. Heights are cached under a key, so a
 * redraw that changes neither port, times nor width does not ask the engine again. Colours and
 * span persist through CSettings.
 */
#include "tide/tide_view.h"

#include <QBitmap>
#include <QPointer>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/clock_functions.h"
#include "common/controls/control_support.h"
#include "common/controls/my_button.h"
#include "common/settings.h"
#include "common/utilities.h"
#include "outside/controls/colour_select.h"
#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "tide/engine/clearance.h"
#include "tide/engine/np159.h"
#include "tide/tide_bars.h"

// These strings are the section and key names under which the settings are stored, so changing one
// makes the view lose sight of values saved under the old name.
const char* const CTideView::SectionTxt = "TideWnd";
const char* const CTideView::TimeSpanTxt = "TimeSpan";
const char* const CTideView::BackgroundColourTxt = "BackgroundColour";
const char* const CTideView::PlotAreaColourTxt = "PlotAreaColour";
const char* const CTideView::LabelColourTxt = "LabelColour";
const char* const CTideView::GridColourTxt = "GridColour";
const char* const CTideView::TideCurveColourTxt = "TideCurveColour";
const char* const CTideView::TimeNowColourTxt = "TimeNowColour";
const char* const CTideView::TextColourTxt = "TextColour";
const char* const CTideView::ClearanceColourTxt = "ClearanceColour";
const char* const CTideView::ShowPortBarTxt = "ShowPortBar";
const char* const CTideView::ShowTideBarTxt = "ShowTideBar";

namespace {

// Spans in seconds, indexed by time range, from 3 hours at 0 to 7 days at 6. They must stay in
// ascending order, because zooming moves one index at a time.
constexpr double kRangeSeconds[] = {10800, 21600, 43200, 86400, 172800, 345600, 604800};

// The position in this list is the colour index: m_Colours, kDefaultColours and SetColour rely on
// the same order.
const char* const* ColourKeys() {
  static const char* const keys[8] = {
      CTideView::BackgroundColourTxt, CTideView::PlotAreaColourTxt, CTideView::LabelColourTxt,
      CTideView::GridColourTxt,       CTideView::TideCurveColourTxt, CTideView::TimeNowColourTxt,
      CTideView::TextColourTxt,       CTideView::ClearanceColourTxt};
  return keys;
}
constexpr uint32_t kDefaultColours[8] = {0x000000, 0x808080, 0x00FF00, 0xFFFFFF,
                                         0xFFFF00, 0xFF00FF, 0x00FFFF, 0x0000FF};

QColor Colour(uint32_t c) { return Controls::ToQColor(c); }

// The hatch of the clearance band: an 8 x 8 diagonal pattern, its set pixels
// drawn in the brush colour and its gaps left clear.
const QBitmap& ClearanceHatch() {
  // Built on first use, not at program start, because a QBitmap needs the running GUI application.
  static const QBitmap hatch = [] {
    QImage image(8, 8, QImage::Format_MonoLSB);
    image.setColor(0, qRgb(255, 255, 255));
    // Black counts as the set colour in a QBitmap, so index 1 must be black for the diagonal to be
    // the part the brush paints.
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    // Sets (0,7), (1,6) and so on up to (7,0), a line that continues unbroken from one tile to the
    // next.
    for (int i = 0; i < 8; ++i) image.setPixel(i, 7 - i, 1);
    return QBitmap::fromImage(image);
  }();
  return hatch;
}

// The box only positions the text: with TextDontClip a label too long for it is still drawn whole.
void CentredText(QPainter& p, const QRect& box, const std::string& text) {
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, Platform::Text::FromCp1252(text));
}

// One flag for the whole process, shared by the views; it stops OnTimer from being entered again
// while a draw is still running.
bool& TimerBusy() {
  static bool busy = false;
  return busy;
}
int& TimerTicks() {
  static int ticks = 0;
  return ticks;
}

// The views and port bars shown on engines, for TideEngineChanged.
std::vector<QPointer<QWidget>>& EngineWatchers() {
  // A QPointer turns null when its widget is destroyed, so watchers need not sign off.
  static std::vector<QPointer<QWidget>> watchers;
  return watchers;
}

}  // namespace

// Drops the entries of destroyed widgets first, then adds the watcher unless it is already listed,
// so repeated SetData calls register a view once.
void WatchTideEngine(QWidget* watcher) {
  auto& all = EngineWatchers();
  std::erase_if(all, [](const QPointer<QWidget>& w) { return w.isNull(); });
  for (const auto& w : all)
    if (w == watcher) return;
  all.emplace_back(watcher);
}

void TideEngineChanged(CNP159* engine) {
  if (!engine) return;
  // The display time follows the current port's zone.
  engine->SetTime(engine->m_Time);
  // Works on a copy, because the calls below can run other code, such as TitleChanged handlers,
  // and a watcher registered there would invalidate a loop over the list itself. The copied
  // QPointers still turn null if a widget dies meanwhile.
  const std::vector<QPointer<QWidget>> watchers = EngineWatchers();
  for (const QPointer<QWidget>& w : watchers) {
    if (auto* bar = qobject_cast<CNP159Bar*>(w.data()); bar && bar->GetpNP159() == engine) bar->ShowCurrentPort();
  }
  for (const QPointer<QWidget>& w : watchers) {
    if (auto* view = qobject_cast<CTideView*>(w.data()); view && view->m_pNP159 == engine) {
      // The height key compares the port by its address, so data changed behind the same address
      // would go unnoticed without this.
      view->InvalidateHeights();
      view->UpdateStartTime();
    }
  }
}

unsigned TideViewMessage() {
  static const unsigned message = Platform::Messages::Register(kUmTideView);
  return message;
}

CTideView::CTideView(QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < 8; ++i) m_Colours[i] = CSettings::GetDWord(SectionTxt, ColourKeys()[i], kDefaultColours[i]);
  CSettings::GetBool(SectionTxt, ShowPortBarTxt, true);
  CSettings::GetBool(SectionTxt, ShowTideBarTxt, true);
  // Tells Qt not to erase the background first, which holds only as long as paintEvent covers the
  // whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves must arrive without a pressed button, or the caption could not follow the pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  TideViewMessage();
}

CTideView::~CTideView() = default;

// Placing and showing come before SetData, so its first draw already has the final size. The
// explicit show is needed because setParent hides a widget.
bool CTideView::Create(QWidget* parent, const QRect& rect, CNP159* engine, CClearance* clearance) {
  setParent(parent);
  setGeometry(rect);
  show();
  SetData(engine, clearance);
  return true;
}

void CTideView::SetData(CNP159* engine, CClearance* clearance) {
  WatchTideEngine(this);
  m_pNP159 = engine;
  m_pClearance = clearance;
  m_heightsValid = false;
  const double span = CSettings::GetDouble(SectionTxt, TimeSpanTxt, 86400);
  // A stored span of zero or less falls back to one day, since the drawing divides by the span.
  SetTimeSpan(span > 0 ? span : 86400);
  if (m_pNP159) m_pNP159->SetDisplayTime(GetLocalSeconds());
  UpdateStartTime();
}

// Stores the span and picks the grid steps from the first row whose limit is not exceeded, so the
// rows must ascend. A 12-hour span (43200) passes over the 10800 and 21600 rows and takes the
// 86400 row: a major step of 3 hours and a minor one of 1 hour. The steps must be set before
// UpdateStartTime, which aligns the left edge to the major step. Each minor step divides its major
// step evenly; the grid in Draw needs that to hit the major lines.
void CTideView::SetTimeSpan(double span) {
  m_TimeSpan = span;
  if (span > 0) {
    struct Row {
      double upTo, major, minor;
    } rows[] = {{10800, 3600, 900},     {21600, 3600, 1800},    {86400, 10800, 3600},
                {172800, 86400, 10800}, {345600, 86400, 21600}, {1e300, 86400, 43200}};
    for (const Row& r : rows) {
      if (span <= r.upTo) {
        m_MajorStep = r.major;
        m_MinorStep = r.minor;
        break;
      }
    }
    UpdateStartTime();
    CSettings::WriteDouble(SectionTxt, TimeSpanTxt, span);
  }
}

void CTideView::SetTimeRange(int range) {
  if (range < 0 || range > 6) return;
  SetTimeSpan(kRangeSeconds[range]);
}

// Not a pure getter: a span outside the table, for instance 100000 from the settings, is reset to
// 24 hours, which also redraws and stores it. Exact comparison works because the table holds whole
// numbers.
int CTideView::GetTimeRange() {
  for (int r = 0; r < 7; ++r)
    if (kRangeSeconds[r] == m_TimeSpan) return r;
  SetTimeSpan(86400);
  return TIME_RANGE_24H;
}

void CTideView::ZoomIn() {
  const int r = GetTimeRange();
  if (r > 0) {
    SetTimeRange(r - 1);
    OnDraw();
  }
}

void CTideView::ZoomOut() {
  const int r = GetTimeRange();
  // At 5 the step leads to index 6, the last one; at 6 nothing happens.
  if (r <= 5) {
    SetTimeRange(r + 1);
    OnDraw();
  }
}

// Derives the left edge from the engine's display time, rounded down to a major step of that day.
// At 14:25 with a 3-hour step, 51900 / 10800 is 4.8, so the picture starts at 4 * 10800, or 12:00.
// With steps of a day it starts at midnight.
void CTideView::ComputeStartTime() {
  if (!m_pNP159) return;
  int day = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_pNP159->m_DisplayTime, &day, &year, &seconds);
  m_DisplayStartTime = DateToSeconds(day, year, 0);
  if (m_MajorStep < 86400) m_DisplayStartTime += std::floor(seconds / m_MajorStep) * m_MajorStep;
  m_StartTime = m_pNP159->FromDisplayTime(m_DisplayStartTime);
  // The picture must lie inside the engine's year, so a start too early or too late is moved to
  // the nearest one that fits. Such a start can fall between major steps, which is why the labels
  // and grid use MajorStepOffset.
  if (m_StartTime < m_pNP159->m_YearStart) {
    m_StartTime = m_pNP159->m_YearStart;
    m_DisplayStartTime = m_pNP159->ToDisplayTime(m_StartTime);
  } else if (m_StartTime > m_pNP159->m_YearEnd - m_TimeSpan) {
    m_StartTime = m_pNP159->m_YearEnd - m_TimeSpan;
    m_DisplayStartTime = m_pNP159->ToDisplayTime(m_StartTime);
  }
}

// Seconds from the left edge to the first major step, 0 if the edge is on one. With a start at
// 22:30 (81000) and a 3-hour step the remainder is 5400, so the first step comes 5400 seconds
// later, at midnight.
double CTideView::MajorStepOffset() const {
  if (m_MajorStep <= 0) return 0;
  int day = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_DisplayStartTime, &day, &year, &seconds);
  // Whole seconds: the start is a whole minute of the display day.
  const double into = std::fmod(std::round(seconds), m_MajorStep);
  return into == 0 ? 0 : m_MajorStep - into;
}

std::vector<std::pair<double, std::string>> CTideView::TimeAxisLabels() const {
  std::vector<std::pair<double, std::string>> labels;
  // Without a positive step the loop below would never pass the span.
  if (m_MajorStep <= 0) return labels;
  const double offset = MajorStepOffset();
  // The right edge is included: 24 hours in 3-hour steps from offset 0 give nine labels, k = 0 to
  // 8.
  for (int k = 0; offset + k * m_MajorStep <= m_TimeSpan; ++k) {
    const double t = offset + k * m_MajorStep;
    labels.emplace_back(t, TimeAxisLabel(m_DisplayStartTime + t));
  }
  return labels;
}

std::string CTideView::ZoneCaption() const {
  return "Times in " + (m_pNP159 ? m_pNP159->GetTimeZoneName() : std::string()) + ". Heights in metres";
}

// The usual way to refresh after a change of time or span. It also replaces a pointer readout in
// the caption with the zone text until the mouse moves again.
void CTideView::UpdateStartTime() {
  if (!m_pNP159) return;
  ComputeStartTime();
  m_Caption = ZoneCaption();
  OnDraw();
}

void CTideView::OnLeft() { Step(-m_MajorStep); }

void CTideView::OnRight() { Step(m_MajorStep); }

void CTideView::Step(double seconds) {
  if (!m_pNP159) return;
  // At the year's ends the picture stops and holds times it cannot move
  // past; a step then goes from the picture's start, and a step that still
  // cannot move the picture changes nothing, so the time stays on a day the
  // picture shows.
  const double time = m_pNP159->m_Time, start = m_StartTime;
  // Tries a step from the engine's time, then one from the picture's start. Take a 7-day picture
  // held at the year's end, starting on 25 December, with the time on the 30th: one day left gives
  // the 29th, which is clamped to the same start, so the second try goes from the 25th to the 24th
  // and the picture moves.
  for (const double from : {time, start}) {
    m_pNP159->SetTime(from + seconds);
    ComputeStartTime();
    if (m_StartTime != start) {
      UpdateStartTime();
      // Otherwise the timer would pull the picture back to the present.
      m_bFollowsNow = false;
      return;
    }
  }
  // Neither try moved the picture, so time and start are put back; the image still matches them
  // and needs no redraw.
  m_pNP159->SetTime(time);
  ComputeStartTime();
}

void CTideView::OnTimeNow() {
  if (!m_pNP159) return;
  m_pNP159->SetTime(GetUtcSeconds());
  UpdateStartTime();
  // From now on OnTimer keeps moving the picture along with the clock.
  m_bFollowsNow = true;
}

bool CTideView::OnCommand(int id) {
  switch (id) {
    case kCommandTimeNow: OnTimeNow(); return true;
    case kCommandRight: OnRight(); return true;
    case kCommandLeft: OnLeft(); return true;
    default: return false;
  }
}

void CTideView::OnTimer() {
  if (TimerBusy()) return;
  TimerBusy() = true;
  // The tick is counted first, whether or not the view follows the clock. On a tenth tick a
  // following view is reset to the present; on the others the redraw below just moves the time-now
  // line, usually from cached heights.
  if (++TimerTicks() % 10 == 0 && m_bFollowsNow && m_pNP159) {
    m_pNP159->SetTime(GetUtcSeconds());
    UpdateStartTime();
  }
  OnDraw();
  TimerBusy() = false;
}

// The index must be 0 to 7. The colour is stored at once and shown by a full redraw.
void CTideView::SetColour(int index, uint32_t colour) {
  m_Colours[index] = colour;
  CSettings::WriteDWord(SectionTxt, ColourKeys()[index], colour);
  OnDraw();
}

// Turns UT into the port's zone time before asking the engine. The offset is UT minus zone time,
// in seconds: for a zone one hour east it is -3600, so 12:00 UT becomes 13:00. The port must not
// be null, and the result needs a HasHeight test before use as a height.
double CTideView::HeightAt(const CTidalPort* port, double utc) const {
  int day = 0, year = 0;
  double seconds = 0;
  SecondsToDate(utc - port->m_ZoneOffset, &day, &year, &seconds);
  return m_pNP159->GetHeight(day, year, seconds, port);
}

// Samples the curve once per pixel column, both edges included: 24 hours over 600 pixels give 601
// heights, 144 seconds apart. The engine must be set. With no port or no width the list is left
// empty, and that result is cached too.
void CTideView::ComputeHeights(const CTidalPort* port, int plotWidth) {
  // Whatever the heights depend on belongs in this key; an input left out would leave an old curve
  // on screen.
  const HeightKey key{m_pNP159, port, m_pNP159->m_Year, m_pNP159->m_Ports.size(), m_StartTime, m_TimeSpan, plotWidth};
  if (m_heightsValid && key == m_heightKey) return;
  m_heightKey = key;
  m_heightsValid = true;
  m_Heights.clear();
  if (!port || plotWidth <= 0) return;
  ++m_heightRuns;
  const double s = m_TimeSpan / plotWidth;
  m_Heights.reserve(static_cast<size_t>(plotWidth) + 1);
  for (int i = 0; i <= plotWidth; ++i) m_Heights.push_back(HeightAt(port, m_StartTime + i * s));
}

// The width is the wanted average letter width in pixels; 0 or less keeps the face's own. If
// letters average 10 pixels and 5 are asked for, the stretch is 50 percent. The lower bounds of 1
// keep the pixel size valid and the division defined.
QFont CTideView::SelectFont(int height, int width) {
  QFont font(QStringLiteral("Verdana"));
  font.setWeight(QFont::Black);
  font.setPixelSize(std::max(1, height));
  if (width > 0) {
    // The average letter width asked for, as a stretch of the face's own.
    const int natural = std::max(1, QFontMetrics(font).averageCharWidth());
    font.setStretch(std::clamp(100 * width / natural, 1, 4000));
  }
  return font;
}

void CTideView::OnDraw() {
  if (!m_pNP159) return;
  const QSize size = this->size();
  if (size.isEmpty()) return;
  if (m_Bitmap.size() != size) m_Bitmap = QImage(size, QImage::Format_RGB32);
  if (m_Bitmap.isNull()) return;  // no bitmap: the screen stays as it was
  {
    // The inner block ends this painter before TitleChanged is emitted: a handler that redraws
    // would otherwise open a second painter on the same image.
    QPainter painter(&m_Bitmap);
    Draw(painter, QRect(QPoint(0, 0), size));
  }
  update();
  // Only an embedded view sets the title of its window, which is empty when there is no port.
  if (parentWidget()) {
    const CTidalPort* port = m_pNP159->GetPort();
    const QString title =
        port ? Platform::Text::FromCp1252(port->m_Number + "  -  " + port->m_Name) : QString();
    window()->setWindowTitle(title);
    emit TitleChanged(title);
  }
}

void CTideView::Draw(QPainter& p, const QRect& client) {
  const int width = client.width(), height = client.height();
  // 1. Background and pen width.
  p.fillRect(client, Colour(GetBackgroundColour()));
  // A 200th of the shorter side, at least 1: an 800 x 400 view gets a pen of 2.
  m_PenWidth = std::max(1, std::min(width, height) / 200);
  // 2. The plot rectangle (right and bottom are outside it, as Windows keeps them).
  const int left = client.left() + static_cast<int>(PlotLeftMargin * width);
  const int right = client.left() + width - static_cast<int>(PlotRightMargin * width);
  const int top = client.top() + static_cast<int>(PlotTopMargin * height);
  const int bottom = client.top() + height - static_cast<int>(PlotBottomMargin * height);
  // A QRect built from two points includes both, hence the -1; the helpers add 1 to bottom() to
  // get the outer edge back.
  m_PlotRect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  const int plotWidth = right - left, plotHeight = bottom - top;
  p.setPen(QPen(Colour(GetPlotAreaColour()), m_PenWidth));
  p.setBrush(Colour(GetPlotAreaColour()));
  p.drawRect(m_PlotRect);
  // 3. The time labels.
  const QPen gridPen(Colour(GetGridColour()), m_PenWidth, Qt::SolidLine, Qt::FlatCap);
  // Must be set before the labels are drawn; the grid, the time-now line and OnMouseMove use it as
  // well.
  m_PixelsPerSecond = m_TimeSpan > 0 ? plotWidth / m_TimeSpan : 0;
  DrawTimeAxisLabels(p, client);
  // 4. The label font for what follows.
  p.setFont(SelectFont(static_cast<int>(0.1 * height), static_cast<int>(0.05 * width * 0.25)));
  // 5. Heights, one per pixel column, kept while nothing they depend on changed.
  const CTidalPort* port = m_pNP159 ? m_pNP159->GetPort() : nullptr;
  ComputeHeights(port, plotWidth);
  const double e = m_pClearance ? m_pClearance->GetRequiredHeight() : 0;
  const bool useClearance = m_pClearance && m_pClearance->m_Use;
  const HeightRange range = HeightAxis(m_Heights, m_TimeSpan, useClearance, e);
  m_MinHeight = range.minimum;
  m_MaxHeight = range.maximum;
  // 6. The clearance band.
  if (useClearance && m_MaxHeight > m_MinHeight) {
    m_HeightScale = plotHeight / (m_MaxHeight - m_MinHeight);
    // The band reaches from the required height down to the foot of the plot, so a curve inside it
    // is below that height. With an axis from 0 to 5 over 400 pixels, a metre is 80 pixels and a
    // required height of 3 puts the top edge 240 pixels above the bottom.
    const QRect band(QPoint(left + 1, bottom - static_cast<int>(m_HeightScale * (e - m_MinHeight))),
                     QPoint(right - 2, bottom - 2));
    DrawClearanceRect(p, band, 2);
    DrawClearanceText(p, band);
  }
  // 7. The vertical grid: lines at the major steps, ticks at the minor ones.
  p.setPen(gridPen);
  if (m_MinorStep > 0) {
    const double offset = MajorStepOffset();
    // The first minor tick from the left edge. With an offset of 5400 and a minor step of 3600 it
    // is at 1800, and the next, at 5400, is the first major line.
    const double first = std::fmod(offset, m_MinorStep);
    // A tick exactly on the left edge is skipped, as it would only draw over the plot's border.
    for (int k = first > 0 ? 0 : 1; first + k * m_MinorStep <= m_TimeSpan; ++k) {
      const double t = first + k * m_MinorStep;
      const int x = left + static_cast<int>(t * m_PixelsPerSecond);
      // The exact test for 0 works because offset and steps are whole seconds.
      if (m_MajorStep > 0 && std::fmod(t - offset, m_MajorStep) == 0) {
        p.drawLine(x, top, x, bottom);
      } else {
        p.drawLine(x, top, x, top + 3 * m_PenWidth);
        p.drawLine(x, bottom, x, bottom - 3 * m_PenWidth);
      }
    }
  }
  // 8. Metre lines, height labels and the curve.
  if (m_MaxHeight - m_MinHeight > 0) {
    // Set again here because step 6 sets it only when the clearance is in use; the height labels
    // read it too.
    m_HeightScale = plotHeight / (m_MaxHeight - m_MinHeight);
    for (double v = m_MinHeight + 1; v <= m_MaxHeight; v += 1) {
      const int y = bottom - static_cast<int>((v - m_MinHeight) * m_HeightScale);
      p.drawLine(left, y, right, y);
    }
    // The height labels may switch to a smaller font, so the current one is kept and restored.
    const QFont font = p.font();
    DrawHeightAxisLabels(p, client);
    p.setFont(font);
    p.setPen(QPen(Colour(GetTideCurveColour()), m_PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double s = m_TimeSpan / plotWidth;
    QPainterPath path;
    bool open = false;
    // Leaves out the first and last samples, which lie on the plot's edges. Writing i + 1 < size
    // also holds for an empty list, where size - 1 would wrap round.
    for (size_t i = 1; i + 1 < m_Heights.size(); ++i) {
      const double h = m_Heights[i];
      // A sample without data ends the line, and the next valid one starts a new piece, so gaps
      // are not bridged.
      if (!HasHeight(h)) {
        open = false;
        continue;
      }
      // The step in seconds times pixels per second comes to 1, so sample i lies i pixels from the
      // left edge.
      const QPointF point(left + i * s * m_PixelsPerSecond, bottom - (h - m_MinHeight) * m_HeightScale);
      if (open)
        path.lineTo(point);
      else
        path.moveTo(point);
      open = true;
    }
    // Without this, drawPath would fill the shape with the plot-area brush set earlier.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  // 9. The caption and the present moment.
  DrawTimeHeightText(p, client);
  DrawTimeNowIndicator(p);
}

CTideView::HeightRange CTideView::HeightAxis(const std::vector<double>& heights, double span, bool useClearance,
                                             double e) {
  HeightRange r;
  bool first = true;
  // Finds whole-metre limits, which the metre lines in Draw count up from. For a day with a first
  // height of 1.4 and a highest of 5.2 the axis runs from 0 to 6; for a shorter span it would
  // start at 1 if nothing falls lower.
  for (const double h : heights) {
    if (!HasHeight(h)) continue;  // no data: a gap, never a height of 0
    if (first) {
      r.maximum = std::ceil(h);
      // From 0 for a day or more, but never above the first height: a
      // negative first height would put the curve below the plot.
      r.minimum = span >= 86400 ? std::min(0.0, std::floor(h)) : std::floor(h);
      first = false;
    } else {
      r.maximum = std::max(r.maximum, std::ceil(h));
      r.minimum = std::min(r.minimum, std::floor(h));
    }
  }
  // Widens the axis to take in the required height, leaving room beyond a whole number: with a
  // maximum of 5, a value of 5.5 gives 6, but exactly 6 gives 7, so the band's edge does not lie
  // on the plot's border.
  if (useClearance) {
    if (e > r.maximum) {
      r.maximum = std::ceil(e);
      if (r.maximum == e) r.maximum += 1;
    }
    if (e < r.minimum) {
      r.minimum = std::floor(e);
      if (r.minimum == e) r.minimum -= 1;
    }
  }
  return r;
}

std::string CTideView::TimeAxisLabel(double displaySeconds) {
  int day = 0, year = 0;
  double seconds = 0;
  // Rounding comes before the split into day and seconds, so a time a fraction short of midnight
  // gets the next day's date.
  SecondsToDate(std::round(displaySeconds), &day, &year, &seconds);
  const int whole = static_cast<int>(std::lround(seconds));
  // Midnight shows the start of the date instead of an hour; other times show "03" for 10800 or,
  // when the minutes are not zero, "01:30" for 5400.
  if (whole == 0) return FormatDayOfYear(day, year, 1).substr(0, 6);
  char text[16];
  const int hour = whole / 3600, minute = (whole % 3600) / 60;
  if (minute != 0)
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  else
    std::snprintf(text, sizeof text, "%02d", hour);
  return text;
}

std::string CTideView::HeightAxisLabel(double v) {
  // Keeps a label to three characters, from "-99" to "999".
  if (v < -99 || v > 999) return "---";
  char text[32];
  std::snprintf(text, sizeof text, "%.0lf", v);
  return text;
}

void CTideView::DrawTimeAxisLabels(QPainter& p, const QRect& client) {
  const int left = m_PlotRect.left(), bottom = m_PlotRect.bottom() + 1;
  p.setPen(Colour(GetLabelColour()));
  // The letters take the height of the strip below the plot and about a quarter of the left margin
  // in width.
  p.setFont(SelectFont(client.bottom() + 1 - m_PenWidth - bottom, (left - client.left()) / 4 - m_PenWidth));
  for (const auto& [t, label] : TimeAxisLabels()) {
    const int x = left + static_cast<int>(t * m_PixelsPerSecond);
    const int stripTop = bottom + m_PenWidth, stripBottom = client.bottom() + 1 - m_PenWidth;
    // The box reaches 200 pixels to each side of the step only to centre the label on it.
    CentredText(p, QRect(x - 200, stripTop, 400, std::max(1, stripBottom - stripTop)), label);
  }
}

void CTideView::DrawHeightAxisLabels(QPainter& p, const QRect& client) {
  if (m_MaxHeight - m_MinHeight <= 0) return;
  const int left = m_PlotRect.left(), bottom = m_PlotRect.bottom() + 1;
  const int pixels = static_cast<int>(m_HeightScale);
  int labelHeight = client.height() / 10;
  // When a metre is lower than a tenth of the view, labels of the usual size would overlap, so
  // they shrink to one metre's height: in a view 600 high, a metre of 40 pixels gives labels of 40
  // instead of 60.
  if (pixels < client.height() / 10) {
    p.setFont(SelectFont(pixels, (left - client.left()) / 4 - m_PenWidth));
    labelHeight = pixels;
  }
  p.setPen(Colour(GetTextColour()));
  for (double v = m_MinHeight + 1; v <= m_MaxHeight; v += 1) {
    const std::string text = HeightAxisLabel(v);
    const int y = bottom - static_cast<int>((v - m_MinHeight) * m_HeightScale);
    CentredText(p, QRect(client.left() + 1, y - labelHeight / 2, left - 2 - client.left(), std::max(1, labelHeight)),
                text);
  }
}

void CTideView::DrawTimeHeightText(QPainter& p, const QRect& client) {
  const QRect strip(QPoint(m_PlotRect.left(), client.top()), QPoint(m_PlotRect.right(), m_PlotRect.top() - 3));
  // Clears the strip first, because OnMouseMove calls this on a finished picture where the old
  // caption still stands.
  p.fillRect(strip, Colour(GetBackgroundColour()));
  if (m_Caption.empty() || strip.height() <= 0) return;
  // Fits the letter width to the text: 600 pixels for 40 characters give 10. The test above rules
  // out an empty caption, which would divide by zero.
  p.setFont(SelectFont(strip.height(), static_cast<int>(strip.width() / (m_Caption.size() * 1.5))));
  p.setPen(Colour(GetTextColour()));
  CentredText(p, strip, m_Caption);
}

void CTideView::DrawTimeNowIndicator(QPainter& p) {
  const double now = GetUtcSeconds();
  // Both values are UT; nothing is drawn when the present lies outside the picture.
  if (now < m_StartTime || now > m_StartTime + m_TimeSpan) return;
  const int x = m_PlotRect.left() + static_cast<int>((now - m_StartTime) * m_PixelsPerSecond);
  p.setPen(QPen(Colour(GetTimeNowColour()), m_PenWidth, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(x, m_PlotRect.top() + 1, x, m_PlotRect.bottom() - 1);
}

void CTideView::DrawClearanceRect(QPainter& p, const QRect& band, int width) {
  const QColor colour = Colour(GetClearanceColour());
  QBrush hatch(colour);
  hatch.setTexture(ClearanceHatch());
  p.fillRect(band, hatch);
  p.setPen(QPen(colour, width));
  p.setBrush(Qt::NoBrush);
  p.drawRect(band);
}

void CTideView::DrawClearanceText(QPainter& p, const QRect& band) {
  // The text box sits above the band at its right end: for a 600 x 400 plot it is 100 x 40 pixels,
  // with its foot 8 pixels above the band.
  const int plotWidth = m_PlotRect.width(), plotHeight = m_PlotRect.height();
  const int right = band.right() + 1 - m_PenWidth;
  const int boxBottom = band.top() - plotHeight / 50;
  const QRect box(QPoint(right - plotWidth / 6, boxBottom - plotHeight / 10), QPoint(right - 1, boxBottom - 1));
  p.setPen(Colour(GetClearanceColour()));
  CentredText(p, box, "Clearance");
}

void CTideView::OnMouseMove(const QPoint& point) {
  if (m_PixelsPerSecond <= 0 || !m_pNP159) return;
  const CTidalPort* port = m_pNP159->GetPort();
  if (!port) return;
  if (!m_PlotRect.contains(point)) {
    m_Caption = ZoneCaption();
  } else {
    // Seconds from the left edge: with 24 hours over 600 pixels, column 150 is 21600 seconds, or 6
    // hours. Added to m_DisplayStartTime it gives the date and time shown, added to m_StartTime
    // the instant whose height is computed.
    const double o = (point.x() - m_PlotRect.left()) / m_PixelsPerSecond;
    int day = 0, year = 0;
    double seconds = 0;
    SecondsToDate(m_DisplayStartTime + o, &day, &year, &seconds);
    const std::string date = FormatDayOfYear(day, year, 1);
    const std::string time = FormatSecondsOfDay(seconds, 0);
    const double h = HeightAt(port, m_StartTime + o);
    char text[256];
    if (HasHeight(h))
      std::snprintf(text, sizeof text, "%s  %s %s   Height:%.1lf metres", date.c_str(), time.c_str(),
                    m_pNP159->GetTimeZoneName().c_str(), h);
    else
      std::snprintf(text, sizeof text, "%s  %s %s   Height: no data", date.c_str(), time.c_str(),
                    m_pNP159->GetTimeZoneName().c_str());
    m_Caption = text;
  }
  if (m_Bitmap.isNull()) return;
  {
    // Only the caption strip is redrawn in the image, so following the pointer does not cost a
    // full draw.
    QPainter painter(&m_Bitmap);
    DrawTimeHeightText(painter, m_Bitmap.rect());
  }
  update();
}

// Acts on the key, then posts a code to the parent: 1 for a move in time, 2 for a zoom, 3 for
// Escape, on which the view itself does nothing. Insert and unlisted keys return without a
// message.
void CTideView::OnKeyDown(int key) {
  int code = 0;
  switch (key) {
    case Qt::Key_Escape: code = 3; break;
    case Qt::Key_PageUp:
    case Qt::Key_Up: ZoomIn(); code = 2; break;
    case Qt::Key_PageDown:
    case Qt::Key_Down: ZoomOut(); code = 2; break;
    case Qt::Key_Home: OnTimeNow(); code = 1; break;
    case Qt::Key_Left: OnLeft(); code = 1; break;
    case Qt::Key_Right: OnRight(); code = 1; break;
    case Qt::Key_Insert: ShowColoursDialog(); return;
    default: return;
  }
  if (QObject* receiver = parent()) Platform::Messages::Post(receiver, TideViewMessage(), code, 0, this);
}

void CTideView::ShowColoursDialog() {
  CTideColoursDlg dialog(this, this);
  dialog.DoModal();
  raise();
}

void CTideView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Before the first successful draw there is no image, so the plain background stands in.
  if (m_Bitmap.isNull()) {
    painter.fillRect(rect(), Colour(GetBackgroundColour()));
    return;
  }
  painter.drawImage(0, 0, m_Bitmap);
}

void CTideView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  OnDraw();
}

void CTideView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Computes the start again, so a change of the engine's time while the view was hidden shows.
  if (m_pNP159) UpdateStartTime();
}

void CTideView::mouseMoveEvent(QMouseEvent* event) { OnMouseMove(event->position().toPoint()); }

void CTideView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) ShowColoursDialog();
}

// The base class is not called, so Qt regards the key as handled and does not pass it to the
// parent, which hears of it through the message instead.
void CTideView::keyPressEvent(QKeyEvent* event) { OnKeyDown(event->key()); }

// ---- the colour dialog --------------------------------------------------------

CTideColoursDlg::CTideColoursDlg(CTideView* view, QWidget* parent) : QDialog(parent), m_view(view) {
  setObjectName(QStringLiteral("CTideColoursDlg"));
  setWindowTitle(QStringLiteral("Colours"));
  auto* layout = new QVBoxLayout(this);
  // One row ties a button to its colour: the id names the button and comes back in its message,
  // and the member pointers read and set the view's colour.
  struct Item {
    int id;
    const char* text;
    uint32_t (CTideView::*get)() const;
    void (CTideView::*set)(uint32_t);
  } items[] = {
      {19483, "Background", &CTideView::GetBackgroundColour, &CTideView::SetBackgroundColour},
      {19484, "Clearance", &CTideView::GetClearanceColour, &CTideView::SetClearanceColour},
      {19485, "Grid", &CTideView::GetGridColour, &CTideView::SetGridColour},
      {19486, "Label", &CTideView::GetLabelColour, &CTideView::SetLabelColour},
      {19487, "Plot Area", &CTideView::GetPlotAreaColour, &CTideView::SetPlotAreaColour},
      {19488, "Text", &CTideView::GetTextColour, &CTideView::SetTextColour},
      {19489, "Tide Curve", &CTideView::GetTideCurveColour, &CTideView::SetTideCurveColour},
      {19490, "Time Now", &CTideView::GetTimeNowColour, &CTideView::SetTimeNowColour},
  };
  static const unsigned UM_COLOUR_SELECT = Platform::Messages::Register(kUmColourSelect);
  for (const Item& item : items) {
    auto* button = new CColourSelect(this, item.id, QString::fromLatin1(item.text));
    button->setObjectName(QString::number(item.id));
    button->SetColour((view->*item.get)());
    layout->addWidget(button);
  }
  // A choice reaches the view at once, so it shows and is stored.
  Platform::Messages::Handle(this, UM_COLOUR_SELECT, [view = m_view, items](const Platform::Messages::MessageEvent& e) {
    // The low 16 bits of WParam are the button's id and LParam is the chosen colour. The lambda
    // holds its own copy of the table, because it runs after the constructor has returned.
    for (const Item& item : items)
      if (item.id == static_cast<int>(e.WParam() & 0xFFFF)) (view->*item.set)(static_cast<uint32_t>(e.LParam()));
  });
  auto* ok = new CIconButton(this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->SetToolTipId(41516);
  ok->SetIcons(30568, 0);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
}

// Gives 1 when the dialog was accepted and 2 otherwise; colours already chosen stay in both cases,
// since they were applied at once.
int CTideColoursDlg::DoModal() {
  return Platform::GetPrompter().ShowModal(this, "CTideColoursDlg") == QDialog::Accepted ? 1 : 2;
}
