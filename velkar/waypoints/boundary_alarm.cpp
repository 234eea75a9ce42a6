#include "velkar/waypoints/boundary_alarm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <cmath>
#include <cstddef>

#include "platform/beep.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/vessel/alarms.h"

namespace Boundaries {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcSecond = kPi / (180.0 * 3600.0);
constexpr double kWgs84E = 0.0818191908426215;  // first eccentricity
constexpr double kFullTurn = 360.0 * 3600.0;
// Each mark is a whole record, so the box walk meets a new cache line at
// every mark: it asks for the position this many marks ahead, so that the
// loads from memory overlap instead of waiting one by one.
constexpr std::size_t kAhead = 32;

QPointer<FrmAlarmBoundary>& Window() {
  static QPointer<FrmAlarmBoundary> window;
  return window;
}

FrmAlarmBoundary& LoadedWindow() {
  if (!Window()) Window() = new FrmAlarmBoundary(Common::MainWindow());
  return *Window();
}

struct Kind {
  const char* caption;
  const char* message;
  int16_t BoundaryRecord::*ack;
};
const Kind kVesselEntry{"Vessel Entry", "You have entered boundary alarm ", &BoundaryRecord::VesselEntryAck};
const Kind kVesselExit{"Vessel Exit", "You have left boundary alarm ", &BoundaryRecord::VesselExitAck};
const Kind kPredictorEntry{"Predictor Entry", "Your predictor line has entered boundary alarm ",
                           &BoundaryRecord::PredictorEntryAck};
const Kind kPredictorExit{"Predictor Exit", "Your predictor line has left boundary alarm ",
                          &BoundaryRecord::PredictorExitAck};

// One point against one boundary: the other side re-arms, the alarm side
// raises while armed.
void Test(BoundaryRecord& b, int16_t slot, bool inside, const Kind& entry, const Kind& exit) {
  if (inside) {
    b.*(exit.ack) = 0;
    if (b.AlarmType == 0 && b.*(entry.ack) == 0) LoadedWindow().Raise(slot, entry.caption, entry.message + b.Name);
  } else {
    b.*(entry.ack) = 0;
    if (b.AlarmType == 1 && b.*(exit.ack) == 0) LoadedWindow().Raise(slot, exit.caption, exit.message + b.Name);
  }
}

// Even-odd crossings of the point with the closed outline.
bool EvenOdd(const std::vector<MercatorPoint>& ring, MercatorPoint p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const MercatorPoint& a = ring[i];
    const MercatorPoint& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

MercatorPoint ToMercator(const GeoPosition& wgs84) {
  const double phi = std::clamp(wgs84.lat * kArcSecond, -kPi / 2 + 1e-9, kPi / 2 - 1e-9);
  const double s = std::sin(phi);
  return {wgs84.lon, std::atanh(s) - kWgs84E * std::atanh(kWgs84E * s)};
}

namespace {

// A boundary's outline prepared once for the points of one check: its box
// first, the ring itself only for a point inside the box.
class Outline {
 public:
  explicit Outline(const BoundaryRecord& b) : m_b(b) {
    m_n = std::min(static_cast<std::size_t>(std::max<int16_t>(b.PointCount, 0)), b.Marks.size());
    if (m_n < 3) return;
    // Longitudes along the outline, each edge the short way round as the
    // chart draws it, and the box they make with the latitudes.
    double lon = 0;
    for (std::size_t m = 0; m < m_n; ++m) {
      if (m + kAhead < m_n) __builtin_prefetch(&b.Marks[m + kAhead].Position.wgs84);
      const GeoPosition& g = b.Marks[m].Position.wgs84;
      lon = m == 0 ? g.lon : NextLongitude(lon, b.Marks[m - 1].Position.wgs84.lon, g.lon);
      m_lonMin = m == 0 ? lon : std::min(m_lonMin, lon), m_lonMax = m == 0 ? lon : std::max(m_lonMax, lon);
      m_latMin = m == 0 ? g.lat : std::min(m_latMin, g.lat), m_latMax = m == 0 ? g.lat : std::max(m_latMax, g.lat);
    }
  }
  bool Contains(const GeoPosition& wgs84) {
    if (m_n < 3) return false;
    // The point's longitude in the turn that starts at the outline's west end.
    const double lon = m_lonMin + std::fmod(std::fmod(wgs84.lon - m_lonMin, kFullTurn) + kFullTurn, kFullTurn);
    // The isometric latitude grows with the latitude: outside the box is outside.
    if (lon > m_lonMax || wgs84.lat < m_latMin || wgs84.lat > m_latMax) return false;
    if (m_ring.empty()) {
      m_ring.resize(m_n);
      for (std::size_t m = 0; m < m_n; ++m) {
        const GeoPosition& g = m_b.Marks[m].Position.wgs84;
        m_ring[m].x = m == 0 ? g.lon : NextLongitude(m_ring[m - 1].x, m_b.Marks[m - 1].Position.wgs84.lon, g.lon);
        m_ring[m].y = ToMercator(g).y;
      }
    }
    return EvenOdd(m_ring, MercatorPoint{lon, ToMercator(wgs84).y});
  }

 private:
  // The unwrapped longitude of a mark after one at `previous` (unwrapped
  // `unwrapped`): the edge between them the short way round.
  static double NextLongitude(double unwrapped, double previous, double lon) {
    const double step = lon - previous;
    return unwrapped + (std::fabs(step) <= kFullTurn / 2 ? step : std::remainder(step, kFullTurn));
  }

  const BoundaryRecord& m_b;
  std::size_t m_n = 0;
  std::vector<MercatorPoint> m_ring;
  double m_lonMin = 0, m_lonMax = 0, m_latMin = 0, m_latMax = 0;
};

}  // namespace

bool IsInsideBoundary(const BoundaryRecord& b, const GeoPosition& wgs84) { return Outline(b).Contains(wgs84); }

void CheckBoundaries(const PositionRecord& position, const Vessel::PredictorRecord& predictor) {
  Platform::ErrorTail("CheckBoundaries", [&] {
    State& s = S();
    const bool predictorAlarm = Alarms::GetPredictorAlarmStatus() != 0;
    for (int slot = 1; slot <= s.BoundaryCount && static_cast<std::size_t>(slot) <= s.BoundaryTable.size();
         ++slot) {
      BoundaryRecord& b = s.BoundaryTable[static_cast<std::size_t>(slot - 1)];
      if (b.Number < 1 || b.Displayed != -1 || slot == s.NewBoundaryIndex) continue;
      Outline outline(b);
      Test(b, slot, outline.Contains(position.wgs84), kVesselEntry, kVesselExit);
      if (predictorAlarm && predictor.Enabled != 0)
        Test(b, slot, outline.Contains(predictor.EndPosition.wgs84), kPredictorEntry, kPredictorExit);
    }
  });
}

void AcknowledgeBoundaryAlarm(const std::string& tag, const std::string& caption, int16_t number,
                              const std::string& name) {
  if (!Vb::IsNumeric(tag)) return;
  const double value = Vb::RoundEven(Vb::Val(tag));
  if (value < 1 || value > S().BoundaryCount || value > static_cast<double>(S().BoundaryTable.size())) return;
  BoundaryRecord& b = Slot(static_cast<int16_t>(value));
  // A window left up while the database changed names another boundary.
  if (b.Number != number || b.Name != name) return;
  for (const Kind* kind : {&kVesselEntry, &kVesselExit, &kPredictorEntry, &kPredictorExit})
    if (caption == kind->caption) b.*(kind->ack) = -1;
}

FrmAlarmBoundary::FrmAlarmBoundary(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_message(new QLabel(this)),
      m_ok(new QPushButton("OK", this)) {
  setObjectName("FrmAlarmBoundary");
  setWindowTitle("FrmAlarmBoundary");
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(306, 73);
  m_message->setObjectName("LabMsg");
  m_message->setGeometry(4, 8, 297, 21);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setText("You have entered boundary alarm BA001");
  m_ok->setObjectName("ComOK");
  m_ok->setGeometry(113, 40, 80, 25);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, [this] { Acknowledge(); });
  Common::CentreFormWithIcon(this);
}

void FrmAlarmBoundary::Raise(int16_t slot, const std::string& caption, const std::string& message) {
  m_tag = std::to_string(slot);
  m_number = Slot(slot).Number;
  m_name = Slot(slot).Name;
  setWindowTitle(QString::fromStdString(caption));
  m_message->setText(Platform::Text::FromCp1252(message));
  // Behind a modal dialog the window waits for the next alarm; the beep sounds.
  if (!QApplication::activeModalWidget()) {
    show();
  }
  Platform::Beep();
}

void FrmAlarmBoundary::Acknowledge() {
  Platform::ErrorTail("FrmAlarmBoundary", [this] {
    AcknowledgeBoundaryAlarm(m_tag, windowTitle().toStdString(), m_number, m_name);
  });
  Unload();
}

void FrmAlarmBoundary::Unload() {
  m_unloading = true;
  hide();
  deleteLater();
  if (Window() == this) Window() = nullptr;
}

void FrmAlarmBoundary::closeEvent(QCloseEvent* event) {
  // The close box does what OK does; the program's own unload just closes.
  if (m_unloading) {
    event->accept();
    return;
  }
  event->ignore();
  Acknowledge();
}

FrmAlarmBoundary* BoundaryAlarmWindow() { return Window().data(); }

void UnloadBoundaryAlarmWindow() {
  if (Window()) Window()->Unload();
}

}  // namespace Boundaries
