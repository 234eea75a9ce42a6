#include "platform/clock.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace Platform {

namespace {

constexpr qint64 kMsPerDay = 86400000;
const QDate kEpoch(1899, 12, 30);
// The runtime's dates run from 1 January 100 to 31 December 9999.
constexpr double kFirstSerial = -657434;  // 0100-01-01
constexpr double kLastSerial = 2958465;   // 9999-12-31

std::mutex g_clockMutex;
std::shared_ptr<Clock> g_clock;

Clock& SystemInstance() {
  static SystemClock clock;
  return clock;
}

}  // namespace

double ToSerialDate(const QDateTime& local) {
  const double days = static_cast<double>(kEpoch.daysTo(local.date()));
  const double time = static_cast<double>(local.time().msecsSinceStartOfDay()) / kMsPerDay;
  // Before the epoch the whole part counts days back and the fraction still
  // moves forward through the day: 1899-12-29 06:00 is -1.25.
  return days < 0 ? days - time : days + time;
}

QDateTime FromSerialDate(double serial, const QTimeZone& zone) {
  // Outside the runtime's dates: no date, rather than a date it cannot hold.
  if (!std::isfinite(serial) || serial <= kFirstSerial - 1 || serial >= kLastSerial + 1)
    return QDateTime();
  double whole = std::trunc(serial);
  qint64 ms = std::llround(std::fabs(serial - whole) * kMsPerDay);
  QDate date = kEpoch.addDays(static_cast<qint64>(whole));
  if (ms >= kMsPerDay) {
    // The time of day rounded up to midnight: the next calendar day (for
    // dates before the epoch too, since their time also runs forward).
    date = date.addDays(1);
    ms = 0;
  }
  if (date.year() > 9999) return QDateTime();  // rounded up past the last day
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), zone);
}

double Clock::Now() const { return ToSerialDate(LocalNow()); }

float Clock::Timer() const {
  return static_cast<float>(LocalNow().time().msecsSinceStartOfDay()) / 1000.0f;
}

double Clock::Date() const { return std::trunc(Now()); }

Clock& GetClock() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  return g_clock ? *g_clock : SystemInstance();
}

void SetClock(std::shared_ptr<Clock> clock) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_clock = std::move(clock);
}

QDateTime SystemClock::LocalNow() const { return QDateTime::currentDateTime(); }

QTimeZone SystemClock::Zone() const {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const char* tz = std::getenv("TZ");
  std::lock_guard<std::mutex> lock(m_zoneMutex);
  const std::string_view tzNow = tz ? tz : "";
  if (!m_zoneAsked || tzNow != m_zoneTz || now < m_zoneAskedMs || now - m_zoneAskedMs >= 1000) {
    m_zone = QTimeZone::systemTimeZone();
    m_zoneAskedMs = now;
    m_zoneTz = tzNow;
    m_zoneAsked = true;
  }
  return m_zone;
}

qint64 SystemClock::EpochMs() const { return QDateTime::currentMSecsSinceEpoch(); }

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) {}

}  // namespace Platform
