// Text for an outside device: every name and description that goes to a GPS
// receiver or an autopilot on the serial line is printable ASCII, whatever
// the user typed. The core holds Windows-1252 text; these functions are the
// one way it leaves for a device.
#pragma once

#include <string>
#include <string_view>

namespace DeviceText {

// Windows-1252 text as printable ASCII (0x20 to 0x7E): a letter outside
// ASCII becomes its base letter or letters (Ä -> A, ø -> o, ß -> ss,
// Æ -> AE), typographic quotes and dashes their plain forms, a line break
// (CR, LF or CR LF), tab or no-break space one blank; any other character
// is dropped.
std::string Ascii(std::string_view cp1252);
// A sentence field: `Ascii`, then without "," "*" "$" "!", which would end
// the field or start another sentence, and "\\" "^" "~", which NMEA 0183
// reserves (tag blocks, hexadecimal escapes).
std::string Field(std::string_view cp1252);

}  // namespace DeviceText
