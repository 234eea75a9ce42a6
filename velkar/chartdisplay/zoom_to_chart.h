// The Zooming module: shows a position on the chart. When the open chart
// holds it the full-resolution chart is centred there; otherwise the charts
// of the catalogue covering it are offered in the "Zoom To Chart" dialog,
// from the smallest scale to the largest, and the chosen one opens centred on
// the position.
#pragma once

#include <QComboBox>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/dialog_form.h"

class QPushButton;
class QScrollBar;

namespace Common {
class PictureBox;
}

namespace Zooming {

// The filter entries of the chart list and their chart set filter codes.
inline constexpr const char* WholeCatalogueCaption = "Whole Catalogue";
inline constexpr int16_t InstalledFilter = 1;
inline constexpr int16_t WholeCatalogueFilter = 4;

class FrmZoomToChart : public Common::DialogForm {
 public:
  explicit FrmZoomToChart(QWidget* parent = nullptr);
  ~FrmZoomToChart() override;

  Common::PictureBox* PicZoomToChart() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QComboBox* ComboList() const { return m_combo; }
  QPushButton* ComOpen() const { return m_open; }
  QPushButton* ComCancel() const { return m_cancel; }
  // Hides the form and keeps the chosen filter entry's caption in setting 10.
  void Unload();
  // True from the showing until the window is closed: scroll bar changes
  // draw the list only then.
  bool Shown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
  QComboBox* m_combo;
  QPushButton* m_open;
  QPushButton* m_cancel;
  bool m_unloaded = false;
  bool m_shown = false;
};

struct State {
  PositionRecord stored;                     // the position of the last ZoomToChart
  std::vector<std::string> chartList{""};    // element 0 reserved
  Common::cListBox grid;                     // Number, Title, Scale
  FrmZoomToChart* form = nullptr;            // while the dialog exists
};
State& S();
void Reset();

// Centres the full-resolution chart on the record's pixel in the highest plan
// of the open chart that holds it; without such a plan, ZoomToChart.
void CentreOnPosition(const PositionRecord& record);
// Centres the full-resolution chart on the record's pixel in the first plan
// (from the lowest) whose inside flag the record has set; without one,
// ZoomToChart. The centring on a chosen waypoint or route.
void CentreInFirstPlan(const PositionRecord& record);
// Offers the charts covering the record's WGS84 position.
void ZoomToChart(const PositionRecord& record);
// The grid's columns; the chart list back to its reserved element.
void InitZoomToChartList();
void FillZoomToChartFilter();
// The chart list options, the installed charts then "Whole Catalogue", each
// with its chart set filter as data; the entry named by ChartManList chosen,
// the installed charts when it names neither. Shared with the chart manager.
void FillChartListOptions(QComboBox* combo);
void FillZoomToChartList();
// From the largest scale number to the smallest (chart 4000 without a ":" in
// its scale text first, "SoP" charts last); the selection follows its row.
void SortZoomToChartList();
void DrawZoomToChartList();
void ZoomToChartListMouse(int kind, int x, int y);
// Opens the selected chart centred on the stored position.
void OpenZoomToChart();

}  // namespace Zooming
