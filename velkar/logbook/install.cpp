// The logbook's place in the program: the own vessel's side of an entry, the
// Logs menu and the toolbar's "Log" button, start-up and shut-down, and the
// vessel update's entries and automatic logging, the log window and the
// Log Listing report.
#include "velkar/chartdisplay/display_services.h"
#include "velkar/logbook/frm_log.h"
#include "velkar/logbook/logs.h"
#include "velkar/logbook/track_draw.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/chart_print_job.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/vessel/autoscroll.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace Logs {

void Install() {
  Hooks& h = H();
  h.IsVesselActive = [] { return Vessel::IsVesselActive() != 0; };
  h.CentreOnVessel = [] { Vessel::CentreOnVessel(); };
  h.FillLogEntryFromVessel = [](LogEntryRecord& entry) {
    Vessel::LogEntryRecord v;
    Vessel::FillLogEntryFromVessel(v);
    entry.Time = v.Time;
    entry.Latitude = v.Latitude;
    entry.Longitude = v.Longitude;
    entry.Course = v.Course;
    entry.Speed = v.Speed;
    entry.NextWaypoint = v.Waypoint;
    entry.Range = v.Range;
    entry.Bearing = v.Bearing;
  };

  h.ReadTrackFile = [](const std::string& name) { Tracks::ReadTrackFile(name); };
  h.SaveTrackFile = [](const std::string& name) { Tracks::SaveTrackFile(name); };

  MainModules::H().InitTracks = [] { Tracks::InitTracks(); };
  MainModules::H().ReprojectTracks = [] { Tracks::ReprojectTracks(); };
  VesselHooks::H().AddTrackPoint = [](const PositionRecord& p) { Tracks::AddTrackPoint(p); };
  VesselHooks::H().StartTrackSegment = [](const PositionRecord& p) { Tracks::StartTrackSegment(p); };
  LogbookServices::H().DrawTracks = [](OravelDc* dc) { Tracks::DrawTracks(dc); };
  ChartPrintServices::H().PrintChartTracks = [] { Tracks::PrintChartTracks(); };
  MenuServices::H().NewLog = [] { NewLog(); };
  MenuServices::H().OpenOlderLog = [] { OpenOlderLog(); };
  MainWindowLinks::H().AddLogEntry = [](int16_t kind) { AddLogEntry(kind); };
  // The log window is loaded, hidden, with the logs.
  MainModules::H().InitLogs = [] {
    InitLogs();
    InitLogColumns();
  };
  h.ViewCurrentLog = [] { ViewCurrentLog(); };
  h.DrawLogEntryGrid = [] { DrawLogEntryGrid(); };
  MenuServices::H().ViewCurrentLog = [] { ViewCurrentLog(); };
  ChartPrintJob::H().PrintLogListing = [] {
    PrintLogListing();
    return int16_t{0};
  };
  MainModules::H().SaveLog = [] { SaveLog(); };
  // The identifier of kind 8 is the one the position file last gave the vessel.
  VesselUpdate::H().AddLogEntry = [](int16_t kind) {
    AddLogEntry(kind, kind == LogFilePositionUpdate ? Vessel::S().vessel.Name : std::string());
  };
  VesselUpdate::H().CheckAutoLog = [] { CheckAutoLog(); };
}

}  // namespace Logs
