// The engine's chosen time and its display zones: UTC, the computer's
// local time (from the platform clock's time zone) and the port's zone time.
#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "common/clock_functions.h"
#include "common/settings.h"
#include "platform/clock.h"
#include "tide/engine/np159.h"

namespace {

constexpr const char* kTidesSection = "Tides";
constexpr const char* kTimeZoneModeValue = "TimeZoneMode";
constexpr const char* kDaylightSavingModeValue = "DaylightSavingMode";
// These numbers live in the engine's mode members; the settings hold words instead, so both
// LoadTimeSettings and SaveTimeSettings must know a new mode.
constexpr int kZoneUtc = 0, kZoneLocal = 1, kZonePort = 2;
constexpr int kDstOff = 0, kDstOn = 1, kDstAuto = 2;

// The zone's standard or summer period in force now, else the next one it
// announces: its daylight-saving shift (seconds) and abbreviation. False
// when the zone keeps no such period from now on (no daylight saving).
bool FindPeriod(const QTimeZone& zone, const QDateTime& now, bool summer, int* shift, QString* name) {
  if (zone.isDaylightTime(now) == summer) {
    *shift = zone.daylightTimeOffset(now);
    *name = zone.abbreviation(now);
    return true;
  }
  QDateTime after = now;
  // The next transition normally leads to the other kind of period. The second step covers a
  // change that keeps the kind, such as a new standard offset.
  for (int i = 0; i < 2; ++i) {
    const QTimeZone::OffsetData next = zone.nextTransition(after);
    if (!next.atUtc.isValid()) break;
    if ((next.daylightTimeOffset != 0) == summer) {
      *shift = next.daylightTimeOffset;
      *name = next.abbreviation;
      return true;
    }
    after = next.atUtc;
  }
  return false;
}

}  // namespace

// The port stays owned by m_Ports. An index outside the list gives null, which the conversions
// below treat as a zone offset of zero.
const CTidalPort* CNP159::CurrentPort() const {
  if (m_PortIndex < 0 || m_PortIndex >= static_cast<int>(m_Ports.size())) return nullptr;
  return m_Ports[m_PortIndex].get();
}

// The zone mode is set first because SetDaylightSavingMode narrows its argument by the zone in
// force. A text that matches no known word falls back to UTC or Auto.
void CNP159::LoadTimeSettings() {
  const std::string zone = CSettings::GetString(kTidesSection, kTimeZoneModeValue, "UTC");
  SetTimeZoneMode(zone == "Local" ? kZoneLocal : zone == "Port" ? kZonePort : kZoneUtc);
  const std::string dst = CSettings::GetString(kTidesSection, kDaylightSavingModeValue, "Auto");
  SetDaylightSavingMode(dst == "Off" ? kDstOff : dst == "On" ? kDstOn : kDstAuto);
}

// Writes the modes as narrowed by the setters, so a daylight mode forced off under UTC is stored
// as "Off".
void CNP159::SaveTimeSettings() const {
  CSettings::WriteString(kTidesSection, kTimeZoneModeValue,
                         m_TimeZoneMode == kZoneLocal  ? "Local"
                         : m_TimeZoneMode == kZonePort ? "Port"
                                                       : "UTC");
  CSettings::WriteString(kTidesSection, kDaylightSavingModeValue,
                         m_DaylightSavingMode == kDstOff  ? "Off"
                         : m_DaylightSavingMode == kDstOn ? "On"
                                                          : "Auto");
}

void CNP159::SetTimeZoneMode(int mode) {
  m_TimeZoneMode = mode;
  // The daylight mode is applied again since the new zone may not allow it: Auto becomes Off under
  // the port zone. The narrowed mode replaces the old one, so going back to local time does not
  // bring Auto back.
  SetDaylightSavingMode(m_DaylightSavingMode);
  m_DisplayTime = ToDisplayTime(m_Time);
}

void CNP159::SetDaylightSavingMode(int mode) {
  if (m_TimeZoneMode == kZoneLocal)
    m_DaylightSavingMode = mode;
  else if (m_TimeZoneMode == kZonePort)
    m_DaylightSavingMode = mode == kDstAuto ? kDstOff : mode;
  else
    m_DaylightSavingMode = kDstOff;
  m_DisplayTime = ToDisplayTime(m_Time);
}

void CNP159::SetTime(double utc) {
  // UTC is the value held within the loaded year; the display time is derived from it.
  m_Time = std::clamp(utc, m_YearStart, m_YearEnd);
  m_DisplayTime = ToDisplayTime(m_Time);
}

void CNP159::SetDisplayTime(double display) {
  // Within the year the display time stays exactly as given. Outside it, SetTime moves the UTC
  // time to the nearer end and derives the display time again.
  m_DisplayTime = display;
  m_Time = FromDisplayTime(display);
  if (m_Time < m_YearStart)
    SetTime(m_YearStart);
  else if (m_Time > m_YearEnd)
    SetTime(m_YearEnd);
}

// Both offsets are UTC minus zone time, hence the subtraction. With a port offset of -3600, 43200
// UTC shows as 46800, or as 50400 with daylight saving on.
double CNP159::ToDisplayTime(double utc) const {
  if (m_TimeZoneMode == kZoneLocal) return utc - GetLocalBias();
  if (m_TimeZoneMode == kZonePort) {
    if (const CTidalPort* port = CurrentPort()) utc -= port->m_ZoneOffset;
    return m_DaylightSavingMode == kDstOn ? utc + 3600 : utc;
  }
  return utc;
}

// Undoes ToDisplayTime step by step, and must change along with it: 50400 goes back to 46800, then
// to 43200.
double CNP159::FromDisplayTime(double display) const {
  if (m_TimeZoneMode == kZoneLocal) return display + GetLocalBias();
  if (m_TimeZoneMode == kZonePort) {
    if (m_DaylightSavingMode == kDstOn) display -= 3600;
    if (const CTidalPort* port = CurrentPort()) display += port->m_ZoneOffset;
    return display;
  }
  return display;
}

double CNP159::GetLocalBias() const {
  const Platform::Clock& clock = Platform::GetClock();
  const QTimeZone zone = clock.Zone();
  const QDateTime now = clock.LocalNow();
  // Qt counts offsets as seconds east of UTC, so the sign is turned: one hour ahead gives -3600,
  // and a summer shift of 3600 makes it -7200.
  const double standard = -static_cast<double>(zone.standardTimeOffset(now));
  switch (m_DaylightSavingMode) {
    case kDstOff:
      return standard;
    case kDstOn: {
      int shift = 0;
      QString name;
      return FindPeriod(zone, now, true, &shift, &name) ? standard - shift : standard;
    }
    default:
      // The offset in force now, for the whole year; a zone without daylight
      // saving keeps its own offset.
      return -static_cast<double>(zone.offsetFromUtc(now));
  }
}

std::string CNP159::GetTimeZoneName() const {
  std::string name;
  if (m_TimeZoneMode == kZoneLocal) {
    const Platform::Clock& clock = Platform::GetClock();
    const QTimeZone zone = clock.Zone();
    const QDateTime now = clock.LocalNow();
    // Auto follows the period in force now, as GetLocalBias does, so name and offset agree.
    const bool summer = m_DaylightSavingMode == kDstAuto ? zone.isDaylightTime(now) : m_DaylightSavingMode == kDstOn;
    int shift = 0;
    QString abbreviation;
    // A zone without daylight saving shows its own (standard) name.
    if (FindPeriod(zone, now, summer, &shift, &abbreviation) || FindPeriod(zone, now, false, &shift, &abbreviation))
      name = abbreviation.toStdString();
  } else if (m_TimeZoneMode == kZonePort) {
    name = "Zone ";
    const CTidalPort* port = CurrentPort();
    // The sign shown is that of UTC minus zone time: a port one hour ahead of UTC has -3600 and
    // gets the minus. The formatter is given the size alone.
    if (!port || port->m_ZoneOffset == 0)
      name += "UT(GMT)";
    else
      name += (port->m_ZoneOffset < 0 ? "-" : "") + FormatSecondsOfDay(std::fabs(port->m_ZoneOffset), 0);
    if (m_DaylightSavingMode == kDstOn) name += " with 1hr. DST";
  } else {
    name = "UTC";
  }
  if (name == "GMT Daylight Time") name = "BST";
  return name;
}
