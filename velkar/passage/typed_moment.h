// Dates and times as the user types and reads them in the passage and stream
// windows: the locale's short forms, with a few common forms also accepted.
#pragma once

#include <QDate>
#include <QTime>

#include <optional>
#include <string>

namespace TideStream {

// Invalid when the text is not a date (or a time).
QDate ReadTypedDate(const std::string& text);
QTime ReadTypedTime(const std::string& text);
// The date and the time read as one date-time (days since 1899-12-30);
// nullopt when either cannot be read.
std::optional<double> ReadTypedMoment(const std::string& dateText, const std::string& timeText);
// The locale's "Short Date" and "Short Time" texts (Windows-1252).
std::string ShortDateText(const QDate& date);
std::string ShortTimeText(const QTime& time);

}  // namespace TideStream
