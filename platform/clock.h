// The program's clock, injectable so tests can move time by hand.
#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <memory>
#include <mutex>
#include <string>

namespace Platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local date and time now.
  virtual QDateTime LocalNow() const = 0;
  // The local time zone.
  virtual QTimeZone Zone() const = 0;
  // Milliseconds since 1970-01-01 UTC: cheap to read, for measuring ages.
  virtual qint64 EpochMs() const { return LocalNow().toMSecsSinceEpoch(); }

  // Days since 1899-12-30 00:00 local time, with the time of day as fraction.
  double Now() const;
  // Seconds since local midnight, single precision as the forms runtime keeps it.
  float Timer() const;
  // The date part of Now (whole days).
  double Date() const;
};

// Days since 1899-12-30 <-> local date and time. Dates before 1900 are
// negative; the fraction is always the time of day (so -1.25 is 1899-12-29 06:00).
// A serial outside 1 January 100 .. 31 December 9999 gives an invalid QDateTime.
double ToSerialDate(const QDateTime& local);
QDateTime FromSerialDate(double serial, const QTimeZone& zone = QTimeZone::systemTimeZone());

// The clock the program uses: the system clock unless a test replaced it.
Clock& GetClock();
void SetClock(std::shared_ptr<Clock> clock);  // nullptr restores the system clock

class SystemClock : public Clock {
 public:
  QDateTime LocalNow() const override;
  // The system's zone, asked of the system at most once a second (asking
  // reads its files) and at once when TZ changes.
  QTimeZone Zone() const override;
  qint64 EpochMs() const override;

 private:
  mutable std::mutex m_zoneMutex;
  mutable QTimeZone m_zone;
  mutable qint64 m_zoneAskedMs = 0;
  mutable std::string m_zoneTz;  // TZ when the zone was asked
  mutable bool m_zoneAsked = false;
};

// A clock that stands still until moved.
class ManualClock : public Clock {
 public:
  explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc()));
  QDateTime LocalNow() const override { return m_now; }
  QTimeZone Zone() const override { return m_now.timeZone(); }
  void Set(const QDateTime& when) { m_now = when; }
  void AdvanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
  void AdvanceSeconds(double s) { AdvanceMs(static_cast<qint64>(s * 1000.0)); }

 private:
  QDateTime m_now;
};

}  // namespace Platform
