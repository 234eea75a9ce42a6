/*
 * Turns a route into the sentences of the chosen GPS output form and sends them. An export copies
 * the selected route, lets RefusalReason look for names that would clash on the receiver, and then
 * runs the upload: a bare CR LF, the waypoints and last the route sentences that refer to them.
 * RouteSentences and RefusalReason both take the point names from NameField, so the clash test
 * compares the names as they go out. A failed step returns false and ends the upload there.
 */
#include "velkar/routes/route_upload.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/device_text.h"
#include "velkar/waypoints/waypoint_upload.h"

namespace RouteUpload {

namespace {

using WaypointUpload::kFuruno;
using WaypointUpload::kLeica;
using WaypointUpload::kMagellan;
using WaypointUpload::kNmea0183;

constexpr std::size_t kLongestSentence = 82;  // "$" to LF
constexpr int16_t kLastLeicaRoute = 327;      // 327 x 100 + 99 fits 16 bits

// A stored setting outside the known forms falls back to NMEA 0183. The public functions call this
// themselves, so they accept a raw setting.
int16_t Form(int16_t form) { return form < kNmea0183 || form > kLeica ? int16_t{kNmea0183} : form; }

// The checksum is taken over the body alone, without the "$" in front of it.
std::string Sentence(const std::string& body) { return "$" + body + Comm::NMEAChecksum(body) + "\r\n"; }

std::string Upper(std::string text) {
  // Changes a to z only and asks no locale, so accented bytes go through as they are.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The name field of point i (1-based) without its comma.
std::string NameField(const RouteRecord& route, int i, int16_t routeNumber, int16_t form) {
  const PointRecord& point = route.Points[static_cast<std::size_t>(i)];
  switch (form) {
    case kFuruno: {
      std::string n = WaypointUpload::PointName(point, routeNumber, form);
      // Pads or cuts the name to exactly six characters: "AB" goes out as a blank, "AB" and four
      // blanks. Two long names that agree in their first six characters therefore become the same
      // field.
      n.resize(6, ' ');
      return " " + n;
    }
    // The number comes from the route and the point's position, not from its name: point 3 of
    // route 12 is 12 x 100 + 3 - 1 = 1202, and the first point of route 3 is 0300.
    case kLeica: return Vb::Format(routeNumber * 100.0 + i - 1, "0000");
    default: return WaypointUpload::PointName(point, routeNumber, form);
  }
}

int Points(const RouteRecord& route) {
  // Slot 0 of the point table is unused, so the last usable index is one less than its size. A
  // PointCount of 12 over a table of 11 entries gives 10.
  return std::clamp<int>(route.PointCount, 0, static_cast<int>(route.Points.size()) - 1);
}

}  // namespace

std::vector<std::string> RouteSentences(const RouteRecord& route, int16_t routeNumber, int16_t form) {
  form = Form(form);
  const bool magellan = form == kMagellan;
  const std::string type = magellan ? "PMGNRTE" : "GPRTE";
  const std::string mode = form == kLeica || magellan ? "c" : "C";
  const std::string number = Vb::Format(routeNumber, "00");
  const int count = Points(route);
  // The names of each sentence: six, or fewer where six would pass the
  // longest sentence (counted with the widest header the count allows: a
  // sentence a point at most, and the description's).
  std::vector<std::vector<std::string>> groups;
  // The total and the sentence index must be known to have room before the number of sentences is
  // known. Both are reserved at the width of count + 1, and at three digits at least.
  const std::size_t digits = std::max<std::size_t>(3, std::to_string(count + 1).size());
  // For $GPRTE with a two-digit route number this is 25 characters, counting "*hh" and CR LF,
  // which leaves 57 for names. Six names of eight letters with their commas take 54 and fit; with
  // nine letters five take 50 and a sixth would make 60, so it starts the next sentence.
  const std::size_t frame =
      1 + type.size() + 1 + digits + 1 + digits + 1 + mode.size() + 1 + number.size() + 1 + 3 + 2;
  for (int i = 1; i <= count;) {
    std::vector<std::string> names;
    std::size_t length = frame;
    while (i <= count && names.size() < 6) {
      const std::string field = NameField(route, i, routeNumber, form);
      // The test for an empty group lets a sentence take at least one name. Without it a name too
      // long for the frame would never be taken, and the outer loop would not advance.
      if (!names.empty() && length + field.size() + 1 > kLongestSentence) break;
      length += field.size() + 1;
      names.push_back(field);
      ++i;
    }
    groups.push_back(names);
  }
  const std::string description = DeviceText::Field(route.Description);
  const int n = static_cast<int>(groups.size());
  // The MAGELLAN description sentence counts in the total that the earlier sentences announce, so
  // it has to be decided before the first header is built. Thirteen short names make groups of 6,
  // 6 and 1, a total of 3, or 4 with a description.
  const int total = magellan && !description.empty() ? n + 1 : n;
  std::vector<std::string> out;
  const std::string header = type + "," + std::to_string(total) + ",";
  for (int k = 1; k <= n; ++k) {
    std::string body = header + std::to_string(k) + "," + mode + "," + number + ",";
    for (const std::string& name : groups[static_cast<std::size_t>(k - 1)]) body += name + ",";
    // Each name was added with a comma after it. The FURUNO form keeps the last one; the other
    // forms end on the name itself.
    if (form != kFuruno) body.pop_back();
    out.push_back(Sentence(body));
  }
  if (form == kFuruno) {
    std::string label = description.empty() ? DeviceText::Field(route.Name) : description;
    const std::string start = "PFEC,GPrtc," + std::to_string(count) + ",";
    // Leaves room for "$" and for the five characters of checksum and CR LF. With 12 points the
    // start is 14 characters long, so the label keeps up to 62.
    label = label.substr(0, kLongestSentence - 1 - start.size() - 5);
    out.push_back(Sentence(start + label));
    out.push_back(Sentence("PFEC,GPxfr,CTL,E"));
  }
  if (magellan && !description.empty())
    out.push_back(Sentence(header + std::to_string(n + 1) + ",m," + number + "," + Upper(description).substr(0, 20)));
  return out;
}

std::string RefusalReason(const RouteRecord& route, int16_t routeNumber, int16_t form) {
  form = Form(form);
  if (form == kLeica && routeNumber > kLastLeicaRoute)
    return "Route " + std::to_string(routeNumber) + " cannot be sent in the LEICA form: its waypoint numbers would "
           "pass 32767.\r\nRoutes 1 to " + std::to_string(kLastLeicaRoute) + " can be sent.";
  // The LEICA form needs no clash test, because its identifiers count up with the position in the
  // route.
  if (form != kFuruno && form != kMagellan) return "";
  // Each name as sent, once per point: the first point sent under a name
  // that a later one shares, with the first later one (the pair the user
  // meets first going down the route).
  const int count = Points(route);
  std::unordered_map<std::string, int> first;
  first.reserve(static_cast<std::size_t>(count));
  int bestI = 0, bestJ = 0;
  std::string shared;
  // The map holds the first point of a name, turned negative once that name has had its first
  // repeat. With the names A, B, B, A the loop finds the pair 2 and 3, then 1 and 4, and reports 1
  // and 4 because 1 comes earlier in the route.
  for (int j = 1; j <= count; ++j) {
    std::string name = NameField(route, j, routeNumber, form);
    // The name moves into the map only when it is new, so the text is read back from the map's key
    // and not from the local string.
    const auto [at, added] = first.try_emplace(std::move(name), j);
    if (added || at->second < 0) continue;
    const int i = at->second;
    at->second = -i;  // its first repeat is taken
    if (bestI == 0 || i < bestI) {
      bestI = i;
      bestJ = j;
      shared = at->first;
    }
  }
  if (bestI == 0) return "";
  // The name as the user would read it on the GPS: without the FURUNO form's blanks.
  const std::size_t lead = shared.find_first_not_of(' ');
  const std::string shown =
      lead == std::string::npos ? "a blank name" : shared.substr(lead, shared.find_last_not_of(' ') + 1 - lead);
  const auto& p = route.Points;
  return "The route points " + p[static_cast<std::size_t>(bestI)].Name + " and " +
         p[static_cast<std::size_t>(bestJ)].Name + " would both be sent to the GPS as " + shown +
         ".\r\nPlease rename one of them before exporting the route.";
}

bool SendRouteSentences(const RouteRecord& route, int16_t routeNumber) {
  // The form is read once, so the sentences are built and sent under the same form even if the
  // setting changes on the way.
  const int16_t form = Form(Comm::S().settings.WPMode);
  const std::vector<std::string> sentences = RouteSentences(route, routeNumber, form);
  for (std::size_t k = 0; k < sentences.size(); ++k) {
    WaypointUpload::SetStatus("Exporting Route message " + Vb::Format(static_cast<double>(k + 1), "000") + ".");
    // Only the MAGELLAN form's replies and failed writes stop the route.
    if (!WaypointUpload::SendSentence(sentences[k], form)) return false;
  }
  return true;
}

namespace {

// The selected route, copied: events run between the sentences.
bool SelectedRoute(RouteRecord& route, int16_t& number) {
  const Routes::State& s = Routes::S();
  number = s.SelectedRoute;
  // The number is tested against the table before it serves as an index. A slot whose Number is
  // not above 0 holds no route and is turned down below.
  if (number < 1 || static_cast<std::size_t>(number) >= s.RouteTable.size()) return false;
  route = s.RouteTable[static_cast<std::size_t>(number)];
  return route.Number > 0;
}

bool Refused(const RouteRecord& route, int16_t number) {
  const std::string reason = RefusalReason(route, number, Comm::S().settings.WPMode);
  if (reason.empty()) return false;
  Platform::GetPrompter().MsgBox(reason, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
  return true;
}

}  // namespace

void ExportRouteToGPS() {
  RouteRecord route;
  int16_t number = 0;
  // The refusal comes before RunUpload, so a route that cannot go out sends nothing at all, not
  // even its waypoints.
  if (!SelectedRoute(route, number) || Refused(route, number)) return;
  WaypointUpload::RunUpload([&] {
    Comm::SendToGPS("\r\n");
    // A failure of this first write is noticed here, before a waypoint is sent.
    if (Comm::S().outputFailing) return false;
    for (int i = 1; i <= Points(route); ++i)
      if (!WaypointUpload::ExportWaypointToGPS(route.Points[static_cast<std::size_t>(i)], number)) return false;
    return SendRouteSentences(route, number);
  });
}

void ExportRoutePointToGPS() {
  RouteRecord route;
  int16_t number = 0;
  if (!SelectedRoute(route, number)) return;
  const int16_t point = Routes::S().SelectedRoutePoint;
  // A selection of 0, as a route without points has, ends the export quietly.
  if (point < 1 || point > Points(route)) return;
  const PointRecord copy = route.Points[static_cast<std::size_t>(point)];
  WaypointUpload::RunUpload([&] { return WaypointUpload::ExportWaypointToGPS(copy, 0); });
}

void Install() {
  // The route list window's and the route window's "Export to GPS".
  Routes::H().ExportRouteToGPS = [] { Platform::ErrorTail("ExportRouteToGPS", ExportRouteToGPS); };
  Routes::H().ExportRoutePointToGPS = [] { Platform::ErrorTail("ExportRoutePointToGPS", ExportRoutePointToGPS); };
  // Held by reference, so that HoldDuringUpload gets the hooks themselves and not copies of them.
  auto& m = MenuServices::H();
  WaypointUpload::HoldDuringUpload(m.CreateNewRouteDB);
  WaypointUpload::HoldDuringUpload(m.OpenExistingRouteDB);
  WaypointUpload::HoldDuringUpload(m.CloseRouteDB);
  WaypointUpload::HoldDuringUpload(m.DeleteRouteDB);
  WaypointUpload::HoldDuringUpload(m.ImportRouteDB);
}

}  // namespace RouteUpload
