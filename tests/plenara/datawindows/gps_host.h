// The test host of the data windows: the values a GPS receiver would give
// and the groups of a GPS window that show them, the way a host program
// builds its windows.
#pragma once

#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plenara/datawindows/alpha_wnd.h"

namespace DataWindowHost {

struct GpsValues {
  double latitude = 0.88357;    // radians, about 50 37' N
  double longitude = -0.02618;  // about 1 30' W
  double speed = 6.4;           // knots
  double course = 1.2217;       // radians
  double time = 45296;          // 12:34:56
  double date = 9131.0 * 86400;  // seconds on the shared scale
  int32_t satellites = 9;
  float hdop = 0.9f;
  int32_t age = -1;             // no differential age
  uint8_t fix = 1;
  uint8_t alarm = 0;
  double trend = 6.4;
  std::vector<double> samples;
};

// Group 0: title, position, speed and course; group 1: time, date and
// quality with the fix lamp, an alarm lamp and a button.
inline std::vector<AlphaGroup> GpsGroups(GpsValues& v) {
  AlphaGroup position;
  position.lines = 6;
  position.charsPerLine = 26;
  position.rows = {
      {{AlphaCell::Title("GPS Position")}},
      {{AlphaCell::Label("Lat"), AlphaCell::Double(&v.latitude, UF_LATITUDE, 0, 0)}},
      {{AlphaCell::Label("Lon"), AlphaCell::Double(&v.longitude, UF_LONGITUDE, 0, 0)}},
      {{AlphaCell::Label("SOG"), AlphaCell::Double(&v.speed, UF_VALUE, 6, 1, "Kts")}},
      {{AlphaCell::Label("COG"), AlphaCell::Double(&v.course, UF_BEARING, 0, 0)}},
      {{AlphaCell::Separator()}},
  };
  AlphaGroup quality;
  quality.lines = 4;
  quality.charsPerLine = 24;
  quality.rows = {
      {{AlphaCell::Label("Time"), AlphaCell::Double(&v.time, UF_TIME, 0, 0)}},
      {{AlphaCell::Label("Date"), AlphaCell::Double(&v.date, UF_DATE, 0, 0)}},
      {{AlphaCell::Label("Sats"), AlphaCell::Number(AK_INT, &v.satellites, 3), AlphaCell::Label("HDOP"),
        AlphaCell::Number(AK_FLOAT, &v.hdop, 0, 1)}},
      {{AlphaCell::Label("Fix"), AlphaCell::Lamp(AK_LAMP, &v.fix), AlphaCell::Lamp(AK_LAMP, &v.alarm),
        AlphaCell::Button("Reset", 7)}},
  };
  return {position, quality};
}

// A speed trend over the last samples, one per two pixels.
inline std::unique_ptr<TrendGraph> SpeedGraph(GpsValues& v) {
  auto graph = std::make_unique<TrendGraph>();
  graph->m_pLatest1 = &v.trend;
  for (int i = 0; i < 120; ++i) v.samples.push_back(5.0 + (i % 24) * 0.1);
  graph->m_Series1 = v.samples;
  return graph;
}

// Lays the sample offsets out over the plot as the host does after a resize.
inline void SpreadOffsets(TrendGraph& graph) {
  for (size_t i = 0; i < graph.m_Offsets.size(); ++i) graph.m_Offsets[i] = static_cast<int>(1 + 2 * i);
}

}  // namespace DataWindowHost

#include "plenara/datawindows/alpha_ais.h"

namespace DataWindowHost {

// The AIS window's groups: they show the window's own copy of the target.
inline std::vector<AlphaGroup> AisGroups(const CAlphaAis& wnd) {
  const CAisTarget& t = wnd.Target();
  AlphaGroup group;
  group.lines = 7;
  group.charsPerLine = 28;
  const auto line = [](const char* label, const std::string* text) {
    return AlphaRow{{AlphaCell::Label(label), AlphaCell::Number(AK_TEXT_REF, text, 0, 0, {}, 0)}};
  };
  group.rows = {
      {{AlphaCell::Title("AIS Target")}},
      line("Name", &t.m_Name),
      line("MMSI", &t.m_Mmsi),
      line("Call Sign", &t.m_CallSign),
      line("Type", &t.m_ShipType),
      line("Course", &t.m_Course.Text()),
      line("Speed", &t.m_Speed.Text()),
  };
  return {group};
}

// A target as the host's AIS decoder fills it.
inline CAisTarget AisTarget(const char* mmsi, const char* name, double course, double speed) {
  CAisTarget t;
  t.m_Mmsi = mmsi;
  t.m_Name = name;
  t.m_CallSign = "MXYZ" + std::string(mmsi).substr(0, 1);
  t.m_ShipType = "Cargo";
  t.m_Course = course;
  t.m_Speed = speed;
  return t;
}

}  // namespace DataWindowHost
