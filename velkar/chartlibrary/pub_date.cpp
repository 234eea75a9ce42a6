/*
 * Holds one date in memory as a count of whole days, backed by a one-line file in the Dat folder.
 * The start-up read fills it from that file or, when there is none, from the setting's text, and
 * the getters then answer from memory alone. Until that read or a set has run, they see 0, which
 * stands for no date.
 */
#include "velkar/chartlibrary/pub_date.h"

#include <QDate>
#include <QDebug>
#include <QLocale>

#include <cmath>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "velkar/foundation/db_text.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"

namespace PubDate {

namespace {

constexpr const char* kFileName = "PubDate.dat";
// Day 0 of the count: 1 is 1899-12-31 and 36526 is 2000-01-01.
const QDate kDayZero(1899, 12, 30);

double& Date() {
  static double date = 0;
  return date;
}

void WriteFile(double serialDay) {
  DbText::Writer w;
  w.Date(serialDay);
  w.EndLine();
  Platform::Fs::AtomicWrite(Platform::Fs::Resolve(Globals::S().ChartDatFolder, kFileName), w.Bytes());
}

}  // namespace

void Reset() { Date() = 0; }

std::optional<double> DateFromSetting(const std::string& text) {
  const QString t = Platform::Text::FromCp1252(text).trimmed();
  if (DbText::IsDecimalNumber(text)) {
    // A time of day is cut off: "36526.5" gives 36526.
    const double days = std::floor(t.toDouble());
    if (!kDayZero.addDays(static_cast<qint64>(days)).isValid() || std::fabs(days) > 3e6) return std::nullopt;
    return days;
  }
  QString iso = t;
  if (iso.size() >= 2 && iso.startsWith('#') && iso.endsWith('#')) iso = iso.mid(1, iso.size() - 2).trimmed();
  QDate d = QDate::fromString(iso, Qt::ISODate);
  if (!d.isValid()) d = QLocale().toDate(t, QLocale::ShortFormat);
  if (!d.isValid()) return std::nullopt;
  return static_cast<double>(kDayZero.daysTo(d));
}

void ReadPubDate() {
  Platform::ErrorTail("ReadPubDate", [] {
    const auto file = Platform::Fs::Find(Globals::S().ChartDatFolder, kFileName);
    if (file) {
      DbText::Reader r(Platform::Fs::ReadAll(*file));
      Date() = r.Date();
      // A file that is there wins, so the setting is not looked at.
      return;
    }
    const std::string setting = Registry::ReadSetting(Registry::Setting::PublicationDate);
    const auto date = DateFromSetting(setting);
    if (!date)
      qWarning().noquote() << "ReadPubDate: setting 60 holds no date:"
                           << Platform::Text::FromCp1252(setting) << "- no publication date";
    // A setting without a date is stored as 0 too, so the next start finds the file and doesn't
    // parse the setting again.
    Date() = date.value_or(0);
    WriteFile(Date());
  });
}

double GetPubDate() { return Date(); }

std::string GetPubDateText() {
  if (Date() == 0) return "Not available";
  return Platform::Text::ToCp1252(
      QLocale().toString(kDayZero.addDays(static_cast<qint64>(Date())), QLocale::ShortFormat));
}

void SetPubDate(double serialDay) {
  // The file goes first: if writing raises an error, the date in memory keeps its old value.
  WriteFile(std::floor(serialDay));
  Date() = std::floor(serialDay);
}

}  // namespace PubDate
