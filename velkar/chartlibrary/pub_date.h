// The publication date: the issue date of the update CD whose information
// was installed last, kept in the Dat folder's "PubDate.dat".
#pragma once

#include <optional>
#include <string>

namespace PubDate {

// Start-up: reads PubDate.dat; without it takes setting 60 as a date and
// writes the file. An unreadable file is reported and left as it was.
void ReadPubDate();
// Days since 1899-12-30; 0 when no update information is installed.
double GetPubDate();
// "Not available" for the empty date, else the locale's short date.
std::string GetPubDateText();
// The date of newly installed update information: kept and written to
// PubDate.dat (atomically).
void SetPubDate(double serialDay);

// A text of setting 60 as a date: "0" and other numbers as day counts, an ISO
// date, #yyyy-mm-dd#, or the locale's short date; nullopt for anything else.
std::optional<double> DateFromSetting(const std::string& text);

void Reset();

}  // namespace PubDate
