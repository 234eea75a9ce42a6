/*
 * Centres the chart on a position, or offers the charts covering it in a sorted list. The two
 * centring functions look for a plan of the open chart and fall back to ZoomToChart, which stores
 * the record, collects the covering charts, fills the filter and then the list, and shows the
 * form; OpenZoomToChart opens the selected row. They share S(): its grid and stored position
 * outlive the form, while its form pointer is set only while a form exists. The filter has to be
 * filled before the list, because the list takes its filter code from the combo.
 */
#include "velkar/chartdisplay/zoom_to_chart.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"

namespace Zooming {

namespace {

// Both sides of a chart number comparison are brought to eight characters, so differing trailing
// blanks do not make equal numbers look different.
std::string Pad8(const std::string& s) { return ChartFields::Fixed(s, 8); }

// The sort key of a row: the scale number after the first ":", else
// 99999999 for chart 4000 and 0 for any other chart.
double SortKey(const Common::cListBox& grid, int row) {
  const std::string& scale = grid.Item(3, row);
  // A scale text of "1:50000" gives the key 50000, the part after the colon.
  const auto colon = scale.find(':');
  if (colon != std::string::npos) return Vb::Val(scale.substr(colon + 1));
  return Vb::Val(grid.Item(1, row)) == 4000 ? 99999999.0 : 0.0;
}

// Both bounds are needed: FillZoomToChartList sets the selection to 1 before it adds rows, so an
// empty list has selection 1 with 0 rows and must count as having none.
bool HasSelectedRow() {
  const Common::cListBox& grid = S().grid;
  return grid.Selected() >= 1 && grid.Selected() <= grid.Rows();
}

}  // namespace

// The one shared state, created on the first call and kept until the program ends.
State& S() {
  static State state;
  return state;
}

// Clears the position, the chart list and the rows but leaves the grid's columns and the form
// pointer alone, so ZoomToChart need not set the columns up again.
void Reset() {
  S().stored = PositionRecord{};
  S().chartList.assign(1, "");
  S().grid.ClearRows();
  S().grid.Selected(0);
}

FrmZoomToChart::FrmZoomToChart(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmZoomToChart"));
  setWindowTitle(QStringLiteral("Zoom To Chart"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(7080, 4860);

  m_picture = new Common::PictureBox(this);
  m_picture->setObjectName(QStringLiteral("PicZoomToChart"));
  m_picture->setGeometry(Twips(120, 120, 6840, 3120));
  m_scroll = new QScrollBar(this);
  m_scroll->setObjectName(QStringLiteral("VScroll1"));

  auto* label = new QLabel(QStringLiteral("Chart List Options"), this);
  label->setGeometry(Twips(120, 3360, 2880, 270));
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("ComboList"));
  m_combo->setGeometry(Twips(120, 3660, 2880, 330));

  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("ComCancel"));
  m_cancel->setGeometry(Twips(4440, 3660, 1200, 375));
  m_cancel->setAutoDefault(false);
  m_open = new QPushButton(QStringLiteral("Open"), this);
  m_open->setObjectName(QStringLiteral("ComOpen"));
  m_open->setGeometry(Twips(5760, 3660, 1200, 375));
  m_open->setDefault(true);

  // The grid lives on; each new form binds it to its picture and scroll bar.
  Common::cListBox& grid = S().grid;
  Common::AttachListBox(grid, m_picture, m_scroll, [this] { return m_shown; });
  m_scroll->setMinimum(1);
  m_scroll->setPageStep(3);
  m_picture->installEventFilter(this);
  // Gives the focus back to the list picture after a scroll, but not while the list is still being
  // filled before the showing.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this] {
    if (m_shown) m_picture->setFocus();
  });
  // Set before the list is filled, since the fill functions have no form parameter and reach the
  // combo through this pointer.
  S().form = this;

  // Qt emits activated only for a choice made by the user, so setting the index in
  // FillChartListOptions does not refill the list.
  connect(m_combo, qOverload<int>(&QComboBox::activated), this,
          [] { Platform::ErrorTail("ComboList_Click", [] { FillZoomToChartList(); }); });
  connect(m_open, &QPushButton::clicked, this,
          [] { Platform::ErrorTail("ComOpen_Click", [] { OpenZoomToChart(); }); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { Unload(); });
  StandardLoad();
}

// Runs Unload for a form that was never closed, then takes this form's widgets out of the shared
// grid. The grid outlives them, and would otherwise keep pointers to a destroyed picture and
// scroll bar.
FrmZoomToChart::~FrmZoomToChart() {
  Unload();
  // Cleared only if it still names this form, so a form created later keeps its entry.
  if (S().form == this) S().form = nullptr;
  S().grid.Canvas(nullptr);
  S().grid.VScrollBar(nullptr);
}

// May be called more than once: by Cancel, Escape, the window's close button, OpenZoomToChart and
// again by the destructor. Hiding is repeated without effect, while the setting is written only
// the first time.
void FrmZoomToChart::Unload() {
  m_shown = false;
  hide();
  if (m_unloaded) return;
  // Set before the write, so a write that fails is not tried again by the destructor.
  m_unloaded = true;
  Platform::ErrorTail("FrmZoomToChart_Unload", [this] {
    Registry::WriteSetting(Registry::Setting::ChartManList, Platform::Text::ToCp1252(m_combo->currentText()));
  });
}

// Escape reaches a dialog as reject(); it ends the same way as Cancel and so also keeps the filter
// choice.
void FrmZoomToChart::reject() { Unload(); }

void FrmZoomToChart::closeEvent(QCloseEvent* event) {
  // The event is refused because Unload does the hiding itself; the form object stays until its
  // owner in ZoomToChart goes out of scope.
  event->ignore();
  Unload();
}

bool FrmZoomToChart::eventFilter(QObject* watched, QEvent* event) {
  // A double click on the list does the same as Open. Returning true keeps the event from being
  // handled further.
  if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick) {
    Platform::ErrorTail("PicZoomToChart_DblClick", [] { OpenZoomToChart(); });
    return true;
  }
  return DialogForm::eventFilter(watched, event);
}

void InitZoomToChartList() {
  Common::cListBox& grid = S().grid;
  // The old columns go first, so a second call does not add the three again.
  grid.ClearColumns();
  grid.ClearRows();
  grid.AddColumn("Number", 60);  // the heading whole at the program's font
  grid.AddColumn("Title", 270);
  grid.AddColumn("Scale", 100);
  grid.RowLines(true);
  grid.ColumnLines(true);
  S().chartList.assign(1, "");
}

void CentreOnPosition(const PositionRecord& record) {
  // -1 means that no plan holds the position, which is also the result when no chart is open.
  int16_t best = -1;
  if (!Chart::IsNoChart()) {
    const OravelGeoPosition datumPair{record.chartDatum.lon, record.chartDatum.lat};
    // The loop does not stop at a hit, so the last one stands: with plans 0 to 4 and hits in 1 and
    // 3, best ends as 3.
    for (int i = Chart::GetFirstPlan(); i <= Chart::GetLastPlan(); ++i)
      if (Oravel::IsLatLongInPlan(0, i, datumPair) != 0) best = i;
  }
  if (best == -1) {
    ZoomToChart(record);
    return;
  }
  const auto plan = static_cast<size_t>(best);
  // A record with fewer pixels than the plan number gives a default point instead of an index past
  // the end.
  MainWindowServices::CentreHiResChart(plan < record.pixels.size() ? record.pixels[plan] : ChartPixelPoint{});
}

void CentreInFirstPlan(const PositionRecord& record) {
  for (int plan = Chart::GetFirstPlan(); plan <= Chart::GetLastPlan(); ++plan) {
    const auto k = static_cast<size_t>(plan);
    // Relies on the flags in the record and tests no geometry. A plan is passed over when its
    // number is negative, when either vector is too short for it, or when its flag is not set.
    if (plan < 0 || k >= record.inside.size() || k >= record.pixels.size() || !record.inside[k]) continue;
    MainWindowServices::CentreHiResChart(record.pixels[k]);
    return;
  }
  ZoomToChart(record);
}

void ZoomToChart(const PositionRecord& record) {
  // Needed only the first time, as the columns stay with the shared grid. It must come before the
  // chart selection below, because it also empties chartList.
  if (S().grid.Cols() == 0) InitZoomToChartList();
  S().stored = record;
  ChartCat::ChartSelectFromLL(S().stored.wgs84, S().chartList);
  FrmZoomToChart form;
  FillZoomToChartFilter();
  FillZoomToChartList();
  MainWindowServices::SetMouseMode(1);
  // Set only after the filling, so scroll bar changes made while the rows are built do not count
  // as scrolling by the user.
  form.SetShown(true);
  Platform::GetPrompter().ShowModal(&form, "FrmZoomToChart");
}

void FillZoomToChartFilter() {
  if (S().form) FillChartListOptions(S().form->ComboList());
}

void FillChartListOptions(QComboBox* combo) {
  combo->clear();
  // The filter code travels as the entry's data, so readers of the combo do not depend on its
  // caption.
  combo->addItem(QString::fromLatin1(Registry::InstalledChartsCaption), QVariant(int(InstalledFilter)));
  combo->addItem(QString::fromLatin1(WholeCatalogueCaption), QVariant(int(WholeCatalogueFilter)));
  // A stored caption that names neither entry chooses the installed charts.
  const int stored = combo->findText(Platform::Text::FromCp1252(Registry::ReadSetting(Registry::Setting::ChartManList)),
                                     Qt::MatchFixedString | Qt::MatchCaseSensitive);
  // findText gives -1 when nothing matches, which becomes entry 0 here.
  combo->setCurrentIndex(std::max(0, stored));
}

void FillZoomToChartList() {
  Common::cListBox& grid = S().grid;
  const std::string last = Pad8(Registry::ReadSetting(Registry::Setting::LastChartNumber));
  grid.ClearRows();
  // The default selection, replaced below when the last used chart is among the rows. Sorting
  // moves it with its row, so without such a chart the first one found stays selected, wherever it
  // ends up.
  grid.Selected(1);
  QComboBox* combo = S().form ? S().form->ComboList() : nullptr;
  // Without a form or a chosen entry there is no filter code, and the list stays empty.
  const bool filtered = combo && combo->currentIndex() >= 0;
  const auto filter = static_cast<int16_t>(filtered ? combo->currentData().toInt() : 0);
  int rows = 0;
  for (size_t k = 1; filtered && k < S().chartList.size(); ++k) {
    ChartListRecord record;
    const int16_t r = ChartLibraryServices::FindChartInSet(S().chartList[k], record, filter);
    // A result of 1 ends the whole search, -1 is a chart to list, and other results pass over just
    // this chart.
    if (r == 1) break;
    if (r != -1) continue;
    ++rows;
    grid.Item(1, rows, record.chartNumber);
    grid.Item(2, rows, record.title);
    grid.Item(3, rows, record.scaleText);
    if (Pad8(record.chartNumber) == last) grid.Selected(rows);
  }
  // The sort has to come before the scrolling and drawing, because it can move the selected row.
  SortZoomToChartList();
  grid.ScrollToSelected();
  DrawZoomToChartList();
}

// Exchanges neighbouring rows until a pass makes no change. Keys 25000, 100000, 50000 become
// 100000, 50000, 25000 in the first pass, and the second finds nothing to do. A selection on the
// 25000 row moves from 1 to 2 to 3 with it.
void SortZoomToChartList() {
  Common::cListBox& grid = S().grid;
  const int rows = grid.Rows();
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int r = 1; r < rows; ++r) {
      // Equal keys are not exchanged. This keeps such rows in the order they were found, and lets
      // the loop end.
      if (SortKey(grid, r + 1) <= SortKey(grid, r)) continue;
      for (int c = 1; c <= grid.Cols() && c <= Common::cListBox::MaxCellColumns; ++c) {
        // A copy, not a reference, since the next line overwrites this cell.
        const std::string upper = grid.Item(c, r);
        grid.Item(c, r, grid.Item(c, r + 1));
        grid.Item(c, r + 1, upper);
      }
      if (grid.Selected() == r)
        grid.Selected(r + 1);
      else if (grid.Selected() == r + 1)
        grid.Selected(r);
      exchanged = true;
    }
  }
}

void DrawZoomToChartList() {
  Common::cListBox& grid = S().grid;
  // The grid has no canvas or scroll bar between two forms, as the destructor takes them away;
  // drawing is skipped then.
  if (grid.Canvas() && grid.VScrollBar()) grid.Draw();
}

void ZoomToChartListMouse(int kind, int x, int y) {
  if (S().grid.Rows() > 0) S().grid.MouseEvent(kind, x, y);
}

void OpenZoomToChart() {
  if (!HasSelectedRow()) return;
  // Copied out of the grid before the form is unloaded and the new chart is opened.
  const std::string number = S().grid.Item(1, S().grid.Selected());
  if (S().form) S().form->Unload();
  // The chart is opened first; the position is placed and shown only when the new chart is the
  // current one.
  Chart::NewChart(number);
  PositionRecord& stored = S().stored;
  PositionServices::PlaceWGS84Position(stored);
  PositionServices::ShowHiResAtPosition(stored);
}

}  // namespace Zooming
