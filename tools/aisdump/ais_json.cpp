/*
 * Turns the bits of one AIS message into one JSON object on a line, with the keys and texts that
 * gpsdecode prints. JsonWriter::Line writes the common head, then lets the decoder try the body: a
 * decoded report goes to WriteReport, and another body to WriteOther, which reads its fields by
 * bit position. Binary messages of types 6 and 8 pass on to WriteApplication, whose payloads are
 * tables of fields walked by WriteFields. All of them append to one string through Json, so the
 * order of calls is the order of the keys. Between calls only the names of type 24 part A are
 * kept.
 */
#include "tools/aisdump/ais_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "outside/communications/ais/ais_report.h"

namespace AisDump {

namespace {

// Builds one object by appending to a string that the caller owns and must keep alive. The opening
// brace comes with the first key, so at least one key must be written before End. The writers
// return the object itself so that calls can be chained.
class Json {
 public:
  explicit Json(std::string& out) : m_out(out) {}
  // The first key gives {"class": and each later one ,"device": with the comma in front, so no
  // trailing comma has to be taken back at the end. The key is copied without escaping and is not
  // checked for repeats: callers pass plain names, each once in an object.
  void Key(const char* key) {
    m_out += m_first ? "{\"" : ",\"";
    m_first = false;
    m_out += key;
    m_out += "\":";
  }
  Json& U(const char* key, uint64_t v) {
    Key(key);
    m_out += std::to_string(v);
    return *this;
  }
  Json& I(const char* key, int64_t v) {
    Key(key);
    m_out += std::to_string(v);
    return *this;
  }
  Json& B(const char* key, bool v) {
    Key(key);
    m_out += v ? "true" : "false";
    return *this;
  }
  // Prints with a fixed number of decimals, so 12 with one decimal is 12.0. The number goes out
  // bare; QF is the quoted form.
  Json& F(const char* key, double v, int decimals) {
    Key(key);
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    m_out += text;
    return *this;
  }
  Json& S(const char* key, std::string_view v) {
    Key(key);
    m_out += '"';
    for (char c : v) {
      if (c == '"' || c == '\\') {
        m_out += '\\';
        m_out += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(c));
        m_out += esc;
      } else {
        m_out += c;
      }
    }
    m_out += '"';
    return *this;
  }
  // A quoted number, as gpsd prints the corners of an area.
  Json& QF(const char* key, double v, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return S(key, text);
  }
  // `json` as it stands (an array or object).
  Json& Raw(const char* key, std::string_view json) {
    // Nothing is escaped or checked here, so `json` must already be a complete JSON value. S would
    // turn it into a quoted string instead.
    Key(key);
    m_out += json;
    return *this;
  }
  void End() { m_out += "}"; }

 private:
  std::string& m_out;
  bool m_first = true;
};

// Bits from `start` to `start + count` as "count:hex"; the last byte is
// whole, holding whatever bits follow (as gpsd prints it).
std::string DataField(const Ais::Payload& p, int start, int count) {
  // A negative count is printed as "0:" with no digits after it.
  if (count < 0) count = 0;
  std::string out = std::to_string(count) + ":";
  static const char kHex[] = "0123456789abcdef";
  for (int at = 0; at < count; at += 8) {
    // For a count of 12 the loop runs at 0 and 8: "12:" is followed by four digits, the last of
    // them made of bits beyond the count. A reader has to use the number before the colon to know
    // where the data ends.
    const unsigned byte = p.U(start + at, 8);
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

// The rate of turn in degrees a minute: the raw value over 4.733, squared,
// with the raw value's sign kept (negative: turning to port), as gpsd's
// description of the field says. gpsdecode 3.22 prints it without its sign.
void Turn(Json& j, int turn) {
  // The special codes are taken out first, since the formula would give them an ordinary rate. The
  // field therefore holds either a number or a string.
  if (turn == Ais::kTurnNotAvailable) {
    j.S("turn", "nan");
  } else if (turn == -127) {
    j.S("turn", "fastleft");
  } else if (turn == 127) {
    j.S("turn", "fastright");
  } else {
    // Squaring loses the sign, so the next line puts it back. A raw 20 gives 4.2257 squared, about
    // 17.86, printed as 18; a raw -20 gives -18.
    const long rate = std::lround((turn / 4.733) * (turn / 4.733));
    j.I("turn", turn < 0 ? -rate : rate);
  }
}

// A speed field of `bits` whose top two codes mean "not available" and
// "this or faster", as gpsdecode prints them: "nan" and "fast".
void Speed(Json& j, int raw, double divisor, int decimals) {
  // The codes are compared with the raw value, before the division. With a divisor of 10 a raw 123
  // is printed as 12.3, and with a divisor of 1 and no decimals as 123.
  if (raw == 1023) {
    j.S("speed", "nan");
  } else if (raw == 1022) {
    j.S("speed", "fast");
  } else {
    j.F("speed", raw / divisor, decimals);
  }
}

// gpsdecode's legends where they differ from the decoder's own texts, which
// follow the current edition of the AIS standard (see README.md).
const char* GpsdNavStatusText(int status) {
  return status >= 11 && status <= 14 ? "Reserved" : Ais::NavStatusText(status);
}

const char* GpsdShipTypeText(int shiptype) {
  switch (shiptype) {
    case 29: return "Wing in ground (WIG) - Reserved for future use";
    case 38: case 39: return "Reserved";
    case 59: return "Ship according to RR Resolution No. 18";
    case 99: return "Other Type - no additional information";
    // Only codes of 100 and above are refused here; the rest get the decoder's own text. Type 23
    // passes an eight-bit field, so values up to 255 do reach this line.
    default: return shiptype >= 100 ? "INVALID SHIP TYPE" : Ais::ShipTypeText(shiptype);
  }
}

// The number of decimals is the caller's choice because the reports differ in resolution: type 27
// asks for one, the others for six.
void Position(Json& j, const Ais::Report& r, int decimals) {
  j.F("lon", Ais::LongitudeDegrees(r), decimals).F("lat", Ais::LatitudeDegrees(r), decimals);
}

void Dimensions(Json& j, const Ais::Report& r) {
  j.I("to_bow", r.toBow).I("to_stern", r.toStern).I("to_port", r.toPort).I("to_starboard", r.toStarboard);
}

void Epfd(Json& j, int epfd) { j.I("epfd", epfd).S("epfd_text", Ais::EpfdText(epfd)); }

void ShipType(Json& j, int shiptype) {
  j.I("shiptype", shiptype).S("shiptype_text", GpsdShipTypeText(shiptype));
}

// The report types.
void WriteReport(Json& j, const Ais::Report& r, const char* partAName) {
  // Each case writes its keys in the order they are to appear, after the head that Line has
  // written. `partAName` is read for type 24 only. A type without a case adds nothing, and the
  // object then holds just the head.
  switch (r.type) {
    case 1: case 2: case 3:
      j.I("status", r.status).S("status_text", GpsdNavStatusText(r.status));
      Turn(j, r.turn);
      Speed(j, r.speed, 10, 1);
      j.B("accuracy", r.accuracy);
      Position(j, r, 6);
      // The raw course is in tenths of a degree: 1234 is printed as 123.4. Course, heading and
      // second go out as received, with no word in place of the values that mean "not available".
      j.F("course", r.course / 10.0, 1).I("heading", r.heading).I("second", r.second)
          .I("maneuver", r.maneuver).B("raim", r.raim).U("radio", r.radio);
      break;
    case 4: case 11: {
      char stamp[64];
      // The date and time are printed as received, without a check that they form a real date: a
      // year of 0 comes out as 0000.
      std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02dZ", r.year, r.month, r.day,
                    r.hour, r.minute, r.utcSecond);
      j.S("timestamp", stamp).B("accuracy", r.accuracy);
      Position(j, r, 6);
      Epfd(j, r.epfd);
      j.B("raim", r.raim).U("radio", r.radio);
      break;
    }
    case 5: {
      char eta[32];
      // The message carries no year for the arrival, so the text starts with the month:
      // "05-14T08:30Z".
      std::snprintf(eta, sizeof eta, "%02d-%02dT%02d:%02dZ", r.etaMonth, r.etaDay, r.etaHour, r.etaMinute);
      j.U("imo", r.imo).I("ais_version", r.aisVersion).S("callsign", r.callsign).S("shipname", r.shipname);
      ShipType(j, r.shiptype);
      Dimensions(j, r);
      Epfd(j, r.epfd);
      j.S("eta", eta).F("draught", r.draught / 10.0, 1).S("destination", r.destination).I("dte", r.dte);
      break;
    }
    case 9:
      // The two top codes are not heights and must be caught before the number is printed. As with
      // the speed, a reader may find a string or a number under this key.
      if (r.altitude == 4095) {
        j.S("alt", "nan");
      } else if (r.altitude == 4094) {
        j.S("alt", "high");
      } else {
        j.I("alt", r.altitude);
      }
      // Type 9 sends whole knots, hence the divisor of 1; types 1 to 3 send tenths.
      Speed(j, r.speed, 1, 0);
      j.B("accuracy", r.accuracy);
      Position(j, r, 6);
      j.F("course", r.course / 10.0, 1).I("second", r.second).I("regional", r.regional)
          .I("dte", r.dte).B("raim", r.raim).U("radio", r.radio);
      break;
    case 18:
      // The speed is divided directly here and in type 19, not passed through Speed, so a raw 1023
      // is printed as 102.3 and not as "nan".
      j.I("reserved", r.reserved).F("speed", r.speed / 10.0, 1).B("accuracy", r.accuracy);
      Position(j, r, 6);
      j.F("course", r.course / 10.0, 1).I("heading", r.heading).I("second", r.second)
          .I("regional", r.regional).B("cs", r.cs).B("display", r.display).B("dsc", r.dsc)
          .B("band", r.band).B("msg22", r.msg22).B("raim", r.raim).U("radio", r.radio);
      break;
    case 19:
      j.I("reserved", r.reserved).F("speed", r.speed / 10.0, 1).B("accuracy", r.accuracy);
      Position(j, r, 6);
      j.F("course", r.course / 10.0, 1).I("heading", r.heading).I("second", r.second)
          .I("regional", r.regional).S("shipname", r.shipname);
      ShipType(j, r.shiptype);
      Dimensions(j, r);
      Epfd(j, r.epfd);
      j.B("raim", r.raim).I("dte", r.dte).B("assigned", r.assigned);
      break;
    case 21:
      j.I("aid_type", r.aidType).S("aid_type_text", Ais::AidTypeText(r.aidType)).S("name", r.aidName);
      Position(j, r, 6);
      j.B("accuracy", r.accuracy);
      Dimensions(j, r);
      Epfd(j, r.epfd);
      j.I("second", r.second).I("regional", r.regional).B("off_position", r.offPosition)
          .B("raim", r.raim).B("virtual_aid", r.virtualAid);
      break;
    case 24:
      // The name is not in this part of the message: Line kept it from the part A of the same
      // MMSI. Everything else in this case comes from part B.
      j.S("shipname", partAName);
      ShipType(j, r.shiptype);
      j.S("vendorid", r.vendorid).I("model", r.model).U("serial", r.serial).S("callsign", r.callsign);
      // Part B holds either the dimensions or the MMSI of the mother ship, so just one of the two
      // is printed.
      if (r.hasDimensions) {
        Dimensions(j, r);
      } else {
        j.U("mothership_mmsi", r.mothershipMmsi);
      }
      break;
    case 27:
      // Unlike types 1 to 3, the text stands under "status" itself and the number is not printed.
      j.S("status", GpsdNavStatusText(r.status)).B("accuracy", r.accuracy);
      Position(j, r, 1);
      // In type 27 speed and course are whole knots and degrees, so they are not divided by ten as
      // in the other position reports.
      j.I("speed", r.speed).I("course", r.course).B("raim", r.raim).B("gnss", r.gnss);
      break;
    default:
      break;
  }
}

const char* StationTypeText(int t) {
  static const char* const kTexts[] = {"All types of mobiles",
                                       "Reserved for future use",
                                       "All types of Class B mobile stations",
                                       "SAR airborne mobile station",
                                       "Aid to Navigation station",
                                       "Class B shipborne mobile station (IEC62287 only)",
                                       "Regional use and inland waterways",
                                       "Regional use and inland waterways",
                                       "Regional use and inland waterways",
                                       "Regional use and inland waterways"};
  // The field is four bits wide, so 10 to 15 can arrive and take the text after the colon. The
  // test for negative numbers is needed because `t` is signed.
  return t >= 0 && t < 10 ? kTexts[t] : "Reserved for future use";
}

// --- Application payloads of binary messages (types 6 and 8) -------------
//
// Each known payload is a table of fields in the order they are printed.
// Positions are absolute bit offsets in the message (for a repeated group:
// offsets within the group). Bits past the end of a short body read as 0.

enum class Kind : uint8_t {
  Uint,       // unsigned integer
  Int,        // two's complement integer
  Bool,       // one bit
  Scaled,     // unsigned raw / divisor + offset, printed with `decimals`
  SScaled,    // signed raw / divisor + offset
  Text,       // six-bit text of bits / 6 characters (0: to the end)
  DayTime,    // day 5, hour 5, minute 6 bits: "DDTHH:MMZ"
  MonthTime,  // month 4, day 5, hour 5, minute 6 bits: "MM-DDTHH:MMZ"
  Coded,      // the number, then its meaning as "<key>_text"
  Named,      // the meaning in place of the number
  InlandShip  // inland ship and combination type, with its meaning
};

// A list of texts indexed by the raw value. `count` must be the length of the array: NameOf relies
// on it to stay inside.
struct Names {
  const char* const* texts;
  int count;
};

// One printed field of a payload. The tables fill these members by position, so a new member
// belongs at the end, with a default, or every row shifts its values.
struct Field {
  const char* key;
  int16_t at;
  uint8_t bits;  // 1 to 32, or a text's length
  Kind kind;
  // The printed value is raw / divisor + offset; the defaults leave the raw value as it is.
  double divisor = 1;
  double offset = 0;
  uint8_t decimals = 0;
  // Must be set for Coded and Named rows, because WriteFields follows the pointer without a test.
  // The other kinds leave it null.
  const Names* names = nullptr;
};

constexpr double kMinutes = 60000;  // 1/1000 minutes in a degree

const char* const kTrendTexts[] = {"steady", "increasing", "decreasing", "N/A"};
const char* const kPrecipTexts[] = {"reserved", "rain", "thunderstorm", "freezing rain",
                                    "mixed/ice", "snow", "reserved", "N/A"};
const char* const kIceTexts[] = {"no", "yes", "reserved", "N/A"};
const char* const kHazardTexts[] = {"0 blue cones/lights", "1 blue cone/light", "2 blue cones/lights",
                                    "3 blue cones/lights", "4 B-Flag", "Unknown"};
const char* const kLoadedTexts[] = {"N/A (default)", "Unloaded", "Loaded", "INVALID LOAD STATUS"};
const char* const kRaconTexts[] = {"No RACON installed", "RACON not monitored", "RACON operational",
                                   "RACON ERROR"};
const char* const kLightTexts[] = {"No light or no monitoring", "Light ON", "Light OFF", "Light ERROR"};

// The counts follow the arrays above by hand. Most lists cover every value of their field, such as
// four texts for two bits; kHazard has six texts for a three-bit field, and WriteApplication turns
// away a message whose hazard is 6 or 7.
constexpr Names kTrend{kTrendTexts, 4}, kPrecip{kPrecipTexts, 8}, kIce{kIceTexts, 4},
    kHazard{kHazardTexts, 6}, kLoaded{kLoadedTexts, 4}, kRacon{kRaconTexts, 4}, kLight{kLightTexts, 4};

// Inland ship and combination types (ERI codes), with the plain ship type
// codes that gpsdecode also names.
struct InlandType {
  int code;
  const char* text;
};
const InlandType kInlandTypes[] = {
    {31, "Tug freighter, coupled"},
    {79, "Motor freighter"},
    {80, "Motor tanker, liquid cargo, type N"},
    {89, "Motor tanker"},
    {90, "Tankbarge, liquid cargo, type N"},
    {99, "Vessel, type unknown"},
    {8000, "Vessel, type unknown"},
    {8010, "Motor freighter"},
    {8020, "Motor tanker"},
    {8021, "Motor tanker, liquid cargo, type N"},
    {8022, "Motor tanker, liquid cargo, type C"},
    {8023, "Motor tanker, dry cargo as if liquid (e.g. cement)"},
    {8030, "Container vessel"},
    {8040, "Gas tanker"},
    {8050, "Motor freighter, tug"},
    {8060, "Motor tanker, tug"},
    {8070, "Motor freighter with one or more ships alongside"},
    {8080, "Motor freighter with tanker"},
    {8090, "Motor freighter pushing one or more freighters"},
    {8100, "Motor freighter pushing at least one tank-ship"},
    {8110, "Tug, freighter"},
    {8120, "Tug, tanker"},
    {8130, "Tug freighter, coupled"},
    {8140, "Tug, freighter/tanker, coupled"},
    {8150, "Freightbarge"},
    {8160, "Tankbarge"},
    {8161, "Tankbarge, liquid cargo, type N"},
    {8162, "Tankbarge, liquid cargo, type C"},
    {8163, "Tankbarge, dry cargo as if liquid (e.g. cement)"},
    {8170, "Freightbarge with containers"},
    {8180, "Tankbarge, gas"},
    {8210, "Pushtow, one cargo barge"},
    {8220, "Pushtow, two cargo barges"},
    {8230, "Pushtow, three cargo barges"},
    {8240, "Pushtow, four cargo barges"},
    {8250, "Pushtow, five cargo barges"},
    {8260, "Pushtow, six cargo barges"},
    {8270, "Pushtow, seven cargo barges"},
    {8280, "Pushtow, eigth cargo barges"},
    {8290, "Pushtow, nine or more barges"},
    {8310, "Pushtow, one tank/gas barge"},
    {8320, "Pushtow, two barges at least one tanker or gas barge"},
    {8330, "Pushtow, three barges at least one tanker or gas barge"},
    {8340, "Pushtow, four barges at least one tanker or gas barge"},
    {8350, "Pushtow, five barges at least one tanker or gas barge"},
    {8360, "Pushtow, six barges at least one tanker or gas barge"},
    {8370, "Pushtow, seven barges at least one tanker or gas barg"},
};

const char* InlandTypeText(int code) {
  // The codes are all different, so the order of the list does not affect the answer. The field
  // has 14 bits, far more values than the list has entries, so the text below is an ordinary
  // outcome.
  for (const InlandType& t : kInlandTypes)
    if (t.code == code) return t.text;
  return "Illegal ship type value.";
}

// Type 8, 1/11: meteorological and hydrographic data (IMO236).
const Field kMetHydro11[] = {
    {"lat", 56, 24, Kind::SScaled, kMinutes, 0, 4},
    {"lon", 80, 25, Kind::SScaled, kMinutes, 0, 4},
    {"timestamp", 105, 16, Kind::DayTime},
    {"wspeed", 121, 7, Kind::Uint},
    {"wgust", 128, 7, Kind::Uint},
    {"wdir", 135, 9, Kind::Uint},
    {"wgustdir", 144, 9, Kind::Uint},
    {"humidity", 164, 7, Kind::Uint},
    {"airtemp", 153, 11, Kind::Scaled, 10, -60, 1},
    {"dewpoint", 171, 10, Kind::Scaled, 10, -20, 1},
    {"pressure", 181, 9, Kind::Scaled, 1, 800, 0},
    {"pressuretend", 190, 2, Kind::Named, 1, 0, 0, &kTrend},
    {"visibility", 192, 8, Kind::Scaled, 10, 0, 1},
    {"waterlevel", 200, 9, Kind::Scaled, 10, -10, 1},
    {"leveltrend", 209, 2, Kind::Named, 1, 0, 0, &kTrend},
    {"cspeed", 211, 8, Kind::Scaled, 10, 0, 1},
    {"cdir", 219, 9, Kind::Uint},
    {"cspeed2", 228, 8, Kind::Scaled, 10, 0, 1},
    {"cdir2", 236, 9, Kind::Uint},
    {"cdepth2", 245, 5, Kind::Uint},
    {"cspeed3", 250, 8, Kind::Scaled, 10, 0, 1},
    {"cdir3", 258, 9, Kind::Uint},
    {"cdepth3", 267, 5, Kind::Uint},
    {"waveheight", 272, 8, Kind::Scaled, 10, 0, 1},
    {"waveperiod", 280, 6, Kind::Uint},
    {"wavedir", 286, 9, Kind::Uint},
    {"swellheight", 295, 8, Kind::Scaled, 10, 0, 1},
    {"swellperiod", 303, 6, Kind::Uint},
    {"swelldir", 309, 9, Kind::Uint},
    {"seastate", 318, 4, Kind::Uint},
    {"watertemp", 322, 10, Kind::Scaled, 10, -10, 1},
    {"preciptype", 332, 3, Kind::Coded, 1, 0, 0, &kPrecip},
    {"salinity", 335, 9, Kind::Scaled, 10, 0, 1},
    {"ice", 344, 2, Kind::Coded, 1, 0, 0, &kIce},
};

// Type 8, 1/31: meteorological and hydrographic data (SN.1/Circ.289).
const Field kMetHydro31[] = {
    {"lat", 81, 24, Kind::SScaled, kMinutes, 0, 4},
    {"lon", 56, 25, Kind::SScaled, kMinutes, 0, 4},
    {"accuracy", 105, 1, Kind::Bool},
    {"timestamp", 106, 16, Kind::DayTime},
    {"wspeed", 122, 7, Kind::Uint},
    {"wgust", 129, 7, Kind::Uint},
    {"wdir", 136, 9, Kind::Uint},
    {"wgustdir", 145, 9, Kind::Uint},
    {"humidity", 165, 7, Kind::Uint},
    {"airtemp", 154, 11, Kind::SScaled, 10, 0, 1},
    {"dewpoint", 172, 10, Kind::SScaled, 10, 0, 1},
    {"pressure", 182, 9, Kind::Scaled, 1, 799, 0},
    {"pressuretend", 191, 2, Kind::Named, 1, 0, 0, &kTrend},
    {"visgreater", 193, 1, Kind::Bool},
    {"visibility", 194, 7, Kind::Scaled, 10, 0, 1},
    // Levels under 10 m below the datum come out negative here; gpsdecode
    // 3.22 wraps them round to about 42949663 m.
    {"waterlevel", 201, 12, Kind::Scaled, 100, -10, 1},
    {"leveltrend", 213, 2, Kind::Named, 1, 0, 0, &kTrend},
    {"cspeed", 215, 8, Kind::Scaled, 10, 0, 1},
    {"cdir", 223, 9, Kind::Uint},
    {"cspeed2", 232, 8, Kind::Scaled, 10, 0, 1},
    {"cdir2", 240, 9, Kind::Uint},
    {"cdepth2", 249, 5, Kind::Uint},
    {"cspeed3", 254, 8, Kind::Scaled, 10, 0, 1},
    {"cdir3", 262, 9, Kind::Uint},
    {"cdepth3", 271, 5, Kind::Uint},
    {"waveheight", 276, 8, Kind::Scaled, 10, 0, 1},
    {"waveperiod", 284, 6, Kind::Uint},
    {"wavedir", 290, 9, Kind::Uint},
    {"swellheight", 299, 8, Kind::Scaled, 10, 0, 1},
    {"swellperiod", 307, 6, Kind::Uint},
    {"swelldir", 313, 9, Kind::Uint},
    {"seastate", 322, 4, Kind::Uint},
    {"watertemp", 326, 10, Kind::SScaled, 10, 0, 1},
    {"preciptype", 336, 3, Kind::Named, 1, 0, 0, &kPrecip},
    {"salinity", 339, 9, Kind::Scaled, 10, 0, 1},
    {"ice", 348, 2, Kind::Named, 1, 0, 0, &kIce},
};

// Type 8, 200/10: inland ship static and voyage related data.
const Field kInlandStatic[] = {
    {"vin", 56, 48, Kind::Text},
    {"length", 104, 13, Kind::Uint},
    {"beam", 117, 10, Kind::Uint},
    {"shiptype", 127, 14, Kind::InlandShip},
    {"hazard", 141, 3, Kind::Coded, 1, 0, 0, &kHazard},
    {"draught", 144, 11, Kind::Uint},
    {"loaded", 155, 2, Kind::Coded, 1, 0, 0, &kLoaded},
    {"speed_q", 157, 1, Kind::Bool},
    {"course_q", 158, 1, Kind::Bool},
    {"heading_q", 159, 1, Kind::Bool},
};

// Type 6, 235/10: aid to navigation monitoring data.
const Field kAtonMonitor[] = {
    {"off_pos", 131, 1, Kind::Bool},
    {"alarm", 122, 1, Kind::Bool},
    {"stat_ext", 123, 8, Kind::Uint},
    {"ana_int", 88, 10, Kind::Scaled, 20, 0, 2},
    {"ana_ext1", 98, 10, Kind::Scaled, 20, 0, 2},
    {"ana_ext2", 108, 10, Kind::Scaled, 20, 0, 2},
    {"racon", 118, 2, Kind::Coded, 1, 0, 0, &kRacon},
    {"light", 120, 2, Kind::Coded, 1, 0, 0, &kLight},
};

// Type 6, 200/55: number of persons on board (inland).
const Field kPersonsOnBoard[] = {
    {"crew", 88, 8, Kind::Uint},
    {"passengers", 96, 13, Kind::Uint},
    {"personnel", 109, 8, Kind::Uint},
};

// Type 6, 1/12: dangerous cargo indication (IMO236).
const Field kDangerousCargo[] = {
    {"lastport", 88, 30, Kind::Text},
    {"departure", 118, 20, Kind::MonthTime},
    {"nextport", 138, 30, Kind::Text},
    {"eta", 168, 20, Kind::MonthTime},
    {"dangerous", 188, 120, Kind::Text},
    {"imdcat", 308, 24, Kind::Text},
    {"unid", 332, 13, Kind::Uint},
    {"amount", 345, 10, Kind::Uint},
    {"unit", 355, 2, Kind::Uint},
};

// Type 6, 1/18: clearance time to enter port.
const Field kClearance[] = {
    {"linkage", 88, 10, Kind::Uint},
    {"arrival", 98, 20, Kind::MonthTime},
    {"portname", 118, 120, Kind::Text},
    {"destination", 238, 30, Kind::Text},
    {"lon", 268, 25, Kind::SScaled, kMinutes, 0, 4},
    {"lat", 293, 24, Kind::SScaled, kMinutes, 0, 4},
};

// Type 6, 1/30: text description.
const Field kTextDescription[] = {
    {"linkage", 88, 10, Kind::Uint},
    {"text", 98, 0, Kind::Text},
};

// Type 6, 1/14 and 1/32: tidal window, month and day, then windows (offsets
// within a window).
const Field kTidalDate[] = {
    {"month", 88, 4, Kind::Uint},
    {"day", 92, 5, Kind::Uint},
};
// Offsets count from the start of a window. The last field ends at 86 + 7 = 93, the window size
// that WriteApplication passes; the two must change together.
const Field kTidalWindow14[] = {
    {"lon", 27, 28, Kind::SScaled, kMinutes, 0, 4},
    {"lat", 0, 27, Kind::SScaled, kMinutes, 0, 4},
    {"from_hour", 55, 5, Kind::Uint},
    {"from_min", 60, 6, Kind::Uint},
    {"to_hour", 66, 5, Kind::Uint},
    {"to_min", 71, 6, Kind::Uint},
    {"cdir", 77, 9, Kind::Uint},
    {"cspeed", 86, 7, Kind::Scaled, 10, 0, 1},
};
// This layout has longitude first and narrower positions than the one above. It ends at 80 + 8 =
// 88, again the size given to WriteTidalWindows.
const Field kTidalWindow32[] = {
    {"lon", 0, 25, Kind::SScaled, kMinutes, 0, 4},
    {"lat", 25, 24, Kind::SScaled, kMinutes, 0, 4},
    {"from_hour", 49, 5, Kind::Uint},
    {"from_min", 54, 6, Kind::Uint},
    {"to_hour", 60, 5, Kind::Uint},
    {"to_min", 65, 6, Kind::Uint},
    {"cdir", 71, 9, Kind::Uint},
    {"cspeed", 80, 8, Kind::Scaled, 10, 0, 1},
};

// Takes the number of rows from the array's type, so a table can grow without a count being kept.
// It accepts real arrays only, not pointers.
template <size_t N>
constexpr std::span<const Field> Table(const Field (&fields)[N]) {
  return {fields, N};
}

// A value beyond the list gives an empty text, not an error. `v` is unsigned, so one comparison
// covers the range.
const char* NameOf(const Names& names, uint32_t v) {
  return v < static_cast<uint32_t>(names.count) ? names.texts[v] : "";
}

// Prints the rows in table order, which need not be bit order. `base` is 0 for absolute positions
// and the start of the window for a repeated group: the second window of 88 bits starts at 185, so
// its "from_hour" is read at 185 + 49 = 234. Length checks are left to the caller; a body that
// ends early still gets every key.
void WriteFields(Json& j, const Ais::Payload& p, std::span<const Field> fields, int base = 0) {
  for (const Field& f : fields) {
    const int at = base + f.at;
    switch (f.kind) {
      case Kind::Uint: j.U(f.key, p.U(at, f.bits)); break;
      case Kind::Int: j.I(f.key, p.S(at, f.bits)); break;
      case Kind::Bool: j.B(f.key, p.B(at)); break;
      // The divisor is a double, so the sum is done in floating point and may go below zero though
      // the raw value is unsigned. For the air temperature of 1/11 a raw 815 gives 815 / 10 - 60 =
      // 21.5, and a raw 0 gives -60.0.
      case Kind::Scaled: j.F(f.key, p.U(at, f.bits) / f.divisor + f.offset, f.decimals); break;
      case Kind::SScaled: j.F(f.key, p.S(at, f.bits) / f.divisor + f.offset, f.decimals); break;
      case Kind::Text: {
        // Sized for a text that fills the largest payload, with one more place for the terminator.
        char text[Ais::kMaxPayloadBits / 6 + 1];
        // A fixed length of 30 bits is 5 characters. A length of 0 takes the whole characters
        // left: in a message of 160 bits a text from bit 98 has 62 / 6 = 10 characters, and two
        // bits are dropped. The max keeps the count from going negative when the body ends before
        // the text.
        const int chars = f.bits ? f.bits / 6 : std::max(0, (p.BitCount() - at) / 6);
        p.Text(at, chars, text);
        j.S(f.key, text);
        break;
      }
      case Kind::DayTime: {
        char stamp[32];
        // The parts follow one another without gaps: day at 0, hour at 5, minute at 10. Values are
        // printed as received, so a day of 0 appears as 00.
        std::snprintf(stamp, sizeof stamp, "%02uT%02u:%02uZ", p.U(at, 5), p.U(at + 5, 5), p.U(at + 10, 6));
        j.S(f.key, stamp);
        break;
      }
      case Kind::MonthTime: {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02u-%02uT%02u:%02uZ", p.U(at, 4), p.U(at + 4, 5),
                      p.U(at + 9, 5), p.U(at + 14, 6));
        j.S(f.key, stamp);
        break;
      }
      case Kind::Coded: {
        const uint32_t v = p.U(at, f.bits);
        // The joined key is a temporary that lives to the end of the whole statement, so the
        // pointer from c_str() holds during the call to S. A precipitation code of 3 gives
        // "preciptype":3,"preciptype_text":"freezing rain".
        j.U(f.key, v).S((std::string(f.key) + "_text").c_str(), NameOf(*f.names, v));
        break;
      }
      case Kind::Named: j.S(f.key, NameOf(*f.names, p.U(at, f.bits))); break;
      case Kind::InlandShip: {
        const uint32_t v = p.U(at, f.bits);
        j.U(f.key, v).S("shiptype_text", InlandTypeText(static_cast<int>(v)));
        break;
      }
    }
  }
}

// Repeated windows of `size` bits from bit 97, as gpsdecode lists them: a
// window for every `size` bits begun, a body ending at bit 97 giving one
// (its missing bits read as zero).
void WriteTidalWindows(Json& j, const Ais::Payload& p, std::span<const Field> window, int size) {
  const int bits = p.BitCount();
  // With windows of 88 bits, a body of 184 bits gives 87 / 88 + 1 = 1 window and one of 185 bits
  // gives 2. A body shorter than 97 bits gives an empty list, and the key is still printed.
  const int count = bits < 97 ? 0 : (bits - 97) / size + 1;
  std::string list = "[";
  for (int i = 0; i < count; ++i) {
    if (i) list += ',';
    // A new Json for each window appends to the same list and starts again with its own opening
    // brace. The comma between windows is written by the loop, since a Json knows only about its
    // own keys.
    Json item(list);
    WriteFields(item, p, window, 97 + i * size);
    item.End();
  }
  list += ']';
  j.Raw("tidals", list);
}

// The application payload of a type 6 or 8 message in the fields of its
// own, when it is one we know and is well formed. False otherwise (it is
// then printed as "data").
bool WriteApplication(Json& j, const Ais::Payload& p, int type, uint32_t dac, uint32_t fid) {
  // Every refusal must come before the first field is written: on false the caller adds "data" to
  // the same object, and fields already written would stay in it.
  const int bits = p.BitCount();
  if (type == 8 && dac == 1 && fid == 11) {
    WriteFields(j, p, Table(kMetHydro11));
  } else if (type == 8 && dac == 1 && fid == 31) {
    WriteFields(j, p, Table(kMetHydro31));
  } else if (type == 8 && dac == 200 && fid == 10) {
    // Bits 141 to 143 are the "hazard" row of kInlandStatic. The test keeps out values that
    // kHazard has no text for, and such a message is printed as raw data.
    if (bits != 168 || p.U(141, 3) >= static_cast<uint32_t>(kHazard.count)) return false;
    WriteFields(j, p, Table(kInlandStatic));
  } else if (type == 6 && dac == 200 && fid == 55) {
    if (bits != 168) return false;
    WriteFields(j, p, Table(kPersonsOnBoard));
  } else if (type == 6 && dac == 235 && fid == 10) {
    if (bits != 136) return false;
    WriteFields(j, p, Table(kAtonMonitor));
  } else if (type == 6 && dac == 1 && fid == 12) {
    WriteFields(j, p, Table(kDangerousCargo));
  } else if (type == 6 && dac == 1 && fid == 18) {
    WriteFields(j, p, Table(kClearance));
  } else if (type == 6 && dac == 1 && fid == 30) {
    WriteFields(j, p, Table(kTextDescription));
  } else if (type == 6 && dac == 1 && (fid == 14 || fid == 32)) {
    // The month and day are common to both layouts and go before the windows, which start at bit
    // 97, where the day ends.
    WriteFields(j, p, Table(kTidalDate));
    if (fid == 14) {
      WriteTidalWindows(j, p, Table(kTidalWindow14), 93);
    } else {
      WriteTidalWindows(j, p, Table(kTidalWindow32), 88);
    }
  } else {
    return false;
  }
  return true;
}

// Converts tenths of a minute to degrees, 600 to a degree: a raw 30600 is 51.0.
double Tenths(int32_t raw) { return raw / 600.0; }

// The other types, read straight from the body. False when the body is too
// short for its type.
bool WriteOther(Json& j, const Ais::Payload& p, int type) {
  // Each case checks the length before it writes anything. The limit covers the fixed head or the
  // first group of the type, not always every field: later groups that the body lacks are still
  // printed.
  const int bits = p.BitCount();
  switch (type) {
    case 6:
      if (bits < 88) return false;
      j.I("seqno", p.U(38, 2)).U("dest_mmsi", p.U(40, 30)).B("retransmit", p.B(70))
          .I("dac", p.U(72, 10)).I("fid", p.U(82, 6));
      // The head of 88 bits is not part of the data: a message of 120 bits that is not recognised
      // gives "32:" and eight digits.
      if (!WriteApplication(j, p, 6, p.U(72, 10), p.U(82, 6))) j.S("data", DataField(p, 88, bits - 88));
      return true;
    case 7: case 13:
      if (bits < 72) return false;
      // The numbers are 32 bits apart though 30 wide: the two bits between them belong to each
      // acknowledgement and are not printed. Acknowledgements that the body does not hold appear
      // as 0.
      j.U("mmsi1", p.U(40, 30)).U("mmsi2", p.U(72, 30)).U("mmsi3", p.U(104, 30)).U("mmsi4", p.U(136, 30));
      return true;
    case 8:
      if (bits < 56) return false;
      j.I("dac", p.U(40, 10)).I("fid", p.U(50, 6));
      if (!WriteApplication(j, p, 8, p.U(40, 10), p.U(50, 6))) j.S("data", DataField(p, 56, bits - 56));
      return true;
    case 10:
      if (bits < 72) return false;
      j.U("dest_mmsi", p.U(40, 30));
      return true;
    case 12: {
      if (bits < 72) return false;
      char text[200];
      const int chars = (bits - 72) / 6;
      // The cap keeps the text and its terminator well inside the 200 characters of the buffer,
      // whatever the body's length. Type 14 does the same with its own cap.
      p.Text(72, chars > 156 ? 156 : chars, text);
      j.I("seqno", p.U(38, 2)).U("dest_mmsi", p.U(40, 30)).B("retransmit", p.B(70)).S("text", text);
      return true;
    }
    case 14: {
      if (bits < 40) return false;
      char text[200];
      const int chars = (bits - 40) / 6;
      p.Text(40, chars > 161 ? 161 : chars, text);
      j.S("text", text);
      return true;
    }
    case 15:
      if (bits < 88) return false;
      // The first request's second pair starts at bit 90, not at 88 where the first pair ends: two
      // bits are skipped. The limit of 88 bits thus promises only the first pair.
      j.U("mmsi1", p.U(40, 30)).I("type1_1", p.U(70, 6)).I("offset1_1", p.U(76, 12))
          .I("type1_2", p.U(90, 6)).I("offset1_2", p.U(96, 12)).U("mmsi2", p.U(110, 30))
          .I("type2_1", p.U(140, 6)).I("offset2_1", p.U(146, 12));
      return true;
    case 16:
      if (bits < 96) return false;
      j.U("mmsi1", p.U(40, 30)).I("offset1", p.U(70, 12)).I("increment1", p.U(82, 10))
          .U("mmsi2", p.U(92, 30)).I("offset2", p.U(122, 12)).I("increment2", p.U(134, 10));
      return true;
    case 17:
      if (bits < 80) return false;
      j.F("lon", Tenths(p.S(40, 18)), 1).F("lat", Tenths(p.S(58, 17)), 1)
          .S("data", DataField(p, 80, bits - 80));
      return true;
    case 20:
      if (bits < 72) return false;
      for (int i = 0; i < 4; ++i) {
        // Each reservation takes 12 + 4 + 3 + 11 = 30 bits, so the second starts at bit 70. All
        // four are printed, whether or not the body reaches them.
        const int at = 40 + 30 * i;
        const std::string n = std::to_string(i + 1);
        j.I(("offset" + n).c_str(), p.U(at, 12)).I(("number" + n).c_str(), p.U(at + 12, 4))
            .I(("timeout" + n).c_str(), p.U(at + 16, 3)).I(("increment" + n).c_str(), p.U(at + 19, 11));
      }
      return true;
    case 22: {
      if (bits < 168) return false;
      // This flag stands behind the bits it governs: 69 to 138 hold two station numbers when it is
      // set and the corners of an area when it is not. It has to be read before them, though it is
      // printed after.
      const bool addressed = p.B(139);
      j.I("channel_a", p.U(40, 12)).I("channel_b", p.U(52, 12)).I("txrx", p.U(64, 4)).B("power", p.B(68));
      if (addressed) {
        j.U("dest1", p.U(69, 30)).U("dest2", p.U(104, 30));
      } else {
        j.QF("ne_lon", Tenths(p.S(69, 18)), 6).QF("ne_lat", Tenths(p.S(87, 17)), 6)
            .QF("sw_lon", Tenths(p.S(104, 18)), 6).QF("sw_lat", Tenths(p.S(122, 17)), 6);
      }
      j.B("addressed", addressed).B("band_a", p.B(140)).B("band_b", p.B(141)).I("zonesize", p.U(142, 3));
      return true;
    }
    case 23: {
      if (bits < 160) return false;
      // Read once into a signed number, since both the code and its text are printed and
      // StationTypeText takes an int.
      const int stationType = static_cast<int>(p.U(110, 4));
      j.QF("ne_lon", Tenths(p.S(40, 18)), 6).QF("ne_lat", Tenths(p.S(58, 17)), 6)
          .QF("sw_lon", Tenths(p.S(75, 18)), 6).QF("sw_lat", Tenths(p.S(93, 17)), 6)
          .I("stationtype", stationType).S("stationtype_text", StationTypeText(stationType));
      ShipType(j, static_cast<int>(p.U(114, 8)));
      j.I("interval", p.U(146, 4)).I("quiet", p.U(150, 4));
      return true;
    }
    case 25: case 26: {
      if (bits < 40) return false;
      // The two flags decide where the data starts. With both set it is 40 + 30 + 16 = 86, with
      // neither it is 40. A part that is absent takes no bits and its number is printed as 0.
      const bool addressed = p.B(38), structured = p.B(39);
      int at = 40;
      uint32_t dest = 0, app = 0;
      if (addressed) {
        dest = p.U(at, 30);
        at += 30;
      }
      if (structured) {
        app = p.U(at, 16);
        at += 16;
      }
      // The last 20 bits of type 26 are the radio status, so the data stops before them and they
      // are printed on their own.
      const int end = type == 26 ? bits - 20 : bits;
      // The body may be long enough for the flags and still too short for the parts they announce.
      // Without this test the length of the data would be negative. Data of no bits is accepted
      // and printed as "0:".
      if (end < at) return false;
      j.B("addressed", addressed).B("structured", structured).U("dest_mmsi", dest).I("app_id", app)
          .S("data", DataField(p, at, end - at));
      if (type == 26) j.U("radio", p.U(bits - 20, 20));
      return true;
    }
    default:
      // Also reached by the types of WriteReport when the decoder has refused their body; Line
      // then prints nothing for them.
      return false;
  }
}

}  // namespace

// Returns the object without a line end, or an empty string when there is nothing to print: a body
// that is too short or of an unhandled type, a part A, or a part B without its name.
std::string JsonWriter::Line(const Ais::Payload& body) {
  // The head printed for every message needs 6 + 2 + 30 = 38 bits: type, repeat and MMSI.
  if (body.BitCount() < 38) return {};
  std::string out;
  Json j(out);
  const int type = static_cast<int>(body.U(0, 6));
  // Written before it is known whether the message will be printed. That does no harm, because the
  // returns below give an empty string and drop `out`.
  j.S("class", "AIS").S("device", "stdin").I("type", type).I("repeat", body.U(6, 2))
      .U("mmsi", body.U(8, 30)).B("scaled", true);
  Ais::Report r;
  if (Ais::DecodeReport(body, r)) {
    std::string name;
    if (r.type == 24) {
      if (r.partNo == 0) {
        // Part A alone prints nothing. A later part A from the same MMSI replaces the name that is
        // waiting.
        m_names[r.mmsi] = r.shipname;
        return {};
      }
      auto found = m_names.find(r.mmsi);
      // A part B whose name has not been received is dropped, not printed with an empty name.
      if (found == m_names.end()) return {};
      // The name is copied first, because erasing the entry destroys the string that `found`
      // refers to. Once erased, the name serves no second part B: the ship has to send part A
      // again.
      name = found->second;
      m_names.erase(found);
    }
    // `name` outlives the call, so the pointer stays good. For types other than 24 it is empty and
    // not read.
    WriteReport(j, r, name.c_str());
  } else if (!WriteOther(j, body, type)) {
    return {};
  }
  j.End();
  return out;
}

}  // namespace AisDump
