#include "platform/clock.h"

#include <cmath>
#include <mutex>

namespace Platform {

namespace {

constexpr qint64 kMsPerDay = 86400000;
const QDate kEpoch(1899, 12, 30);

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
  // Beyond any calendar date (the runtime's dates run from year 100 to 9999):
  // no date, rather than an out-of-range conversion.
  if (!std::isfinite(serial) || std::fabs(serial) > 1e8) return QDateTime();
  double whole = std::trunc(serial);
  qint64 ms = std::llround(std::fabs(serial - whole) * kMsPerDay);
  QDate date = kEpoch.addDays(static_cast<qint64>(whole));
  if (ms >= kMsPerDay) {
    // The time of day rounded up to midnight: the next calendar day (for
    // dates before the epoch too, since their time also runs forward).
    date = date.addDays(1);
    ms = 0;
  }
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

QTimeZone SystemClock::Zone() const { return QTimeZone::systemTimeZone(); }

qint64 SystemClock::EpochMs() const { return QDateTime::currentMSecsSinceEpoch(); }

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) {}

}  // namespace Platform
