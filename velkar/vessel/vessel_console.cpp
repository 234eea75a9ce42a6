/*
 * Turns the vessel and target state into the texts of the console panels and of a log entry, and
 * connects the label hooks to the Qt widgets. ShowVesselConsole writes the vessel panel from
 * ComposeVesselPanel. ShowActiveWaypointConsole works out bearing and range, then cross-track
 * error, then velocity made good, then time to go, each step leaving its numbers in the shared
 * target and steering records for the next. Other code reads those numbers from there, so the log
 * entry depends on an earlier refresh.
 */
#include "velkar/vessel/vessel_console.h"

#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTime>

#include <cmath>

#include "platform/clock.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/console.h"
#include "velkar/navcalc/geometry.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navcalc/tides.h"
#include "velkar/ports/heading.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_bearings.h"
#include "velkar/vessel/vessel_services.h"

namespace Vessel {

namespace {

ConsoleHooks g_hooks;

constexpr double kRadiansPerDegree = 0.017453292519944444;
const std::string kNA = "N/A";

template <class F, class... A>
void Call(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

void SetLabVessel(int index, const std::string& text) { Call(VesselHooks::H().SetLabVessel, index, text); }
void SetLabWP(int index, const std::string& text) { Call(VesselHooks::H().SetLabWP, index, text); }

std::string BearingText(double bearing) {
  return FormatVesselBearing(static_cast<float>(bearing)) + VesselBearingUnit(1);
}
std::string SpeedText(double knots, const char* format) {
  return Units::FormatInUnits(Units::KindSpeed, static_cast<float>(knots), format);
}
std::string DistanceText(double nm) {
  return Units::FormatInUnits(Units::KindDistance, static_cast<float>(nm), ChartDisplay::GetRangeFormat());
}
std::string SpeedUnit() { return Units::UnitsLabel(Units::KindSpeed); }
std::string DistanceUnit() { return Units::UnitsLabel(Units::KindDistance); }
// The cross-track label, kept beside the steering values for the alarm's message.
void ShowCrossTrackText(const std::string& text) {
  S().steering.CrossTrackText = text;
  SetLabWP(9, text);
}
std::string Suffix(VbBool greatCircle) { return greatCircle != 0 ? " GC" : " RL"; }

// Settings 142: positions shown in WGS84 as held (1) or in the datum of the
// chart plan that holds them (0).
int16_t DatumMode() { return Registry::ReadSetting(Registry::Setting::ForceWGS84Datum) == "True" ? 1 : 0; }

void PositionTexts(const PositionRecord& where, int16_t datumMode, int16_t hasShift, std::string& lat,
                   std::string& lon) {
  GenFuncs::FormatLatLong(lat, lon, where, datumMode, hasShift);
}

std::string ShortTime(const QTime& time) {
  return Platform::Text::ToCp1252(QLocale().toString(time, QLocale::ShortFormat));
}
std::string ShortDate(const QDate& date) {
  return Platform::Text::ToCp1252(QLocale().toString(date, QLocale::ShortFormat));
}

// The fix time (a fraction of a day) and date (days since 1899-12-30).
std::string FixTimeText(double fixTime) {
  // 0 stands for no fix, the value SetVesselMode leaves when the vessel goes off line.
  if (fixTime == 0) return kNA;
  // Only the fraction counts: 0.5 is 43200000 ms, 12:00. A fraction just below 1 can round up to
  // 86400000, which is outside QTime's day, so the modulo brings it back to midnight.
  const double ms = std::round((fixTime - std::floor(fixTime)) * 86400000.0);
  return ShortTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms) % 86400000));
}
std::string FixDateText(double fixDate) {
  if (fixDate == 0) return kNA;
  // Day 36526, for example, is 2000-01-01. floor drops the time of day when the number carries
  // one.
  return ShortDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(fixDate))));
}

Geometry::SpaceVector UnitVector(double lonSeconds, double latSeconds) {
  // Positions are held in seconds of arc, 3600 to a degree. The vector's x axis points to
  // longitude 0 on the equator, y to 90 degrees east and z to the north pole.
  const double lon = lonSeconds / 3600.0 * kRadiansPerDegree;
  const double lat = latSeconds / 3600.0 * kRadiansPerDegree;
  return {std::cos(lon) * std::cos(lat), std::sin(lon) * std::cos(lat), std::sin(lat)};
}

void SetSide(char side) {
  // The stored side and the label are changed together so that they agree. A character other than
  // R or L shows the on-track sign.
  S().steering.SteerSide = side;
  SetLabWP(10, side == 'R' ? "R>>" : side == 'L' ? "L<<" : ">><<");
}

}  // namespace

ConsoleHooks& CH() { return g_hooks; }
void ResetConsoleHooks() { g_hooks = ConsoleHooks(); }

std::string BearingLabelText(double bearing, VbBool greatCircle) { return BearingText(bearing) + Suffix(greatCircle); }

std::string RangeLabelText(double range, VbBool greatCircle) {
  return DistanceText(range) + "  " + DistanceUnit() + Suffix(greatCircle);
}

VesselPanelTexts ComposeVesselPanel() {
  const OwnVesselRecord& v = S().vessel;
  // Texts are only put together here and no label is touched, which lets FillLogEntryFromVessel
  // use the same wording without changing the display.
  VesselPanelTexts t;
  PositionTexts(v.Position, DatumMode(), kTrue, t.label[0], t.label[1]);
  if (v.Mode == kGps) {
    const bool tide = Tides::GetUseTideData();
    // With a GPS fix the ground track is measured, but the water track needs a stream. Without
    // tide data, course and speed through the water read N/A.
    t.label[2] = tide ? BearingText(v.Course) : kNA;
    t.label[3] = tide ? SpeedText(v.Speed, "0.0") + "  " + SpeedUnit() : kNA;
    t.label[4] = BearingText(v.CourseOverGround);
    t.label[5] = SpeedText(v.SpeedOverGround, "0.0") + "  " + SpeedUnit();
    Heading::HeadingRecord heading;
    Heading::GetHeadingData(heading);
    // A heading that has aged out (or never came) is not shown as 000.
    t.label[6] = heading.TrueHeadingValid ? BearingText(heading.TrueHeading) : kNA;
  } else {
    t.label[2] = BearingText(v.Course);
    t.label[3] = SpeedText(v.Speed, "0.0") + "  " + SpeedUnit();
    // The added DR marks a ground track that is reckoned and not measured.
    t.label[4] = BearingText(v.CourseOverGround) + " DR";
    t.label[5] = SpeedText(v.SpeedOverGround, "0.0") + " " + SpeedUnit() + " DR";
    t.label[6] = kNA;
  }
  return t;
}

void ShowVesselConsole() {
  if (IsVesselActive() == 0) return;
  const OwnVesselRecord& v = S().vessel;
  const VesselPanelTexts t = ComposeVesselPanel();
  SetLabVessel(0, t.label[0]);
  SetLabVessel(1, t.label[1]);
  if (v.Mode == kGps) {
    for (int i : {2, 3, 4, 5}) SetLabVessel(i, t.label[i]);
    // The panels for fix time and date are written only in GPS mode. The other modes leave them as
    // they are.
    MainWindowServices::SetStatusPanel(2, FixTimeText(v.FixTime));
    MainWindowServices::SetStatusPanel(3, FixDateText(v.FixDate));
    SetLabVessel(6, t.label[6]);
  } else {
    for (int i : {2, 3, 4, 5, 6}) SetLabVessel(i, t.label[i]);
  }
  Call(VesselHooks::H().RepaintFrame, 1);
}

void ShowActiveWaypointConsole() {
  State& s = S();
  ActiveWaypointRecord& target = s.target;
  if (target.Kind == kNoTarget) return;
  switch (target.Kind) {
    case kWaypoint:
      Call(g_hooks.ToggleActiveWaypointFlash);
      break;
    case kRoutePoint:
      Call(g_hooks.ToggleActiveRoutePointFlash);
      break;
    case kManOverboard:
      Call(g_hooks.FlashManOverboard);
      MainWindowServices::SetStatusPanel(1, "MAN OVERBOARD");
      break;
    default:
      break;
  }
  std::string lat, lon;
  PositionTexts(target.Position, DatumMode(), target.HasShiftData, lat, lon);
  SetLabWP(1, lat);
  SetLabWP(2, lon);

  const GeoPosition vessel = s.vessel.Position.wgs84;
  const GeoPosition to = target.Position.wgs84;
  const GeoPosition legStart{target.LegStartLongitude, target.LegStartLatitude};
  // The comparison is exact: only identical coordinates count as on target. Between coincident
  // points there is no direction to work out, so that case is kept away from CourseDistance.
  const bool onTarget = vessel.lat == to.lat && vessel.lon == to.lon;
  const bool greatCircle = ChartDisplay::UseGreatCircle(1);
  // The choice is stored with the target at each refresh, so the RL or GC suffix, also in the log,
  // matches the method that gave the numbers.
  target.GreatCircle = ToVb(greatCircle);
  double distance = 0.0;
  if (onTarget) {
    // Bearing and range 0; the leg course of the last refresh stays.
    target.Bearing = 0;
    target.Range = 0;
  } else {
    RLGC::CourseDistance(greatCircle, legStart, to, target.LegCourse, distance);
    RLGC::CourseDistance(greatCircle, vessel, to, target.Bearing, target.Range);
  }
  SteeringValues& steer = s.steering;
  // Set only after bearing and range are filled in. The log and the course-to-steer command use
  // the two numbers only when this is true.
  steer.Valid = true;
  SetLabWP(3, BearingLabelText(target.Bearing, target.GreatCircle));
  SetLabWP(4, RangeLabelText(target.Range, target.GreatCircle));
  if (greatCircle)
    ShowGreatCircleXTE(legStart.lon, legStart.lat, to.lon, to.lat, vessel.lon, vessel.lat);
  else
    ShowRhumbLineXTE(static_cast<float>(target.Bearing), static_cast<float>(target.Range));
  // The order matters: time to go divides the range by the velocity made good that this call
  // stores.
  ShowWaypointVMG();
  ShowWaypointTTG();
}

void ShowRhumbLineXTE(float bearing, float range) {
  const ActiveWaypointRecord& target = S().target;
  // A leg whose start is its target (the man-overboard mark) has no track
  // line: no cross-track error.
  if (target.LegStartLongitude == target.Position.wgs84.lon && target.LegStartLatitude == target.Position.wgs84.lat) {
    S().steering.CrossTrackError = 0;
    SetSide(' ');
    ShowCrossTrackText(DistanceText(0) + " " + DistanceUnit());
    return;
  }
  const float t = static_cast<float>(target.LegCourse);
  const float b = bearing;
  // The sign of t - b and whether the gap passes 180 decide the side and the short angle. Leg
  // course 350 and bearing 10 give m = 340 with t > b, so c = 20 and the vessel must steer right.
  // With the two values swapped, c is again 20, to the left.
  const float l = t - b;
  const float m = std::fabs(l);
  float c = 0;
  char side = 0;  // 0: not written by the table
  if (m < 180 && t < b) {
    c = m;
    side = 'R';
  } else if (m > 180 && t > b) {
    c = 360 - m;
    side = 'R';
  } else if (m < 180 && t > b) {
    c = m;
    side = 'L';
  } else if (m > 180 && t < b) {
    c = t + 360 - b;
    side = 'L';
  }
  if (t == b) side = ' ';
  // The range is the hypotenuse of a right triangle, so an angle of 30 degrees at 2 miles gives 1
  // mile off track. At a gap of exactly 180 no case above applies and c stays 0, which gives no
  // error.
  const float x = static_cast<float>(std::sin(c * kRadiansPerDegree) * range);
  // Less than 0.005 miles counts as on track and is stored as 0. The great-circle version uses the
  // same limit for the side but keeps the small distance.
  if (x < 0.005F) {
    side = ' ';
    S().steering.CrossTrackError = 0;
    ShowCrossTrackText(DistanceText(0) + " " + DistanceUnit());
  } else {
    S().steering.CrossTrackError = x;
    ShowCrossTrackText(DistanceText(x) + " " + DistanceUnit());
  }
  if (side != 0) SetSide(side);
}

void ShowGreatCircleXTE(double startLon, double startLat, double targetLon, double targetLat, double vesselLon,
                        double vesselLat) {
  Geometry::Plane plane;
  // The empty vector is the centre of the sphere. A plane through it and both ends of the leg cuts
  // the surface along the great circle.
  Geometry::PlaneThroughPoints(UnitVector(startLon, startLat), UnitVector(targetLon, targetLat), {}, plane);
  const double a = Geometry::AngleToPlane(UnitVector(vesselLon, vesselLat), plane);
  // One degree of arc is 60 nautical miles, so 0.05 degrees is 3 miles. The sign is kept in u for
  // the side, while x is the distance without it.
  const double u = a * 60.0;
  const double x = std::fabs(u);
  S().steering.CrossTrackError = x;
  ShowCrossTrackText(DistanceText(x) + " " + DistanceUnit());
  SetSide(x >= 0.005 ? (u >= 0 ? 'L' : 'R') : ' ');
}

void ShowWaypointVMG() {
  State& s = S();
  const int16_t mode = s.vessel.Mode;
  // These are the modes that IsVesselActive accepts. In the others the label and the stored
  // velocity stay as they were.
  if (mode != kDeadReckoning && mode != kGps && mode != kGpsNoFix && mode != kFileDR) return;
  // The difference need not be wrapped because cosine repeats every 360 degrees. Bearing 10 and
  // course 350 give -340, whose cosine is that of 20, so 6 knots make good about 5.64. Moving away
  // from the target gives a negative value.
  const double d = Vb::RoundEven(s.target.Bearing - static_cast<float>(s.vessel.CourseOverGround));
  const double vmg = std::fabs(s.vessel.SpeedOverGround) * std::cos(d * kRadiansPerDegree);
  SetLabWP(5, SpeedText(vmg, "##0.00") + " " + SpeedUnit());
  // The number as shown (to 0.01 of the display unit), back in knots.
  float shown = static_cast<float>(Vb::Val(
      Vb::Format(Units::InDisplayUnits(Units::KindSpeed, static_cast<float>(vmg)), "0.00")));
  s.steering.VmgShown = true;
  s.steering.VelocityMadeGood = Units::ToNauticalUnits(Units::KindSpeed, shown);
}

void ShowWaypointTTG() {
  SteeringValues& steer = S().steering;
  const double v = steer.VmgShown ? steer.VelocityMadeGood : 0.0;
  // Negated so that NaN is caught together with 0 and negative speeds, for which the target is
  // never reached.
  if (!(v > 0)) {
    steer.TimeToGoKnown = false;
    for (int i : {8, 7, 6}) SetLabWP(i, kNA);
    return;
  }
  const float t = static_cast<float>(S().target.Range / v * 60.0);
  steer.TimeToGoKnown = true;
  steer.TimeToGoMinutes = t;
  // Whole minutes first, so that 59.7 minutes reads 1 hour, never "60m".
  const double minutes = std::round(static_cast<double>(t));
  // Splits the whole minutes: 150 miles at 6 knots is 1500 minutes, so d = 1, h = 1 and m = 0,
  // shown as "1d 01h 00m".
  const double d = std::floor(minutes / 1440.0);
  const double h = std::floor((minutes - d * 1440.0) / 60.0);
  const double m = minutes - d * 1440.0 - h * 60.0;
  SetLabWP(6, Vb::Format(d, "0") + "d " + Vb::Format(h, "00") + "h " + Vb::Format(m, "00") + "m");
  // The arrival time uses the unrounded minutes, so it can differ by up to half a minute from the
  // time to go on the label.
  const QDateTime eta = Platform::GetClock().LocalNow().addMSecs(static_cast<qint64>(std::llround(t * 60000.0)));
  SetLabWP(7, ShortTime(eta.time()));
  SetLabWP(8, "(" + ShortDate(eta.date()) + ")");
}

void FillLogEntryFromVessel(LogEntryRecord& entry) {
  const State& s = S();
  entry.Time = Platform::GetClock().LocalNow().time().toString("hh:mm:ss").toStdString();
  // Datum mode 1 is fixed here, so the log holds WGS84 positions whatever datum the console is set
  // to show.
  PositionTexts(s.vessel.Position, 1, kTrue, entry.Latitude, entry.Longitude);
  const VesselPanelTexts t = ComposeVesselPanel();
  // Labels 4 and 5 hold the ground track, 2 and 3 the water track. In FILE DR mode the logged
  // texts therefore carry the DR mark, and in plain dead reckoning the water track is logged.
  const bool overGround = s.vessel.Mode == kGps || s.vessel.Mode == kFileDR;
  entry.Course = t.label[overGround ? 4 : 2];
  entry.Speed = t.label[overGround ? 5 : 3];
  if (s.target.Kind == kNoTarget) {
    entry.Waypoint = "None";
    entry.Range = entry.Bearing = kNA;
    return;
  }
  entry.Waypoint = s.target.Name;
  // A target that the console has not yet refreshed has no worked-out range or bearing, so both
  // read N/A.
  const bool shown = s.steering.Valid;
  entry.Range = shown ? RangeLabelText(s.target.Range, s.target.GreatCircle) : kNA;
  entry.Bearing = shown ? BearingLabelText(s.target.Bearing, s.target.GreatCircle) : kNA;
}

namespace {

// The sixteen-colour palette of the console's status texts.
QColor PaletteColour(int index) {
  static const QRgb colours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                   0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  // The mask keeps the index inside the table: 17 reads entry 1.
  return QColor(colours[index & 15]);
}

void SetText(QLabel* label, const std::string& text) {
  if (label) label->setText(Platform::Text::FromCp1252(text));
}

}  // namespace

void InstallConsoleLabels() {
  // The hooks look their widget up at each call and keep no pointer, so they can be installed
  // before the labels exist. A widget that is not found is passed over.
  auto& h = VesselHooks::H();
  h.SetGenLabel = [](int index, const std::string& text, int colour) {
    QLabel* label = Console::GenLabel(index);
    if (!label) return;
    label->setText(Platform::Text::FromCp1252(text));
    // A colour outside 0 to 15 changes the text only. SetVesselMode passes -1 in this way when it
    // blanks label 50.
    if (colour >= 0 && colour < 16) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, PaletteColour(colour));
      label->setPalette(palette);
    }
  };
  // The first argument of ValueLabel picks the panel: 1 vessel, 2 cursor, 3 waypoint, 4 tide.
  h.SetLabVessel = [](int index, const std::string& text) { SetText(Console::ValueLabel(1, index), text); };
  h.SetLabCursor = [](int index, const std::string& text) { SetText(Console::ValueLabel(2, index), text); };
  h.SetLabWP = [](int index, const std::string& text) { SetText(Console::ValueLabel(3, index), text); };
  h.SetLabTide = [](int index, const std::string& text) { SetText(Console::ValueLabel(4, index), text); };
  h.SetFrameCaption = [](int frame, const std::string& caption) {
    if (QGroupBox* box = Console::FrameConsole(frame)) box->setTitle(Platform::Text::FromCp1252(caption));
  };
  h.RepaintFrame = [](int frame) {
    if (QGroupBox* box = Console::FrameConsole(frame)) box->update();
  };
  h.ShowVesselConsole = [] { ShowVesselConsole(); };
  h.ShowWaypointConsole = [] { ShowActiveWaypointConsole(); };
  h.GetLabWP = [](int index) {
    // Reads the text back through the same code page it was written with, so the degree sign
    // returns as the single byte \xB0. A missing label gives an empty text.
    const QLabel* label = Console::ValueLabel(3, index);
    return label ? Platform::Text::ToCp1252(label->text()) : std::string();
  };
  MainLayoutServices::H().SetCursorLabel = [](int index, const std::string& text) {
    SetText(Console::ValueLabel(2, index), text);
  };
  // The pointer's latitude is drawn at once, not at the next paint.
  MainLayoutServices::H().RefreshCursorLabel = [] {
    if (QLabel* label = Console::ValueLabel(2, 0)) label->repaint();
  };
}

}  // namespace Vessel
