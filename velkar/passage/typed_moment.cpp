/*
 * Turns typed Windows-1252 texts into dates and times and writes them back in the locale's short
 * form. Reading tries the locale's forms first and fixed forms after that, and the first valid
 * result wins. ReadTypedMoment joins both results into one serial number.
 */
#include "velkar/passage/typed_moment.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include "platform/clock.h"
#include "platform/text.h"

namespace TideStream {

QDate ReadTypedDate(const std::string& text) {
  const QLocale locale;
  const QString t = Platform::Text::FromCp1252(text).trimmed();
  QDate date = locale.toDate(t, QLocale::ShortFormat);
  // A short form with a two-digit year ("dd.MM.yy") reads as 19yy; the
  // window writes that form for this century's dates, so the year is taken
  // within fifty years of now.
  const QString shortForm = locale.dateFormat(QLocale::ShortFormat);
  // "yyyy" also contains "yy", hence the second test. If now is 2025, "24" read as 1924 is below
  // 1975 and becomes 2024, while 1980 stays. Dates read by the later forms are not moved.
  if (date.isValid() && shortForm.contains(QLatin1String("yy")) && !shortForm.contains(QLatin1String("yyy"))) {
    const int now = QDate::currentDate().year();
    while (date.year() < now - 50) date = date.addYears(100);
  }
  if (!date.isValid()) date = locale.toDate(t, QLocale::LongFormat);
  if (!date.isValid()) date = QDate::fromString(t, Qt::ISODate);
  return date;
}

QTime ReadTypedTime(const std::string& text) {
  const QLocale locale;
  const QString t = Platform::Text::FromCp1252(text).trimmed();
  QTime time = locale.toTime(t, QLocale::ShortFormat);
  if (!time.isValid()) time = locale.toTime(t, QLocale::LongFormat);
  // A single "H" also takes hours without a leading zero, such as "9:05".
  if (!time.isValid()) time = QTime::fromString(t, "H:mm:ss");
  if (!time.isValid()) time = QTime::fromString(t, "H:mm");
  return time;
}

std::optional<double> ReadTypedMoment(const std::string& dateText, const std::string& timeText) {
  const QDate date = ReadTypedDate(dateText);
  const QTime time = ReadTypedTime(timeText);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  // UTC has no clock changes, so every typed hour exists on every date and is kept as typed.
  return Platform::ToSerialDate(QDateTime(date, time, QTimeZone::utc()));
}

std::string ShortDateText(const QDate& date) {
  return Platform::Text::ToCp1252(QLocale().toString(date, QLocale::ShortFormat));
}

std::string ShortTimeText(const QTime& time) {
  return Platform::Text::ToCp1252(QLocale().toString(time, QLocale::ShortFormat));
}

}  // namespace TideStream
