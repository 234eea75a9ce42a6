// Waypoint upload to the GPS receiver on the GPS port, one sentence a point
// in the form of setting 45: NMEA 0183, FURUNO, MAGELLAN (each sentence
// answered by the receiver with its checksum) or LEICA.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "velkar/waypoints/point_record.h"

namespace WaypointUpload {

enum Form : int16_t { kNmea0183 = 0, kFuruno = 1, kMagellan = 2, kLeica = 3 };

// How long the MAGELLAN form waits for the receiver's checksum reply.
inline constexpr double kMagellanReplyWait = 5.0;  // seconds

// The sentence for one point ("$...*hh" and CR LF). Names and descriptions
// go out as DeviceText::Field makes them (printable ASCII, without the
// characters that end a field), then upper-cased and cut as the form asks.
std::string WaypointSentence(const PointRecord& point, int16_t routeNumber, int16_t form);
// Sends one point; false when a MAGELLAN receiver did not answer with the
// sentence's checksum, or the write failed.
bool ExportWaypointToGPS(const PointRecord& point, int16_t routeNumber);
// R3.WP12 -> R3W12, R3.WP5 -> R3W5, R3.WP123 -> R3W23; other names as they are.
void MakeGPSWaypointName(std::string& name);
// The selected waypoint of the open database, and every used slot of it.
void ExportSelectedWaypointToGPS();
void ExportWaypointDBToGPS();

// One upload, shared by the waypoint and route uploads: the hourglass and
// the first status text, the port opened once, `send` run, the port closed,
// the status emptied; the communications message when `send` gave false.
// Nothing happens while another upload runs.
void RunUpload(const std::function<bool()>& send);
// Sends one sentence; false when the write failed or a MAGELLAN receiver
// did not answer with its checksum within the wait. Other forms let the
// events run once.
bool SendSentence(const std::string& sentence, int16_t form);
void SetStatus(const std::string& text);
// The name a point goes out under in `form`, the one place that makes it:
// the waypoint sentence's name field, and the name the route sentences give
// the same point. The stored name mapped by DeviceText::Field, then in the
// FURUNO and MAGELLAN forms shortened by MakeGPSWaypointName (R3.WP10 goes
// out as R3W10, not as a second R3.WP1), MAGELLAN upper case cut to 6
// characters; the point's number ("000001") when nothing is left; LEICA
// the number of the point in its route.
std::string PointName(const PointRecord& point, int16_t routeNumber, int16_t form);

// True while an upload is under way.
bool IsUploadRunning();

// A command that does nothing while an upload runs.
template <class... A>
void HoldDuringUpload(std::function<void(A...)>& hook) {
  if (!hook) return;
  hook = [inner = hook](A... args) {
    if (!IsUploadRunning()) inner(args...);
  };
}

// The "Export Database to &GPS" command, and the database commands held
// back while an upload runs.
void Install();

}  // namespace WaypointUpload
