// The chart information window and the commands of the chart popup menu at
// the clicked point: magnetic variation, tidal stream, the charts available
// there and the installed chart of the next larger or smaller scale.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <string>

#include "velkar/foundation/geo_position.h"
#include "velkar/foundation/ui/dialog_form.h"

namespace ChartInfo {

class FrmChartInfo : public Common::DialogForm {
 public:
  explicit FrmChartInfo(QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return m_tabs; }
  // A label by its name ("LabTitle", "LabWGSShiftNS", ...); nullptr for none.
  QLabel* Label(const std::string& name) const;
  QListWidget* ListChartNM() const { return m_chartNM; }
  QListWidget* ListGeneralNM() const { return m_generalNM; }

 private:
  QTabWidget* m_tabs;
  QListWidget* m_chartNM;
  QListWidget* m_generalNM;
};

struct State {
  GeoPosition popupPoint;           // WGS84 position where the chart popup opened
  FrmChartInfo* form = nullptr;     // while the information window is filled and shown
};
State& S();
void Reset();

// The chart popup keeps the point it was opened at; the point commands act on it.
void SetChartPopupPoint(const GeoPosition& wgs84);

// Fills and shows the chart information window for the open chart's current plan.
void ShowChartInfo();
void ShowMagVarAtPoint();
void ShowTidalStreamAtPoint();
void ZoomToChartAtPoint();
// The installed chart at the popup point of the next smaller / larger scale.
void ChartScaleOut();
void ChartScaleIn();

}  // namespace ChartInfo
