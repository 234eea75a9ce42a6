// Position reports of the tracking service's mails, plain text or XML,
// picked out of the quoted-printable mail text by keywords and tags without
// decoding it.
#pragma once

#include <string>
#include <string_view>

struct PositionReport {
  std::string name;      // the vessel (asset) name; control characters removed
  std::string dateTime;  // "dd/mm/yyyy hh:mm:ss", or empty
  double latitude = 0;   // decimal degrees, north positive
  double longitude = 0;  // decimal degrees, east positive
  bool latitudeSet = false;
  bool longitudeSet = false;
  double speed = -1;    // knots, -1 when the report has none
  double heading = -1;  // degrees, -1 when the report has none
};

// Each fills `report` from the whole mail text and tells whether the report
// is accepted: a name and both co-ordinates, latitude within -90..90 and
// longitude within -180..180. Numbers out of range leave their field unset.
bool ParsePlainReport(std::string_view text, PositionReport& report);
bool ParseXmlReport(std::string_view text, PositionReport& report);
