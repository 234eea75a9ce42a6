/*
 * Turns waypoints into sentences for the GPS receiver and sends them one after another. RunUpload
 * brackets a whole transfer with the busy pointer, the status panel, the port and the
 * uploadRunning flag; inside it ExportWaypointToGPS builds a sentence with WaypointSentence and
 * hands it to SendSentence, whose false result ends the transfer. Events run between sentences, so
 * the program stays responsive but its data may change meanwhile: points are copied before
 * sending, and Install holds back the database commands while the flag is set.
 */
#include "velkar/waypoints/waypoint_upload.h"

#include <chrono>
#include <functional>
#include <thread>

#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/device_text.h"
#include "velkar/ports/nmea_input.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/vessel/nmea_output.h"
#include "velkar/waypoints/waypoint_db.h"

namespace WaypointUpload {

namespace {

// Changes ASCII letters only and keeps the length, whatever the locale.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Digits(double value, const char* pattern) { return Vb::Format(value, pattern); }

void SetPanel(const std::string& text) { MainWindowServices::SetStatusPanel(1, text); }

void Busy(bool busy) {
  if (PortsHooks::H().SetBusyPointer) PortsHooks::H().SetBusyPointer(busy);
}

void ShowCommunicationsProblem() {
  Platform::GetPrompter().MsgBox(
      "There is a communications problem with the GPS.\r\n\r\nPlease check your interface cable and port\r\n"
      "settings, before trying again",
      Platform::Mb::OKOnly | Platform::Mb::Exclamation, Globals::S().ProgramTitle);
}

// The receiver's checksum reply, waited for on the monotonic clock while
// the events and the port reader run.
std::string AwaitMagellanReply() {
  const auto start = std::chrono::steady_clock::now();
  // A reference, not a copy: the loop has to see the reply arrive in the shared input state.
  auto& reply = NmeaInput::S().MagellanCSMReply;
  for (;;) {
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A reply already there ends the wait at once; after kMagellanReplyWait seconds the empty
    // string is returned.
    if (!reply.empty() || waited >= kMagellanReplyWait) break;
    if (PortsHooks::H().ProcessEvents) PortsHooks::H().ProcessEvents();
    NmeaInput::PollGPSInput();
    // A receiver answers within a millisecond or two: looked for often at
    // first, so that a long route does not wait out a tick per sentence,
    // and seldom once it is late.
    if (reply.empty())
      std::this_thread::sleep_for(waited < 0.05 ? std::chrono::microseconds(200) : std::chrono::microseconds(5000));
  }
  return reply;
}

}  // namespace

void RunUpload(const std::function<bool()>& send) {
  Comm::State& c = Comm::S();
  // The events run during a transfer can bring in a second request, which is dropped here before
  // it touches the port or the panel.
  if (c.uploadRunning) return;
  c.uploadRunning = true;
  // Clears the flag on every way out, also when send throws; otherwise no further upload could
  // start.
  struct Done {
    ~Done() { Comm::S().uploadRunning = false; }
  } done;
  Busy(true);
  SetPanel("Initialising GPS for Waypoint transfer.");
  bool failed = false;
  // If the port does not open, send is not called and failed stays false, so the communications
  // message is not shown from here.
  if (Comm::OpenGPSConnection()) {
    failed = !send();
    Comm::CloseGPSConnection();
  }
  SetPanel("");
  Busy(false);
  // Shown after the port is closed and the pointer restored. The flag is still set while the box
  // is up, because done is destroyed at the end of the function.
  if (failed) ShowCommunicationsProblem();
}

bool SendSentence(const std::string& sentence, int16_t form) {
  // Must come before the write: a reply left from the previous sentence could otherwise be taken
  // for this one's.
  if (form == kMagellan) NmeaInput::S().MagellanCSMReply.clear();
  Comm::SendToGPS(sentence);
  // A write that did not go through fails the upload whatever the form.
  if (Comm::S().outputFailing) return false;
  if (form != kMagellan) {
    if (PortsHooks::H().ProcessEvents) PortsHooks::H().ProcessEvents();
    return true;
  }
  // The two characters after the last star are the checksum: "*5A" and CR LF give "5A". A sentence
  // without a star fails without waiting, and the empty reply of a timeout does not match.
  const std::size_t star = sentence.rfind('*');
  return star != std::string::npos && AwaitMagellanReply() == sentence.substr(star + 1, 2);
}

void SetStatus(const std::string& text) { SetPanel(text); }

std::string PointName(const PointRecord& point, int16_t routeNumber, int16_t form) {
  // Point 12 of route 3 becomes 3 * 100 + 12 - 1 = 311, sent as "0311"; with route number 0 it is
  // "0012". Each route has room for 100 points before its numbers reach the next route's.
  if (form == kLeica) return Digits(routeNumber != 0 ? routeNumber * 100.0 + point.Number - 1 : point.Number, "0000");
  // Mapped first, then shortened and cut: what is cut is what goes out.
  std::string name = DeviceText::Field(point.Name);
  if (form == kFuruno || form == kMagellan) MakeGPSWaypointName(name);
  if (form == kMagellan) name = Upper(name).substr(0, 6);
  return name.empty() ? Digits(point.Number, "000000") : name;
}

bool IsUploadRunning() { return Comm::S().uploadRunning; }

void MakeGPSWaypointName(std::string& name) {
  const std::size_t wp = name.find(".WP");
  if (name.empty() || name[0] != 'R' || wp == std::string::npos) return;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::size_t n = name.size();
  // Two characters are kept if both are digits, otherwise just the last: "R3.WP5" ends in "P5" and
  // keeps "5". The tail is taken before name is overwritten.
  const std::string tail = n >= 2 && digit(name[n - 2]) && digit(name[n - 1]) ? name.substr(n - 2) : name.substr(n - 1);
  name = name.substr(0, wp) + "W" + tail;
}

std::string WaypointSentence(const PointRecord& point, int16_t routeNumber, int16_t form) {
  // The form indexes kStarts, whose order must follow the Form enum; a setting outside it falls
  // back to NMEA 0183.
  if (form < kNmea0183 || form > kLeica) form = kNmea0183;
  static const char* const kStarts[] = {"GPWPL,", "PFEC,GPwpl,", "PMGNWPL,", "GPWPL,"};
  const int decimals = form == kNmea0183 || form == kFuruno ? 2 : 3;
  const GeoPosition& p = point.Position.wgs84;
  std::string body = kStarts[form];
  // The letter gives the hemisphere, and zero counts as north and east.
  body += NmeaOutput::FormatDegreesMinutes(p.lat, false, decimals, true) + (p.lat >= 0 ? ",N," : ",S,");
  body += NmeaOutput::FormatDegreesMinutes(p.lon, true, decimals, true) + (p.lon >= 0 ? ",E," : ",W,");
  const std::string name = DeviceText::Field(point.Name);
  const std::string description = DeviceText::Field(point.Description);
  if (form == kMagellan) body += "0,M,";
  body += PointName(point, routeNumber, form);
  switch (form) {
    case kFuruno: body += ",,@r" + description + ",A,,,,,"; break;
    case kMagellan: body += "," + Upper(description).substr(0, 20) + ","; break;
    case kLeica:
      if (!name.empty()) {
        // Padding to 10 puts the description in a fixed column: "BUOY" gets six spaces, then up to
        // 10 characters of description. Without a name the description may use all 20.
        std::string padded = Upper(name).substr(0, 10);
        padded.resize(10, ' ');
        body += " " + padded + Upper(description).substr(0, 10);
      } else if (!description.empty()) {
        body += " " + Upper(description).substr(0, 20);
      }
      break;
    default: break;
  }
  // The checksum is made from the finished body, without the "$" and the line end, so nothing may
  // be added to body after this.
  return "$" + body + Comm::NMEAChecksum(body) + "\r\n";
}

bool ExportWaypointToGPS(const PointRecord& point, int16_t routeNumber) {
  SetPanel("Exporting Waypoint " + Digits(point.Number, "000") + " (" + point.Name + ").");
  // Read once for the point, so the sentence is built and acknowledged in the same form.
  const int16_t form = Comm::S().settings.WPMode;
  return SendSentence(WaypointSentence(point, routeNumber, form), form);
}

void ExportSelectedWaypointToGPS() {
  const Waypoints::State& w = Waypoints::S();
  const int16_t selected = w.SelectedWaypoint;
  // Selections count from 1, and 0 means none; the table is indexed from 0.
  if (selected < 1 || selected > static_cast<int>(w.WaypointTable.size())) return;
  const PointRecord point = w.WaypointTable[static_cast<std::size_t>(selected - 1)];
  RunUpload([&] { return ExportWaypointToGPS(point, 0); });
}

void ExportWaypointDBToGPS() {
  RunUpload([] {
    // A copy: the events run during the MAGELLAN wait.
    const std::vector<PointRecord> table = Waypoints::S().WaypointTable;
    for (const PointRecord& point : table) {
      if (point.Number == 0) continue;
      // The first failure ends the transfer, and the points after it are not sent.
      if (!ExportWaypointToGPS(point, 0)) return false;
    }
    return true;
  });
}

void Install() {
  auto& m = MenuServices::H();
  m.ExportWaypointDBToGPS = [] { ExportWaypointDBToGPS(); };
  // HoldDuringUpload skips an empty hook, so the database commands must be in place before Install
  // runs, or they stay unguarded.
  HoldDuringUpload(m.ExportWaypointDBToGPS);
  HoldDuringUpload(m.CreateNewWaypointDB);
  HoldDuringUpload(m.OpenExistingWaypointDB);
  HoldDuringUpload(m.DeleteWaypointDB);
  HoldDuringUpload(m.ImportWaypointDB);
  HoldDuringUpload(m.CloseWaypointDB);
}

}  // namespace WaypointUpload
