/*
 * Holds the one copy of the route state and the hooks, and the slot, leg and query functions that
 * work on them. A new route takes its number from NewRouteSlot and its storage from UseRouteSlot,
 * and ReleaseRouteSlot gives the slot back. Slots are not renumbered, so indices kept elsewhere
 * still point to the same routes after a deletion. Course, distance and variation come from a hook
 * when one is set and from the program's own calculation otherwise.
 */
#include "velkar/routes/route_table.h"
#include "velkar/routes/route_draw.h"
#include "velkar/routes/route_window.h"

#include "platform/errors.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navcalc/rlgc.h"

// Routes refer to a colour by its place here, so reordering the entries recolours them. Adding 8
// to an index from 1 to 7 gives the brighter form: 4 is Red and 12 is Light Red.
const std::array<RouteColour, 16> kRouteColours = {{
    {"Black", 0, 0, 0},
    {"Blue", 0, 0, 128},
    {"Green", 0, 128, 0},
    {"Cyan", 0, 128, 128},
    {"Red", 128, 0, 0},
    {"Magenta", 128, 0, 128},
    {"Yellow", 128, 128, 0},
    {"White", 192, 192, 192},
    {"Gray", 128, 128, 128},
    {"Light Blue", 0, 0, 255},
    {"Light Green", 0, 255, 0},
    {"Light Cyan", 0, 255, 255},
    {"Light Red", 255, 0, 0},
    {"Light Magenta", 255, 0, 255},
    {"Light Yellow", 255, 255, 0},
    {"Bright White", 255, 255, 255},
}};

uint32_t RouteColourValue(int16_t index) {
  if (index < 0 || index > 15) return 0;
  const RouteColour& c = kRouteColours[static_cast<size_t>(index)];
  // Red goes into the lowest byte: entry 12 (255, 0, 0) gives 0x000000FF and entry 1 (0, 0, 128)
  // gives 0x00800000.
  return static_cast<uint32_t>(c.Red) | static_cast<uint32_t>(c.Green) << 8 | static_cast<uint32_t>(c.Blue) << 16;
}

namespace Routes {

namespace {

Hooks& HooksStore() {
  static Hooks h;
  return h;
}

const RouteRecord kEmptyRoute;

// Lets the queries below read a PointCount of 0 and empty vectors when no route is selected,
// active or being entered, without a null test in each.
const RouteRecord& RouteOrEmpty(int16_t slot) {
  const RouteRecord* r = Route(slot);
  return r ? *r : kEmptyRoute;
}

}  // namespace

State& S() {
  static State s;
  return s;
}

// Assigns into the existing objects, so references from S() and H() stay valid, but pointers to
// routes do not. The hooks must be installed again afterwards.
void Reset() {
  S() = State();
  HooksStore() = Hooks();
  ForgetKeptRoutes();
  ResetWindows();
}

Hooks& H() { return HooksStore(); }

// A free slot inside the range is returned too, so callers that need a real route test Number. The
// pointer is lost when the table is resized.
RouteRecord* Route(int16_t slot) {
  State& s = S();
  if (slot < 1 || slot > s.RouteCount || static_cast<size_t>(slot) >= s.RouteTable.size()) return nullptr;
  return &s.RouteTable[static_cast<size_t>(slot)];
}

// With 3 slots and slot 2 free the result is 2; with none free it is 4. The same number comes back
// until the caller fills the slot and sets its Number.
int16_t NewRouteSlot() {
  const State& s = S();
  for (int i = 1; i <= s.RouteCount; ++i)
    if (Route(i) && Route(i)->Number == 0) return i;
  if (s.RouteCount == INT16_MAX) Platform::Raise(6, "Overflow");
  return static_cast<int16_t>(s.RouteCount + 1);
}

RouteRecord& UseRouteSlot(int16_t n) {
  State& s = S();
  if (s.RouteCount < n) {
    // One more than n, as element 0 is kept: slot 4 needs a size of 5. A reused slot is not
    // resized or cleared here.
    s.RouteTable.resize(static_cast<size_t>(n) + 1);
    s.RouteCount = n;
  }
  return s.RouteTable[static_cast<size_t>(n)];
}

void ReleaseRouteSlot(int16_t n) {
  State& s = S();
  if (!Route(n)) return;
  // Only one slot is dropped, even if the one before it is free. Of 3 slots, releasing 2 and then
  // 3 leaves a RouteCount of 2 with slot 2 free, so RouteCount counts slots and not routes.
  if (n == s.RouteCount) {
    s.RouteTable.resize(static_cast<size_t>(n));
    s.RouteCount = static_cast<int16_t>(n - 1);
  } else {
    s.RouteTable[static_cast<size_t>(n)] = RouteRecord{};
  }
}

bool IsRouteDBOpen() { return !S().RouteDBName.empty(); }

std::string GetRouteDBName() { return S().RouteDBName; }

bool IsSelectedRouteActive() { return S().SelectedRoute == S().ActiveRoute; }

// The route indices are not compared: callers combine this with
// IsSelectedRouteActive.
bool IsSelectedRoutePointActive() { return S().SelectedRoutePoint == S().ActiveRoutePoint; }

bool IsLastRoutePointSelected() { return S().SelectedRoutePoint == RouteOrEmpty(S().SelectedRoute).PointCount; }

bool IsSelectedLegGreatCircle() {
  const RouteRecord& r = RouteOrEmpty(S().SelectedRoute);
  const int16_t leg = S().SelectedLeg;
  if (leg < 1 || static_cast<size_t>(leg) >= r.Legs.size()) return false;
  return r.Legs[static_cast<size_t>(leg)].LegType != 0;
}

// At point 3 of 5 this is true and at point 5 false. With no active route it compares 0 with 0 and
// is false.
bool HasNextRoutePoint() { return S().ActiveRoutePoint < RouteOrEmpty(S().ActiveRoute).PointCount; }

PositionRecord GetLastNewRoutePoint() {
  const RouteRecord& r = RouteOrEmpty(S().RouteBeingEntered);
  if (r.PointCount < 1 || static_cast<size_t>(r.PointCount) >= r.Points.size()) return PositionRecord();
  return r.Points[static_cast<size_t>(r.PointCount)].Position;
}

void ToggleActiveRoutePointFlash() {
  S().FlashState = static_cast<int16_t>(~S().FlashState);
}

void ProjectRoutePoints() {
  if (Chart::IsNoChart()) return;
  State& s = S();
  for (int slot = 1; slot <= s.RouteCount; ++slot) {
    RouteRecord* r = Route(slot);
    // Free slots are passed over; hidden routes are still placed, so they can be shown later
    // without another pass.
    if (!r || r->Number <= 0) continue;
    for (size_t i = 1; i < r->Points.size() && i <= static_cast<size_t>(r->PointCount); ++i)
      ChartDisplay::PlaceWGS84Position(r->Points[i].Position);
  }
}

void ClearRouteTable() {
  State& s = S();
  s.RouteDBName.clear();
  s.RouteDBFile.clear();
  s.RouteCount = 0;
  // One blank record is kept because element 0 must exist. The folder and index paths are left as
  // they are, since they do not belong to the database being closed.
  s.RouteTable.assign(1, RouteRecord());
  s.SelectedRoute = s.SelectedLeg = s.SelectedRoutePoint = 0;
  s.ActiveRoute = s.ActiveRoutePoint = s.FlashState = s.RouteBeingEntered = 0;
  s.ReadWithErrors = false;
  if (H().ClearPassageTrials) H().ClearPassageTrials();
}

void CourseDistance(int16_t legType, const PositionRecord& from, const PositionRecord& to, double& course,
                    double& distance) {
  const bool greatCircle = legType != 0;
  if (H().CourseDistance)
    H().CourseDistance(greatCircle, from.wgs84, to.wgs84, course, distance);
  else
    RLGC::CourseDistance(greatCircle, from.wgs84, to.wgs84, course, distance);
}

void ComputeLeg(RouteRecord& route, int16_t leg) {
  const size_t i = static_cast<size_t>(leg);
  // A leg needs its end point as well: 4 points make a vector of 5, so leg 3 passes and leg 4 is
  // refused. A refused leg keeps its old values.
  if (leg < 1 || i + 1 >= route.Points.size() || i >= route.Legs.size()) return;
  PassageLegRecord& l = route.Legs[i];
  CourseDistance(l.LegType, route.Points[i].Position, route.Points[i + 1].Position, l.Course, l.Distance);
}

float VariationAt(const GeoPosition& position) {
  // Stays 0 if the lookup writes nothing, because its result is not tested.
  float variation = 0.0F;
  if (H().GetMagVar)
    H().GetMagVar(position, variation);
  else
    MagVar::GetMagVar(position, variation);
  return variation;
}

// MagVar is a stored value that does not follow the position, so this has to be called again after
// a point moves.
void SetMagVar(PointRecord& point) { point.MagVar = VariationAt(point.Position.wgs84); }

}  // namespace Routes
