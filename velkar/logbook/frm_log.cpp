/*
 * Shows and edits the day log in a tabbed window that is created once and reused. ShowLogWindow
 * copies the log's fields into the boxes, blocks in ShowModal and copies them back and saves only
 * after OK; changes made in the two grids go straight into S().Log as they happen. Both grids
 * share one set of drawing, clicking and column-dragging functions, which see them through a
 * GridView. Selection, column edges and the drag in progress live in the shared states S() and
 * W(), so an event handler changes the state and then redraws from it.
 */
#include "velkar/logbook/frm_log.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/win_help.h"

namespace Logs {

namespace {

constexpr int kRowHeight = 20;
// Layout in pixels: the grids' picture areas and their scroll bars, the
// buttons at the right of the grid pages, Cancel and OK under the tabs.
constexpr int kGridLeft = 8;
constexpr int kGridWidth = 840;
constexpr int kHeaderTop = 8;
// The grid starts directly below its header, so a column drawn in both reads as one.
constexpr int kGridTop = kHeaderTop + kRowHeight;
constexpr int kGridHeight = 264;
constexpr int kBar = 17;
constexpr int kTabsWidth = 1000;
constexpr int kTabsHeight = 360;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;

QString Q(const std::string& cp1252) { return Platform::Text::FromCp1252(cp1252); }
std::string Cp(const QString& text) { return Platform::Text::ToCp1252(text); }

// A QPointer turns null by itself when the form is destroyed, for instance together with its
// parent window.
QPointer<FrmLog> g_window;

// Gives column k, counted from 1 to 13, as a reference into the record. The order must match
// EntryCaptions and the column edges. The index is not checked here, so callers must keep it in
// range.
std::string& EntryField(LogEntryRecord& e, int k) {
  std::string* fields[] = {&e.Time,         &e.Latitude,  &e.Longitude, &e.Course,        &e.Speed,
                           &e.NextWaypoint, &e.Range,     &e.Bearing,   &e.LogReading,    &e.WindSpeed,
                           &e.WindDirection, &e.Barometer, &e.Narrative};
  return *fields[k - 1];
}

// The same for the six forecast columns. ForecastTyped writes through the returned reference.
std::string& ForecastField(ForecastRecord& f, int k) {
  std::string* fields[] = {&f.Time, &f.SeaArea, &f.WindNow, &f.WindLater, &f.Weather, &f.Visibility};
  return *fields[k - 1];
}

// Clamps instead of wrapping: 40000 becomes 32767, where a bare cast would give a negative edge.
int16_t ToInt16(int v) {
  return static_cast<int16_t>(std::clamp(v, int{std::numeric_limits<int16_t>::min()},
                                          int{std::numeric_limits<int16_t>::max()}));
}

// One of the two grids as the drawing, selection and resizing rules see it.
struct GridView {
  LogPicture* header;
  LogPicture* grid;
  QScrollBar* v;
  QScrollBar* h;
  int n;
  // Holds n + 1 positions in pixels, measured before scrolling: edges[0] is the left end and
  // edges[k] the right edge of column k. It points into W(), so a drag lasts beyond this view.
  int16_t* edges;
  const char* const* captions;
  bool forecast;

  int Count() const { return forecast ? S().Log.NumForecasts : S().Log.NumEntries; }
  int SelectedRow() const { return forecast ? W().SelectedForecast : S().SelectedEntry; }
  void Select(int row) const {
    (forecast ? W().SelectedForecast : S().SelectedEntry) = static_cast<int16_t>(row);
  }
  std::string Text(int row, int k) const {
    State& s = S();
    // Rows count from 1. Row 0 turns into a huge unsigned index, so the size checks below reject
    // it along with rows past the end.
    const auto i = static_cast<size_t>(row - 1);
    if (forecast)
      return i < s.Log.Forecasts.size() ? ForecastField(s.Log.Forecasts[i], k) : std::string();
    if (i >= s.Log.Entries.size()) return {};
    // The log file keeps the narrative's line breaks; a grid row is one line.
    std::string t = EntryField(s.Log.Entries[i], k);
    std::replace(t.begin(), t.end(), '\r', ' ');
    std::replace(t.begin(), t.end(), '\n', ' ');
    return t;
  }
  // The first visible column: scanning down, the first whose left edge lies
  // left of the horizontal offset.
  int FirstVisible() const {
    // With the starting entry edges and an offset of 150, the scan stops at k = 3, whose left edge
    // is 140. At exactly 140 it returns 2, because that column's dividing line is still visible at
    // x = 0.
    const int offset = h->value();
    for (int k = n; k >= 1; --k)
      if (edges[k - 1] < offset) return k;
    return 1;
  }
};

// The view is a handful of pointers and is made afresh for each use; the form must outlive it.
GridView EntryView(FrmLog* f) {
  return {f->PicLogEntryHeader(), f->PicLogEntry(), f->VScrollLogEntry(), f->HScrollLogEntry(),
          13, W().EntryEdges.data(), EntryCaptions().data(), false};
}
GridView ForecastView(FrmLog* f) {
  return {f->PicForecastHeader(), f->PicForecast(), f->VScrollForecast(), f->HScrollForecast(),
          6, W().ForecastEdges.data(), ForecastCaptions().data(), true};
}

// Set while a grid sets its own scroll bars, so their change does not
// redraw it again.
bool g_drawing = false;

// Redraws header and rows completely from the current state. The order matters: the scroll limits
// are set first, then the scroll values are read, then the cells are placed by them.
void DrawGrid(const GridView& g) {
  FrmLog* f = g_window;
  if (!f) return;
  // Saving the old value lets a nested draw end without clearing the flag for the outer one.
  const bool was = g_drawing;
  g_drawing = true;
  g.header->Clear();
  g.grid->Clear();
  // Hidden first and shown again only if the selected cell is among those drawn, so the editor
  // does not linger over another cell after scrolling.
  if (g.forecast) f->TxtForecast()->hide();

  const int width = g.grid->width();
  // The number of rows that fit: a height of 264 gives 260 / 20 = 13.
  const int c = static_cast<int>(Vb::RoundEven((g.grid->height() - 4) / static_cast<double>(kRowHeight)));
  const int count = g.Count();
  // With 20 rows and 13 visible the maximum is 8, which shows rows 8 to 20. When everything fits
  // it is 1.
  g.v->setMaximum(std::max(count - c + 1, 1));  // lowers the value when above
  g.v->setPageStep(c - 1);
  const int v = g.v->value();
  // Lets the last edge come just into view: an end at 1810 and a width of 840 give 971, which puts
  // that edge at x = 839, the last pixel.
  g.h->setMaximum(std::max(g.edges[g.n] - width + 1, 1));
  g.h->setPageStep(width - 1);
  g.h->setSingleStep(20);
  // Read only now, because lowering the maximum may have lowered the value.
  const int hOff = g.h->value();
  const int a = g.FirstVisible();
  const QPalette pal = f->palette();
  auto edge = [&](int k) { return g.edges[k] - hOff; };

  {
    // The inner block ends the painter before Refresh is called.
    QPainter p(&g.header->Image());
    p.setPen(pal.color(QPalette::WindowText));
    for (int k = a; k <= g.n; ++k) {
      // A QRect built from two points includes both, so the cell ends one pixel left of the
      // divider; the text starts 4 pixels in. Clipping keeps long text out of the next column.
      const QRect cell(QPoint(edge(k - 1) + 4, 0), QPoint(edge(k) - 1, kRowHeight - 1));
      p.setClipRect(cell);
      p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromLatin1(g.captions[k - 1]));
      // The divider lies outside the cell and would be clipped away.
      p.setClipping(false);
      p.drawLine(edge(k), 0, edge(k), g.header->height());
    }
  }
  g.header->Refresh();

  if (count > 0) {
    QPainter p(&g.grid->Image());
    const int last = std::min(v + c - 1, count);
    const int selected = g.SelectedRow();
    // Follows the last row drawn, so the vertical lines stop there rather than run through the
    // empty area.
    int bottom = 0;
    for (int r = v; r <= last; ++r) {
      const int y = (r - v) * kRowHeight;
      const bool isSelected = r == selected;
      if (isSelected) p.fillRect(QRect(0, y, width, kRowHeight), pal.color(QPalette::Highlight));
      const QColor ink = pal.color(isSelected ? QPalette::HighlightedText : QPalette::WindowText);
      for (int k = a; k <= g.n; ++k) {
        if (g.forecast && isSelected && k == W().SelectedForecastColumn) {
          QLineEdit* editor = f->TxtForecast();
          // The editor is a sibling of the grid on the same page, not its child, so the grid's own
          // position has to be added.
          editor->setGeometry(g.grid->x() + edge(k - 1), g.grid->y() + y, g.edges[k] - g.edges[k - 1],
                              kRowHeight);
          // Filling the editor would otherwise fire textChanged and send the text through
          // ForecastTyped back into the log.
          const QSignalBlocker quiet(editor);
          editor->setText(Q(g.Text(r, k)));
          editor->show();
          // The editor covers this cell, so its text is not painted underneath.
          continue;
        }
        const QRect cell(QPoint(edge(k - 1) + 4, y), QPoint(edge(k) - 1, y + kRowHeight - 1));
        p.setClipRect(cell);
        p.setPen(ink);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Q(g.Text(r, k)));
        p.setClipping(false);
      }
      p.setPen(Qt::black);
      p.drawLine(0, y + kRowHeight, width, y + kRowHeight);
      bottom = y + kRowHeight;
    }
    p.setPen(Qt::black);
    for (int k = 1; k <= g.n; ++k) p.drawLine(edge(k), 0, edge(k), bottom);
  }
  g.grid->Refresh();
  // isHidden tells whether the editor itself was hidden, not whether it is on screen, so the focus
  // is also requested while the window is not yet up.
  if (g.forecast && !f->TxtForecast()->isHidden()) f->TxtForecast()->setFocus();
  g_drawing = was;
}

// The first visible row plus the whole rows above y: with row 3 at the top, y = 45 gives row 5.
// The result can lie past the last row, so callers check it.
int RowAt(const GridView& g, int y) { return g.v->value() + y / kRowHeight; }

// A click below the last row keeps the selected row. In the forecast grid the column is chosen as
// well, which moves the editor to the clicked cell.
void GridClick(const GridView& g, QPoint at) {
  const int x = at.x();
  const int y = at.y();
  if (g.forecast) {
    if (S().Log.NumForecasts == 0) return;
    const int row = RowAt(g, y);
    if (row >= 1 && row <= S().Log.NumForecasts) g.Select(row);
    const int hOff = g.h->value();
    for (int k = g.FirstVisible(); k <= g.n; ++k) {
      // The first right edge beyond the mouse decides. With the starting edges, an offset of 1 and
      // x = 100, column 1 ends at 39 and column 2 at 109, so column 2 is taken. Right of the last
      // edge the column stays as it was.
      if (g.edges[k] - hOff > x) {
        W().SelectedForecastColumn = static_cast<int16_t>(k);
        break;
      }
    }
  } else {
    const int row = RowAt(g, y);
    if (row >= 1 && row <= S().Log.NumEntries) g.Select(row);
  }
  DrawGrid(g);
}

// Moves the edge being dragged, and every edge right of it, to the mouse.
void DragEdge(const GridView& g, int x) {
  LogWindowState& w = W();
  const int to = g.h->value() + x;
  // Only the distance since the last event is applied. Dragging edge 2 from 140 to 170 adds 30 to
  // it and to the edges after it, so column 2 grows and the later columns keep their widths.
  const int delta = to - w.DragAnchor;
  for (int k = w.ResizingColumn; k <= g.n; ++k) g.edges[k] = ToInt16(g.edges[k] + delta);
  // The next move is measured from here; without this the same distance would be added again.
  w.DragAnchor = ToInt16(to);
  DrawGrid(g);
}

void HeaderPress(const GridView& g, QPoint at) {
  const int x = at.x();
  const int hOff = g.h->value();
  // Takes the leftmost matching edge when several lie together, as after a column has been
  // narrowed to nothing.
  for (int k = g.FirstVisible(); k <= g.n; ++k) {
    const int edgeX = g.edges[k] - hOff;
    // An edge can be caught within one pixel on either side.
    if (x >= edgeX - 1 && x <= edgeX + 1) {
      W().ResizingColumn = static_cast<int16_t>(k);
      // The anchor is the edge itself, not the mouse, so the first move brings the edge exactly
      // under the pointer.
      W().DragAnchor = g.edges[k];
      g.header->setCursor(Qt::SizeHorCursor);
      return;
    }
  }
}

void HeaderMove(const GridView& g, QPoint at) {
  // 0 means that no edge is being dragged; moves over the header are then ignored.
  if (W().ResizingColumn == 0) return;
  DragEdge(g, at.x());
}

void HeaderRelease(const GridView& g, QPoint at) {
  LogWindowState& w = W();
  if (w.ResizingColumn == 0) return;
  // Applies the final position before the drag state is cleared, since DragEdge needs the column
  // and the anchor.
  DragEdge(g, at.x());
  w.ResizingColumn = 0;
  w.DragAnchor = 0;
  g.header->unsetCursor();
}

// ---- the buttons

void NewEntry() {
  AddLogEntry(LogManualRefresh);
  DrawLogEntryGrid();
}

void EditEntry() {
  State& s = S();
  const int row = s.SelectedEntry;
  // Also covers the case of no selection, row 0.
  if (row < 1 || row > s.Log.NumEntries) return;
  // The dialog edits a copy: automatic entries (or a new day's log) may
  // arrive while it is up and move the list under it.
  const double day = s.Log.LogDate;
  LogEntryRecord entry = s.Log.Entries[static_cast<size_t>(row - 1)];
  if (!ShowFrmLogEntry(entry)) return;
  // The edited copy is dropped if the log now belongs to another day or no longer has this row;
  // otherwise it would overwrite a foreign entry or write past the end.
  if (s.Log.LogDate != day || row > s.Log.NumEntries) return;
  s.Log.Entries[static_cast<size_t>(row - 1)] = std::move(entry);
  DrawLogEntryGrid();
}

// Erases the selected row and takes the count from the list, so the two stay in step. The
// selection then goes to row 1, even if the list has just become empty; the row checks elsewhere
// treat that as no row.
template <class List>
void DeleteRow(List& list, int16_t& count, int16_t& selected) {
  if (count == 0) return;
  if (selected >= 1 && selected <= count) {
    list.erase(list.begin() + (selected - 1));
    count = static_cast<int16_t>(list.size());
  }
  selected = 1;
}

void DeleteEntry() {
  State& s = S();
  DeleteRow(s.Log.Entries, s.Log.NumEntries, s.SelectedEntry);
  DrawLogEntryGrid();
}

void NewForecast() {
  State& s = S();
  if (s.Log.NumForecasts >= kMaxLogItems) return;
  ForecastRecord f;
  // The first forecast gets the clock's local time; a later one repeats the time of the forecast
  // before it.
  f.Time = s.Log.Forecasts.empty() ? Cp(Platform::GetClock().LocalNow().time().toString(QStringLiteral("hh:mm")))
                                   : s.Log.Forecasts.back().Time;
  s.Log.Forecasts.push_back(std::move(f));
  s.Log.NumForecasts = static_cast<int16_t>(s.Log.Forecasts.size());
  // Selecting the new row makes the redraw place the editor in it when the row and the selected
  // column are in view.
  W().SelectedForecast = s.Log.NumForecasts;
  DrawForecastGrid();
}

void DeleteForecast() {
  State& s = S();
  DeleteRow(s.Log.Forecasts, s.Log.NumForecasts, W().SelectedForecast);
  DrawForecastGrid();
}

// Runs at each change of the editor's text and stores it at once, so there is no separate step to
// accept a cell. No redraw is needed, as the editor already shows the text.
void ForecastTyped(const QString& text) {
  State& s = S();
  const int row = W().SelectedForecast;
  const int k = W().SelectedForecastColumn;
  if (row < 1 || row > s.Log.NumForecasts || k < 1 || k > 6) return;
  ForecastField(s.Log.Forecasts[static_cast<size_t>(row - 1)], k) = Cp(text);
}

// Runs a control's handler; no error leaves the event.
void Handle(const char* where, const std::function<void()>& body) { Platform::ErrorTail(where, body); }

}  // namespace

// ---- the picture area

void LogPicture::Clear() { Image().fill(palette().color(QPalette::Base)); }

void LogPicture::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDoubleClick) OnDoubleClick();
}

// ---- the window

FrmLog::FrmLog(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmLog"));
  setWindowTitle(QStringLiteral("Day Log"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kTabsWidth + 16, kTabsHeight + 16 + kButtonHeight + 16);
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("SSTab1"));
  m_tabs->setGeometry(8, 8, kTabsWidth, kTabsHeight);

  // General
  auto* general = new QWidget;
  auto* voyage = new QGroupBox(general);
  voyage->setGeometry(8, 8, 900, 170);
  m_currPort = Box(voyage, "Current Port", "TxtCurrPort", 10, 12);
  m_destPort = Box(voyage, "Destination Port", "TxtDestPort", 10, 50);
  m_etd = Box(voyage, "ETD", "TxtETD", 10, 88);
  m_engineHours = Box(voyage, "Engine Hours", "TxtEngineHours", 10, 126);
  m_numCrew = Box(voyage, "No. of crew", "TxtNumCrew", 450, 12);
  m_fuel = Box(voyage, "Fuel on Board L/G", "TxtFuel", 450, 50);
  m_water = Box(voyage, "Water On Board L/G", "TxtWater", 450, 88);
  auto* automatic = new QGroupBox(general);
  automatic->setGeometry(8, 190, 900, 80);
  m_autoLog = new QCheckBox(QStringLiteral("AutoLog Interval"), automatic);
  m_autoLog->setObjectName(QStringLiteral("ChkAutoLog"));
  m_autoLog->setGeometry(10, 12, 150, 24);
  m_autoInterval = new QLineEdit(QStringLiteral("60"), automatic);
  m_autoInterval->setObjectName(QStringLiteral("TxtAutoInterval"));
  m_autoInterval->setGeometry(165, 12, 60, 24);
  (new QLabel(QStringLiteral("Mins"), automatic))->setGeometry(232, 12, 60, 24);
  m_saveTrack = new QCheckBox(QStringLiteral("Save track  file to disk"), automatic);
  m_saveTrack->setObjectName(QStringLiteral("ChkSaveTrack"));
  m_saveTrack->setGeometry(10, 44, 250, 24);
  m_tabs->addTab(general, QStringLiteral("General"));

  // Log Entries
  auto* entries = new QWidget;
  Grid(entries, "LogEntry", m_entryHeader, m_entryGrid, m_entryV, m_entryH);
  m_entryHeader->setObjectName(QStringLiteral("PicLogEntryHeader"));
  // Stacks the buttons 40 pixels apart to the right of the scroll bar: row 0 is at y = 28, row 1
  // at 68.
  auto button = [](QWidget* page, const char* caption, const char* name, int row) {
    auto* b = new QPushButton(QString::fromLatin1(caption), page);
    b->setObjectName(QString::fromLatin1(name));
    // In a Qt dialog an auto-default button would react to Enter, for example while a forecast is
    // being typed.
    b->setAutoDefault(false);
    b->setGeometry(kGridLeft + kGridWidth + kBar + 20, kGridTop + row * (kButtonHeight + 12), kButtonWidth,
                   kButtonHeight);
    return b;
  };
  m_newEntry = button(entries, "&New", "ComNewLogEntry", 0);
  m_editEntry = button(entries, "&Edit", "ComEditLogEntry", 1);
  m_deleteEntry = button(entries, "&Delete", "ComDeleteLogEntry", 2);
  m_tabs->addTab(entries, QStringLiteral("Log Entries"));

  // Weather Forecast
  auto* forecasts = new QWidget;
  Grid(forecasts, "Forecast", m_forecastHeader, m_forecastGrid, m_forecastV, m_forecastH);
  m_newForecast = button(forecasts, "&New", "ComNewForecast", 0);
  m_deleteForecast = button(forecasts, "&Delete", "ComDeleteForecast", 1);
  m_txtForecast = new QLineEdit(forecasts);
  m_txtForecast->setObjectName(QStringLiteral("TxtForecast"));
  m_txtForecast->setFrame(false);
  m_txtForecast->hide();
  // Needed here because this editor is not made by Box, which installs the filter for the other
  // fields.
  m_txtForecast->installEventFilter(this);
  m_tabs->addTab(forecasts, QStringLiteral("Weather Forecast"));

  // Tides at Port
  auto* tides = new QWidget;
  const char* captions[] = {"Name", "1st High Water", "2nd High Water", "1st Low Water", "2nd Low water"};
  for (int side = 0; side < 2; ++side) {
    auto* frame = new QGroupBox(QString::fromLatin1(side == 0 ? "Constant Port" : "Local Port"), tides);
    frame->setGeometry(8 + side * 490, 8, 470, 230);
    for (int i = 0; i < 5; ++i) {
      const char* caption = side == 1 && i == 4 ? "2nd Low Water" : captions[i];
      // 0 to 4 are the constant port and 5 to 9 the local port, the same order as PortTide in the
      // log.
      const int index = side * 5 + i;
      m_portTide[static_cast<size_t>(index)] = Box(frame, caption, "TxtPortTide", 10, 28 + i * 38);
      m_portTide[static_cast<size_t>(index)]->setProperty("Index", index);
    }
  }
  m_tabs->addTab(tides, QStringLiteral("Tides at Port"));
  // The first showing opens on the forecasts.
  m_tabs->setCurrentIndex(2);

  const int buttonTop = 8 + kTabsHeight + 8;
  // The call takes twips, hence the factors. In pixels the two buttons start at 808 and 918, so
  // the second ends at 1008, level with the right side of the tabs.
  std::tie(m_cancel, m_ok) = AddCancelOk((kTabsWidth - 2 * kButtonWidth - 12) * Common::TwipsPerPixel,
                                         (kTabsWidth - kButtonWidth + 8) * Common::TwipsPerPixel,
                                         buttonTop * Common::TwipsPerPixel, kButtonHeight * Common::TwipsPerPixel);
  m_autoInterval->installEventFilter(this);
  Common::SelectAllOnFocus(m_autoInterval);

  // The form is only hidden, because ShowLogWindow reads the boxes after ShowModal returns and
  // uses the same form next time.
  connect(m_ok, &QPushButton::clicked, this, [this] {
    SetTag("OK");
    hide();
  });
  connect(m_autoLog, &QCheckBox::toggled, m_autoInterval, &QLineEdit::setEnabled);
  connect(m_newEntry, &QPushButton::clicked, this, [] { Handle("ComNewLogEntry_Click", NewEntry); });
  connect(m_editEntry, &QPushButton::clicked, this, [] { Handle("ComEditLogEntry_Click", EditEntry); });
  connect(m_deleteEntry, &QPushButton::clicked, this, [] { Handle("ComDeleteLogEntry_Click", DeleteEntry); });
  connect(m_newForecast, &QPushButton::clicked, this, [] { Handle("ComNewForecast_Click", NewForecast); });
  connect(m_deleteForecast, &QPushButton::clicked, this, [] { Handle("ComDeleteForecast_Click", DeleteForecast); });
  connect(m_txtForecast, &QLineEdit::textChanged, this, [](const QString& t) {
    Handle("TxtForecast_Change", [&] { ForecastTyped(t); });
  });

  auto wire = [this](LogPicture* header, LogPicture* grid, QScrollBar* v, QScrollBar* h, bool forecast) {
    // Builds the view at each event instead of storing one, so the handlers need to keep only the
    // form and the grid's kind.
    auto view = [this, forecast] { return forecast ? ForecastView(this) : EntryView(this); };
    header->SetMouseHandler([view](int kind, QPoint at, Qt::MouseButton) {
      Handle("Header_Mouse", [&] {
        if (kind == 0) HeaderPress(view(), at);
        if (kind == 1) HeaderMove(view(), at);
        if (kind == 2) HeaderRelease(view(), at);
      });
    });
    grid->SetMouseHandler([view](int kind, QPoint at, Qt::MouseButton pressed) {
      if (kind == 0 && pressed == Qt::LeftButton) Handle("Grid_Click", [&] { GridClick(view(), at); });
    });
    if (!forecast) grid->OnDoubleClick = [] { Handle("PicLogEntry_DblClick", EditEntry); };
    for (QScrollBar* bar : {v, h}) {
      connect(bar, &QScrollBar::valueChanged, this, [this, view, grid] {
        // Ignores the changes DrawGrid makes to the bars itself, which would otherwise start a
        // second draw inside the first.
        if (g_drawing) return;
        Handle("Scroll_Change", [&] {
          DrawGrid(view());
          if (isVisible()) grid->setFocus();
        });
      });
    }
  };
  // Has to follow both Grid calls, because the pointers are copied into the handlers here.
  wire(m_entryHeader, m_entryGrid, m_entryV, m_entryH, false);
  wire(m_forecastHeader, m_forecastGrid, m_forecastV, m_forecastH, true);

  StandardLoad();
  WINHELP::EnableContextHelp(this);
}

QLineEdit* FrmLog::Box(QWidget* parent, const char* caption, const char* name, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setGeometry(left, top, 150, 24);
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(left + 155, top, 250, 24);
  box->installEventFilter(this);
  Common::SelectAllOnFocus(box);
  return box;
}

// Header and grid get the same left position and width, so one horizontal offset serves both. The
// created widgets are returned through the reference parameters.
void FrmLog::Grid(QWidget* page, const char* prefix, LogPicture*& header, LogPicture*& grid, QScrollBar*& v,
                  QScrollBar*& h) {
  const QString p = QString::fromLatin1(prefix);
  header = new LogPicture(page);
  header->setObjectName(QStringLiteral("Pic") + p + QStringLiteral("Header"));
  header->setGeometry(kGridLeft, kHeaderTop, kGridWidth, kRowHeight);
  grid = new LogPicture(page);
  grid->setObjectName(QStringLiteral("Pic") + p);
  grid->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
  grid->setFocusPolicy(Qt::ClickFocus);
  v = new QScrollBar(Qt::Vertical, page);
  v->setObjectName(QStringLiteral("VScroll") + p);
  v->setGeometry(kGridLeft + kGridWidth, kGridTop, kBar, kGridHeight);
  h = new QScrollBar(Qt::Horizontal, page);
  h->setObjectName(QStringLiteral("HScroll") + p);
  h->setGeometry(kGridLeft, kGridTop + kGridHeight, kGridWidth, kBar);
  for (QScrollBar* bar : {v, h}) {
    // The vertical value is a row number, and rows start at 1. DrawGrid raises the maximum once
    // the contents are known.
    bar->setMinimum(1);
    bar->setMaximum(1);
  }
}

bool FrmLog::eventFilter(QObject* watched, QEvent* event) {
  // The interval box is left out because its text is read as a number, not stored as text.
  if (event->type() == QEvent::KeyPress && watched != m_autoInterval) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() == QStringLiteral("\"")) {
      // The log file has no escape for a double quote.
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->insert(QStringLiteral("'"));
      // Swallows the key, so the box receives the apostrophe alone.
      return true;
    }
  }
  return DialogForm::eventFilter(watched, event);
}

// ---- the module's side

LogWindowState& W() {
  static LogWindowState state;
  return state;
}

FrmLog* LogWindow() { return g_window; }

// Drops the window with its column widths, selection and drag state; the next showing builds
// everything anew.
void ResetLogWindow() {
  delete g_window.data();
  g_window = nullptr;
  W() = LogWindowState{};
}

const std::array<const char*, 13>& EntryCaptions() {
  static const std::array<const char*, 13> captions = {
      "Time",  "Latitude", "Longitude",   "Course",     "Speed",          "Next Waypoint", "Range",
      "Bearing", "Log Reading", "Wind Speed", "Wind Direction", "Barometer", "Narrative"};
  return captions;
}

const std::array<const char*, 6>& ForecastCaptions() {
  static const std::array<const char*, 6> captions = {"Time",       "Sea Area", "Wind Now",
                                                      "Wind Later", "Weather",  "Visibility"};
  return captions;
}

// Creates the window if there is none and sets the starting column edges. Calling it again
// discards the widths the user has dragged.
void InitLogColumns() {
  if (!g_window) g_window = new FrmLog(Common::MainWindow());
  FrmLog* f = g_window;
  LogWindowState& w = W();
  const int16_t entryEdges[] = {0, 60, 140, 220, 280, 340, 440, 530, 600, 700, 790, 890, 970};
  std::copy(std::begin(entryEdges), std::end(entryEdges), w.EntryEdges.begin());
  // Makes the last column as wide as the picture area: 970 + 840 = 1810.
  w.EntryEdges[13] = ToInt16(970 + f->PicLogEntryHeader()->width());
  const int16_t forecastEdges[] = {0, 40, 110, 190, 260, 330};
  std::copy(std::begin(forecastEdges), std::end(forecastEdges), w.ForecastEdges.begin());
  w.ForecastEdges[6] = ToInt16(400 + f->PicForecast()->width());
}

// Does nothing without a window, so the log can change before one has been created.
void DrawLogEntryGrid() {
  if (g_window) DrawGrid(EntryView(g_window));
}

void DrawForecastGrid() {
  if (g_window) DrawGrid(ForecastView(g_window));
}

void ShowLogWindow() {
  Platform::ErrorTail("ShowLogWindow", [] {
    // Done only for a new window, so dragged column widths survive from one showing to the next.
    if (!g_window) InitLogColumns();
    FrmLog* f = g_window;
    State& s = S();
    // LogDate counts days from 30 December 1899 with the time as the fraction: 36526.75 is 1
    // January 2000, and floor drops the 0.75.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(s.Log.LogDate)));
    f->setWindowTitle(QStringLiteral("Log: ") + QLocale().toString(date, QLocale::LongFormat));
    DrawLogEntryGrid();
    DrawForecastGrid();

    const LogbookRecord& log = s.Log;
    f->TxtCurrPort()->setText(Q(log.CurrPort));
    f->TxtDestPort()->setText(Q(log.DestPort));
    f->TxtNumCrew()->setText(Q(log.NumCrew));
    f->TxtEngineHours()->setText(Q(log.EngineHours));
    f->TxtETD()->setText(Q(log.ETD));
    f->TxtFuel()->setText(Q(log.Fuel));
    f->TxtWater()->setText(Q(log.Water));
    f->ChkAutoLog()->setChecked(log.AutoLog != 0);
    f->TxtAutoInterval()->setText(QString::number(log.AutoInterval));
    // Set explicitly because toggled fires only when the check box actually changes.
    f->TxtAutoInterval()->setEnabled(log.AutoLog == 1);
    // The track option is offered only for today's log; for another day the box is cleared and
    // disabled.
    const bool today = std::floor(log.LogDate) == std::floor(Platform::GetClock().Date());
    f->ChkSaveTrack()->setEnabled(today);
    f->ChkSaveTrack()->setChecked(today && s.SaveTrack != 0);
    for (int i = 0; i < 10; ++i) f->TxtPortTide(i)->setText(Q(log.PortTide[static_cast<size_t>(i)]));

    // The form is reused, so an "OK" from the last showing would still be there if the window were
    // closed another way.
    f->SetTag("");
    Platform::GetPrompter().ShowModal(f, "FrmLog");
    W().ShownBefore = true;
    if (f->Tag() != "OK") return;

    // The log open now, which an automatic entry may have changed to a new
    // day's log while the window was up.
    LogbookRecord& now = s.Log;
    now.CurrPort = Cp(f->TxtCurrPort()->text());
    now.DestPort = Cp(f->TxtDestPort()->text());
    now.NumCrew = Cp(f->TxtNumCrew()->text());
    now.EngineHours = Cp(f->TxtEngineHours()->text());
    now.ETD = Cp(f->TxtETD()->text());
    now.Fuel = Cp(f->TxtFuel()->text());
    now.Water = Cp(f->TxtWater()->text());
    now.AutoLog = f->ChkAutoLog()->isChecked() ? 1 : 0;
    if (now.AutoLog == 1) {
      bool number = false;
      // "90" is stored as 60 and "0.2" as 1, since the rounded value is held between 1 and 60.
      const double typed = f->TxtAutoInterval()->text().trimmed().toDouble(&number);
      // A text that is no number keeps the interval.
      if (number && std::isfinite(typed))
        now.AutoInterval = static_cast<int32_t>(std::clamp(Vb::RoundEven(typed), 1.0, 60.0));
    }
    s.SaveTrack = f->ChkSaveTrack()->isChecked() ? 1 : 0;
    for (int i = 0; i < 10; ++i) now.PortTide[static_cast<size_t>(i)] = Cp(f->TxtPortTide(i)->text());
    // Comes last, so the file gets the values just copied from the boxes.
    SaveLog();
  });
}

void ViewCurrentLog() {
  State& s = S();
  // Starts with the first row selected in each grid, or 0 for none when the list is empty.
  s.SelectedEntry = s.Log.NumEntries > 0 ? 1 : 0;
  W().SelectedForecast = s.Log.NumForecasts > 0 ? 1 : 0;
  ShowLogWindow();
  // ShowLogWindow returns only after the window is closed, so the selection is cleared once it is
  // no longer needed.
  s.SelectedEntry = 0;
  W().SelectedForecast = 0;
}

}  // namespace Logs
