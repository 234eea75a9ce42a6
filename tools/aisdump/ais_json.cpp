#include "tools/aisdump/ais_json.h"

#include <cstdio>

#include "outside/communications/ais/ais_report.h"

namespace AisDump {

namespace {

class Json {
 public:
  explicit Json(std::string& out) : m_out(out) {}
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
  void End() { m_out += "}"; }

 private:
  std::string& m_out;
  bool m_first = true;
};

// Bits from `start` to `start + count` as "count:hex"; the last byte is
// whole, holding whatever bits follow (as gpsd prints it).
std::string DataField(const Ais::Payload& p, int start, int count) {
  if (count < 0) count = 0;
  std::string out = std::to_string(count) + ":";
  static const char kHex[] = "0123456789abcdef";
  for (int at = 0; at < count; at += 8) {
    const unsigned byte = p.U(start + at, 8);
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

void Turn(Json& j, int turn) {
  if (turn == Ais::kTurnNotAvailable) {
    j.S("turn", "nan");
  } else if (turn == -127) {
    j.S("turn", "fastleft");
  } else if (turn == 127) {
    j.S("turn", "fastright");
  } else {
    const double rate = (turn / 4.733) * (turn / 4.733);
    j.F("turn", turn < 0 ? -rate : rate, 0);
  }
}

void Position(Json& j, const Ais::Report& r, int decimals) {
  j.F("lon", Ais::LongitudeDegrees(r), decimals).F("lat", Ais::LatitudeDegrees(r), decimals);
}

void Dimensions(Json& j, const Ais::Report& r) {
  j.I("to_bow", r.toBow).I("to_stern", r.toStern).I("to_port", r.toPort).I("to_starboard", r.toStarboard);
}

void Epfd(Json& j, int epfd) { j.I("epfd", epfd).S("epfd_text", Ais::EpfdText(epfd)); }

void ShipType(Json& j, int shiptype) {
  j.I("shiptype", shiptype).S("shiptype_text", Ais::ShipTypeText(shiptype));
}

// The report types.
void WriteReport(Json& j, const Ais::Report& r, const char* partAName) {
  switch (r.type) {
    case 1: case 2: case 3:
      j.I("status", r.status).S("status_text", Ais::NavStatusText(r.status));
      Turn(j, r.turn);
      j.F("speed", r.speed / 10.0, 1).B("accuracy", r.accuracy);
      Position(j, r, 6);
      j.F("course", r.course / 10.0, 1).I("heading", r.heading).I("second", r.second)
          .I("maneuver", r.maneuver).B("raim", r.raim).U("radio", r.radio);
      break;
    case 4: case 11: {
      char stamp[64];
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
      std::snprintf(eta, sizeof eta, "%02d-%02dT%02d:%02dZ", r.etaMonth, r.etaDay, r.etaHour, r.etaMinute);
      j.U("imo", r.imo).I("ais_version", r.aisVersion).S("callsign", r.callsign).S("shipname", r.shipname);
      ShipType(j, r.shiptype);
      Dimensions(j, r);
      Epfd(j, r.epfd);
      j.S("eta", eta).F("draught", r.draught / 10.0, 1).S("destination", r.destination).I("dte", r.dte);
      break;
    }
    case 9:
      j.I("alt", r.altitude).I("speed", r.speed).B("accuracy", r.accuracy);
      Position(j, r, 6);
      j.F("course", r.course / 10.0, 1).I("second", r.second).I("regional", r.regional)
          .I("dte", r.dte).B("raim", r.raim).U("radio", r.radio);
      break;
    case 18:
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
      j.S("shipname", partAName);
      ShipType(j, r.shiptype);
      j.S("vendorid", r.vendorid).I("model", r.model).U("serial", r.serial).S("callsign", r.callsign);
      if (r.hasDimensions) {
        Dimensions(j, r);
      } else {
        j.U("mothership_mmsi", r.mothershipMmsi);
      }
      break;
    case 27:
      j.S("status", Ais::NavStatusText(r.status)).B("accuracy", r.accuracy);
      Position(j, r, 1);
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
  return t >= 0 && t < 10 ? kTexts[t] : "Reserved for future use";
}

double Tenths(int32_t raw) { return raw / 600.0; }

// The other types, read straight from the body. False when the body is too
// short for its type.
bool WriteOther(Json& j, const Ais::Payload& p, int type) {
  const int bits = p.BitCount();
  switch (type) {
    case 6:
      if (bits < 88) return false;
      j.I("seqno", p.U(38, 2)).U("dest_mmsi", p.U(40, 30)).B("retransmit", p.B(70))
          .I("dac", p.U(72, 10)).I("fid", p.U(82, 6)).S("data", DataField(p, 88, bits - 88));
      return true;
    case 7: case 13:
      if (bits < 72) return false;
      j.U("mmsi1", p.U(40, 30)).U("mmsi2", p.U(72, 30)).U("mmsi3", p.U(104, 30)).U("mmsi4", p.U(136, 30));
      return true;
    case 8:
      if (bits < 56) return false;
      j.I("dac", p.U(40, 10)).I("fid", p.U(50, 6)).S("data", DataField(p, 56, bits - 56));
      return true;
    case 10:
      if (bits < 72) return false;
      j.U("dest_mmsi", p.U(40, 30));
      return true;
    case 12: {
      if (bits < 72) return false;
      char text[200];
      const int chars = (bits - 72) / 6;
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
        const int at = 40 + 30 * i;
        const std::string n = std::to_string(i + 1);
        j.I(("offset" + n).c_str(), p.U(at, 12)).I(("number" + n).c_str(), p.U(at + 12, 4))
            .I(("timeout" + n).c_str(), p.U(at + 16, 3)).I(("increment" + n).c_str(), p.U(at + 19, 11));
      }
      return true;
    case 22: {
      if (bits < 168) return false;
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
      const int end = type == 26 ? bits - 20 : bits;
      if (end < at) return false;
      j.B("addressed", addressed).B("structured", structured).U("dest_mmsi", dest).I("app_id", app)
          .S("data", DataField(p, at, end - at));
      if (type == 26) j.U("radio", p.U(bits - 20, 20));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string JsonWriter::Line(const Ais::Payload& body) {
  if (body.BitCount() < 38) return {};
  std::string out;
  Json j(out);
  const int type = static_cast<int>(body.U(0, 6));
  j.S("class", "AIS").S("device", "stdin").I("type", type).I("repeat", body.U(6, 2))
      .U("mmsi", body.U(8, 30)).B("scaled", true);
  Ais::Report r;
  if (Ais::DecodeReport(body, r)) {
    std::string name;
    if (r.type == 24) {
      if (r.partNo == 0) {
        m_names[r.mmsi] = r.shipname;
        return {};
      }
      auto found = m_names.find(r.mmsi);
      if (found == m_names.end()) return {};
      name = found->second;
      m_names.erase(found);
    }
    WriteReport(j, r, name.c_str());
  } else if (!WriteOther(j, body, type)) {
    return {};
  }
  j.End();
  return out;
}

}  // namespace AisDump
