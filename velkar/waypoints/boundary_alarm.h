// Boundary alarms: after each vessel update every shown boundary is tested
// against the vessel's position and (with the predictor option on) the end
// of its predictor line; entry boundaries alarm while the point is inside,
// exit boundaries while it is outside, until the alarm window's OK
// acknowledges the alarm shown. The test uses the polygon the chart draws:
// vertices in Mercator co-ordinates (longitude unwrapped along the outline,
// isometric latitude), where rhumb-line edges are straight.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/vessel/vessel_records.h"
#include "velkar/waypoints/boundary_db.h"

class QLabel;
class QPushButton;

namespace Boundaries {

// True when the WGS84 point lies inside the boundary's outline; a boundary
// with fewer than 3 marks has no inside.
bool IsInsideBoundary(const BoundaryRecord& b, const GeoPosition& wgs84);
// Mercator co-ordinates of a WGS84 position (arc-seconds): x the longitude,
// y the isometric latitude of the WGS84 ellipsoid in radians.
struct MercatorPoint {
  double x, y;
};
MercatorPoint ToMercator(const GeoPosition& wgs84);

void CheckBoundaries(const PositionRecord& position, const Vessel::PredictorRecord& predictor);
// Sets the acknowledgement the caption names on slot `tag`, only while that
// slot still holds the boundary the window named (its number and name).
void AcknowledgeBoundaryAlarm(const std::string& tag, const std::string& caption, int16_t number,
                              const std::string& name);

// The boundary alarm window: caption the alarm kind, tag the slot. OK and the
// close box acknowledge the alarm shown and unload it.
class FrmAlarmBoundary : public QDialog {
  Q_OBJECT

 public:
  explicit FrmAlarmBoundary(QWidget* parent = nullptr);
  QLabel* LabMsg() const { return m_message; }
  QPushButton* ComOK() const { return m_ok; }
  const std::string& Tag() const { return m_tag; }
  // Shows one alarm of boundary `slot`.
  void Raise(int16_t slot, const std::string& caption, const std::string& message);
  // The program's own unload: no acknowledgement.
  void Unload();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Acknowledge();
  QLabel* m_message;
  QPushButton* m_ok;
  std::string m_tag;
  int16_t m_number = 0;
  std::string m_name;
  bool m_unloading = false;
};

// The window while it is loaded, else null.
FrmAlarmBoundary* BoundaryAlarmWindow();
void UnloadBoundaryAlarmWindow();

}  // namespace Boundaries
