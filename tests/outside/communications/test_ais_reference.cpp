// The decoder against gpsd's decoder on gpsd's AIS test corpus: the target
// record, message by message, and aisdump's JSON, field by field, against
// the output of "gpsdecode -j" stored beside the corpus (and against a live
// gpsdecode when one is installed).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTimeZone>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ais_test_support.h"
#include "outside/communications/ais/ais_report.h"
#include "outside/communications/ais/ais_sentence.h"
#include "outside/communications/ais/ais_targets.h"
#include "outside/communications/communications.h"
#include "tools/aisdump/ais_json.h"
#include "testenv/test_env.h"

namespace {

std::vector<QJsonObject> JsonLines(const QByteArray& text) {
  std::vector<QJsonObject> out;
  for (const QByteArray& line : text.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    out.push_back(doc.object());
  }
  return out;
}

QByteArray ReadAll(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return file.readAll();
}

std::vector<QJsonObject> JsonFile(const std::filesystem::path& path) { return JsonLines(ReadAll(path)); }

// The JSON lines of class "AIS" in `text`, other lines left out.
std::vector<QJsonObject> AisLines(const QByteArray& text) {
  QByteArray kept;
  for (const QByteArray& line : text.split('\n'))
    if (line.startsWith(R"({"class":"AIS")")) kept += line + '\n';
  return JsonLines(kept);
}


std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// --- The target record against the reference decode ---------------------

using AisTest::Block;
using AisTest::Double;
using AisTest::Int16;
using AisTest::Text;

std::string Fixed1(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.1f", v);
  return t;
}

// Checks the fields of `ref` (one gpsdecode message) that the record carries.
// `rawTurn` is the turn of gpsd's unscaled decode of the same message.
void CheckRecord(const QJsonObject& ref, int rawTurn, const Block& b, const std::string& where) {
  SCOPED_TRACE(where);
  const int type = ref["type"].toInt();
  EXPECT_EQ(std::stoull(Text(b, AIS_MMSI, 16)), static_cast<unsigned long long>(ref["mmsi"].toDouble()));
  if (ref.contains("lat")) {
    const double lat = ref["lat"].toDouble(), lon = ref["lon"].toDouble();
    if (lat == 91.0 || lon == 181.0) {
      EXPECT_EQ(Int16(b, AIS_FIX_QUALITY), 0) << "position not available";
    } else {
      const double tolerance = type == 27 ? 0.05 : 1e-6;
      EXPECT_NEAR(Double(b, AIS_LATITUDE), lat, tolerance);
      EXPECT_NEAR(Double(b, AIS_LONGITUDE), lon, tolerance);
      EXPECT_EQ(Text(b, AIS_ACCURACY, 8), ref["accuracy"].toBool() ? "High" : "Low");
      EXPECT_EQ(Int16(b, AIS_FIX_QUALITY), ref["accuracy"].toBool() ? 2 : 1);
    }
  }
  if (ref.contains("speed")) {
    const double speed = ref["speed"].toDouble();
    const bool unknown = type == 27 ? speed == 63 : speed >= 102.3;
    EXPECT_EQ(Text(b, AIS_SOG_TEXT, 8), unknown ? "" : Fixed1(speed));
    EXPECT_NEAR(Double(b, AIS_SOG), unknown ? 0.0 : speed, 1e-9);
  }
  if (ref.contains("course")) {
    const double course = ref["course"].toDouble();
    const bool unknown = course >= 360;
    EXPECT_EQ(Text(b, AIS_COG_TEXT, 8), unknown ? "" : Fixed1(course));
    EXPECT_NEAR(Double(b, AIS_COG), unknown ? -1.0 : course, 1e-9);
  }
  if (ref.contains("heading")) {
    const int heading = ref["heading"].toInt();
    EXPECT_EQ(Text(b, AIS_HEADING_TEXT, 8), heading == 511 ? "" : std::to_string(heading));
    EXPECT_EQ(Double(b, AIS_HEADING), heading == 511 ? -1.0 : heading);
  }
  if (ref.contains("turn")) {
    const QJsonValue turn = ref["turn"];
    const std::string rot = Text(b, AIS_ROT_TEXT, 8);
    if (turn.isString()) {
      const QString t = turn.toString();
      EXPECT_EQ(rot, t == "nan" ? "" : t == "fastleft" ? ">5/30s L" : ">5/30s R");
    } else {
      // gpsdecode 3.22 prints the rate without its sign; the sign is that of
      // gpsd's raw turn (negative: turning to port).
      EXPECT_EQ(std::stod(rot), rawTurn < 0 ? -turn.toDouble() : turn.toDouble()) << rot;
    }
  }
  if (type <= 3 && ref.contains("status_text")) {
    EXPECT_EQ(Text(b, AIS_NAV_STATUS, 32), ref["status_text"].toString().toStdString());
  }
  if (type == 27) {
    EXPECT_EQ(Text(b, AIS_NAV_STATUS, 32), ref["status"].toString().toStdString());
  }
  if (ref.contains("shipname")) {
    EXPECT_EQ(Text(b, AIS_NAME, 24), ref["shipname"].toString().toStdString());
  }
  if (type == 21) {
    EXPECT_EQ(Text(b, AIS_NAME, 24), ref["name"].toString().left(24).toStdString());
    EXPECT_EQ(Text(b, AIS_SHIP_TYPE, 80), ref["aid_type_text"].toString().toStdString());
  }
  if (ref.contains("callsign")) {
    EXPECT_EQ(Text(b, AIS_CALL_SIGN, 8), ref["callsign"].toString().toStdString());
  }
  if (ref.contains("imo")) {
    const double imo = ref["imo"].toDouble();
    EXPECT_EQ(Text(b, AIS_IMO, 16), imo > 0 ? std::to_string(static_cast<long long>(imo)) : "");
  }
  if (ref.contains("shiptype_text")) {
    EXPECT_EQ(Text(b, AIS_SHIP_TYPE, 80), ref["shiptype_text"].toString().toStdString());
  }
  if (ref.contains("to_bow")) {
    EXPECT_EQ(Int16(b, AIS_DIM_BOW), ref["to_bow"].toInt());
    EXPECT_EQ(Int16(b, AIS_DIM_STERN), ref["to_stern"].toInt());
    EXPECT_EQ(Int16(b, AIS_DIM_PORT), ref["to_port"].toInt());
    EXPECT_EQ(Int16(b, AIS_DIM_STARBOARD), ref["to_starboard"].toInt());
  }
  if (ref.contains("draught")) {
    const double draught = ref["draught"].toDouble();
    EXPECT_EQ(Text(b, AIS_DRAFT_TEXT, 8), draught > 0 ? Fixed1(draught) : "");
  }
  if (ref.contains("destination")) {
    EXPECT_EQ(Text(b, AIS_DESTINATION, 24), ref["destination"].toString().toStdString());
  }
  if (ref.contains("eta")) {
    // gpsdecode: "MM-DDTHH:MMZ"; the record: "MM-DD HH:MM", the date alone
    // when the time is not available, blank when the date is not.
    const std::string eta = ref["eta"].toString().toStdString();
    const int month = std::stoi(eta.substr(0, 2)), day = std::stoi(eta.substr(3, 2));
    const int hour = std::stoi(eta.substr(6, 2)), minute = std::stoi(eta.substr(9, 2));
    std::string expected;
    if (month >= 1 && month <= 12 && day >= 1)
      expected = eta.substr(0, 5) + (hour < 24 && minute < 60 ? " " + eta.substr(6, 5) : "");
    EXPECT_EQ(Text(b, AIS_ETA, 16), expected);
  }
  if (ref.contains("epfd_text")) {
    const QString text = ref["epfd_text"].toString();
    EXPECT_EQ(Text(b, AIS_FIX_DEVICE, 16), text == "INVALID EPFD" ? "" : text.toStdString());
  }
}

bool OnTheGlobe(const QJsonObject& ref) {
  const double lat = ref["lat"].toDouble(), lon = ref["lon"].toDouble();
  return (std::fabs(lat) <= 90 || lat == 91) && (std::fabs(lon) <= 180 || lon == 181);
}

bool KeptType(int type) {
  return (type >= 1 && type <= 5) || type == 18 || type == 19 || type == 21 || type == 24 || type == 27;
}

// Feeds `log` through the decoder and the table and checks every message the
// table keeps against the reference decode; returns the number checked.
// `raw` is gpsd's unscaled decode, message for message.
int CheckLog(const std::filesystem::path& log, const std::vector<QJsonObject>& ref,
             const std::vector<QJsonObject>& raw) {
  EXPECT_EQ(raw.size(), ref.size());
  Ais::LineDecoder lines;
  Ais::TargetTable table;
  Ais::Report r;
  size_t next = 0;
  int checked = 0;
  for (const std::string& line : Lines(log)) {
    if (!lines.Feed(line) || !Ais::DecodeReport(lines.Body(), r)) continue;
    if (r.type == 9 || r.type == 11) continue;  // not kept in the table
    const bool applied = table.Apply(r, lines.Own(), 0);
    if (r.type == 24 && r.partNo == 0) continue;  // gpsdecode prints it with part B
    size_t j = next;
    while (j < ref.size() && !(ref[j]["type"].toInt() == r.type &&
                                static_cast<uint32_t>(ref[j]["mmsi"].toDouble()) == r.mmsi))
      ++j;
    if (j == ref.size()) {
      // gpsdecode prints a part B only after its part A.
      EXPECT_EQ(r.type, 24) << line;
      continue;
    }
    for (size_t k = next; k < j; ++k) {
      EXPECT_FALSE(KeptType(ref[k]["type"].toInt())) << "message " << k << " missed";
    }
    next = j + 1;
    if (!applied) {
      EXPECT_FALSE(OnTheGlobe(ref[j])) << "refused: " << line;
      continue;
    }
    EXPECT_TRUE(OnTheGlobe(ref[j])) << "taken: " << line;
    const Ais::Target* t = lines.Own() ? table.Own() : table.Find(r.mmsi);
    if (!t) {
      ADD_FAILURE() << "no target for " << line;
      continue;
    }
    Block b;
    Ais::WriteRecord(*t, QTimeZone::utc(), b.data());
    CheckRecord(ref[j], j < raw.size() ? raw[j]["turn"].toInt() : 0, b, line);
    ++checked;
  }
  return checked;
}

// The messages of kept types in `ref` that the table should take.
int Takeable(const std::vector<QJsonObject>& ref) {
  int n = 0;
  for (const QJsonObject& m : ref)
    if (KeptType(m["type"].toInt()) && OnTheGlobe(m)) ++n;
  return n;
}

TEST(AisReference, TargetRecordsMatchGpsdecodeMessageByMessage) {
  REQUIRE_SHARED_DATA();
  const auto ais = TestSupport::SharedData() / "ais";
  const auto sampleRef = JsonFile(ais / "sample.aivdm.gpsdecode-3.22.j.json");
  EXPECT_EQ(CheckLog(ais / "sample.aivdm", sampleRef, JsonFile(ais / "sample.aivdm.gpsdecode-3.22.uj.json")),
            Takeable(sampleRef));
  const auto rawRef = JsonFile(ais / "ais-raw-messages.log.gpsdecode-3.22.j.json");
  EXPECT_EQ(CheckLog(ais / "ais-raw-messages.log", rawRef, AisLines(ReadAll(ais / "ais-raw-messages.log.chk"))),
            Takeable(rawRef));
}

// --- aisdump against gpsdecode --------------------------------------------

bool SameValue(const QJsonValue& a, const QJsonValue& b) {
  if (a.isDouble() && b.isDouble()) return std::fabs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(b.toDouble()));
  if (a.isArray() && b.isArray()) {
    const QJsonArray x = a.toArray(), y = b.toArray();
    if (x.size() != y.size()) return false;
    for (qsizetype i = 0; i < x.size(); ++i)
      if (!SameValue(x[i], y[i])) return false;
    return true;
  }
  if (a.isObject() && b.isObject()) {
    const QJsonObject x = a.toObject(), y = b.toObject();
    if (x.keys() != y.keys()) return false;
    for (auto it = y.begin(); it != y.end(); ++it)
      if (!SameValue(x[it.key()], it.value())) return false;
    return true;
  }
  return a == b;
}

// Compares aisdump's lines with gpsdecode's. gpsdecode 3.22 prints the rate
// of turn without its sign (it squares the raw value and stops there);
// gpsd's description of the field says the sign is kept, negative for a
// turn to port, and so does aisdump. Where `raw` (gpsd's unscaled decode of
// the same messages) is given, the expected rate takes the sign of its raw
// turn; without it the rate is compared as it stands.
void CompareDump(const std::vector<QJsonObject>& ours, const std::vector<QJsonObject>& ref,
                 const std::vector<QJsonObject>& raw = {}) {
  ASSERT_EQ(ours.size(), ref.size());
  if (!raw.empty()) {
    ASSERT_EQ(raw.size(), ref.size());
  }
  for (size_t j = 0; j < ref.size(); ++j) {
    const QJsonObject& a = ours[j];
    const QJsonObject& b = ref[j];
    SCOPED_TRACE("message " + std::to_string(j) + " type " + std::to_string(b["type"].toInt()));
    for (auto it = b.begin(); it != b.end(); ++it) {
      const QString key = it.key();
      if (!a.contains(key)) {
        ADD_FAILURE() << "missing " << key.toStdString();
        continue;
      }
      if (key == "radio" && b["type"].toInt() == 26) continue;  // gpsdecode leaves it 0
      if (key == "turn" && it.value().isDouble() && !raw.empty()) {
        const double rate = it.value().toDouble();
        EXPECT_EQ(a[key].toDouble(), raw[j][key].toInt() < 0 ? -rate : rate) << "turn " << raw[j][key].toInt();
        continue;
      }
      EXPECT_TRUE(SameValue(a[key], it.value()))
          << key.toStdString() << ": " << QJsonDocument(QJsonObject{{"ours", a[key]}, {"gpsd", it.value()}}).toJson(QJsonDocument::Compact).toStdString();
    }
    for (auto it = a.begin(); it != a.end(); ++it)
      EXPECT_TRUE(b.contains(it.key())) << "extra " << it.key().toStdString();
  }
}

QByteArray RunProgram(const QString& program, const QStringList& args, const QString& input = {}) {
  QProcess p;
  if (!input.isEmpty()) p.setStandardInputFile(input);
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(20000)) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

// Every AIS log of the reference data: gpsd's corpus and a live capture,
// each against gpsdecode 3.22's output stored beside it, and the receiver
// log with AIS mixed into its GNSS stream against a live gpsdecode.
TEST(AisDump, PrintsWhatGpsdecodePrintsFieldByField) {
  REQUIRE_SHARED_DATA();
  const auto ais = TestSupport::SharedData() / "ais";
  const QString sample = QString::fromStdString((ais / "sample.aivdm").string());
  const QString raw = QString::fromStdString((ais / "ais-raw-messages.log").string());
  const auto sampleOut = JsonLines(RunProgram(AISDUMP_PATH, {sample}));
  const auto sampleRef = JsonFile(ais / "sample.aivdm.gpsdecode-3.22.j.json");
  CompareDump(sampleOut, sampleRef, JsonFile(ais / "sample.aivdm.gpsdecode-3.22.uj.json"));
  // The capture's unscaled decode is gpsd's own expected output for it.
  CompareDump(JsonLines(RunProgram(AISDUMP_PATH, {raw})), JsonFile(ais / "ais-raw-messages.log.gpsdecode-3.22.j.json"),
              AisLines(ReadAll(ais / "ais-raw-messages.log.chk")));
  // Standard input gives the same.
  EXPECT_EQ(JsonLines(RunProgram(AISDUMP_PATH, {}, sample)), sampleOut);

  // And a live gpsdecode, when one is installed.
  const QString gpsdecode = QStandardPaths::findExecutable("gpsdecode");
  if (gpsdecode.isEmpty()) GTEST_SKIP() << "gpsdecode is not installed";
  CompareDump(sampleOut, JsonLines(RunProgram(gpsdecode, {"-j"}, sample)));
  const QString receiver = QString::fromStdString((TestSupport::SharedData() / "nmea" / "saab-r4.log").string());
  const auto receiverOut = JsonLines(RunProgram(AISDUMP_PATH, {receiver}));
  EXPECT_EQ(receiverOut.size(), 14u);
  CompareDump(receiverOut, AisLines(RunProgram(gpsdecode, {"-j"}, receiver)),
              AisLines(RunProgram(gpsdecode, {"-u", "-j"}, receiver)));
}

// Application payloads at their edges: short bodies, codes out of range,
// lengths a layout does not allow, repeated windows. Expected lines are
// gpsdecode's output for the same bodies.
struct PayloadCase {
  const char* what;
  const char* payload;
  int fill;
  const char* gpsdecode;
};

template <size_t N>
void CompareBodies(const PayloadCase (&cases)[N]) {
  for (const PayloadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Ais::Payload body;
    ASSERT_TRUE(body.Assign(c.payload, c.fill));
    AisDump::JsonWriter writer;
    CompareDump(JsonLines(QByteArray::fromStdString(writer.Line(body))), JsonLines(c.gpsdecode));
  }
}

TEST(AisDump, ApplicationPayloadsAtTheirEdgesAsGpsdecodePrintsThem) {
  const PayloadCase cases[] = {
    {"short met/hydro: the missing bits read as zero", "81mg=5@0Bww", 0,
     R"({"class":"AIS","device":"stdin","type":8,"repeat":0,"mmsi":123456789,"scaled":true,"dac":1,"fid":11,"lat":-0.2731,"lon":0.0000,"timestamp":"00T00:00Z","wspeed":0,"wgust":0,"wdir":0,"wgustdir":0,"humidity":0,"airtemp":-60.0,"dewpoint":-20.0,"pressure":800,"pressuretend":"steady","visibility":0.0,"waterlevel":-10.0,"leveltrend":"steady","cspeed":0.0,"cdir":0,"cspeed2":0.0,"cdir2":0,"cdepth2":0,"cspeed3":0.0,"cdir3":0,"cdepth3":0,"waveheight":0.0,"waveperiod":0,"wavedir":0,"swellheight":0.0,"swellperiod":0,"swelldir":0,"seastate":0,"watertemp":-10.0,"preciptype":0,"preciptype_text":"reserved","salinity":0.0,"ice":0,"ice_text":"no"})"},
    {"inland static report, the last hazard code", "81mg=5@j2P4SAFN9bhhhI?uE6ID0", 0,
     R"({"class":"AIS","device":"stdin","type":8,"repeat":0,"mmsi":123456789,"scaled":true,"dac":200,"fid":10,"vin":"","length":390,"beam":50,"shiptype":8170,"shiptype_text":"Freightbarge with containers","hazard":5,"hazard_text":"Unknown","draught":204,"loaded":2,"loaded_text":"Loaded","speed_q":true,"course_q":false,"heading_q":true})"},
    {"inland static report, a hazard code out of range", "81mg=5@j2P4SAFN9bhhhI?uF6ID0", 0,
     R"({"class":"AIS","device":"stdin","type":8,"repeat":0,"mmsi":123456789,"scaled":true,"dac":200,"fid":10,"data":"112:0123456789ab0c3064ff56199500"})"},
    {"aid monitoring one bit short", "61mg=5CcNJ;4>dcwwwwwwwp", 3,
     R"({"class":"AIS","device":"stdin","type":6,"repeat":0,"mmsi":123456789,"scaled":true,"seqno":0,"dest_mmsi":987654321,"retransmit":false,"dac":235,"fid":10,"data":"47:fffffffffffe"})"},
    {"tidal window: no window", "61mg=5CcNJ;404p", 2,
     R"({"class":"AIS","device":"stdin","type":6,"repeat":0,"mmsi":123456789,"scaled":true,"seqno":0,"dest_mmsi":987654321,"retransmit":false,"dac":1,"fid":14,"month":0,"day":0,"tidals":[]})"},
    {"tidal window: a whole window and part of a second", "61mg=5CcNJ;40600Owwwwwwwwwwwwwv0000000", 3,
     R"({"class":"AIS","device":"stdin","type":6,"repeat":0,"mmsi":123456789,"scaled":true,"seqno":0,"dest_mmsi":987654321,"retransmit":false,"dac":1,"fid":32,"month":0,"day":0,"tidals":[{"lon":-0.0000,"lat":-0.0000,"from_hour":31,"from_min":63,"to_hour":31,"to_min":63,"cdir":511,"cspeed":25.5},{"lon":0.0000,"lat":0.0000,"from_hour":0,"from_min":0,"to_hour":0,"to_min":0,"cdir":0,"cspeed":0.0}]})"},
    {"text description", "61mg=5CcNJ;405p1j1C33h0", 4,
     R"({"class":"AIS","device":"stdin","type":6,"repeat":0,"mmsi":123456789,"scaled":true,"seqno":0,"dest_mmsi":987654321,"retransmit":false,"dac":1,"fid":30,"linkage":7,"text":"HELLO"})"},
  };
  CompareBodies(cases);
}

// The codes for "not available" and for the top of a range, and the codes
// whose legends gpsdecode words its own way. Expected lines are gpsdecode
// 3.22's output for the same bodies, but for the sign of the rate of turn.
TEST(AisDump, NotAvailableCodesAndLegendsAsGpsdecodePrintsThem) {
  const PayloadCase cases[] = {
    {"speed 1023, status 12, turning to port (gpsdecode 3.22 prints the turn as 3)", "11mg=5Lv?wwJru0LfH@1ciFF05`L", 0,
     R"({"class":"AIS","device":"stdin","type":1,"repeat":0,"mmsi":123456789,"scaled":true,"status":12,"status_text":"Reserved","turn":-3,"speed":"nan","accuracy":true,"lon":-8.100000,"lat":50.200000,"course":43.1,"heading":43,"second":11,"maneuver":0,"raim":false,"radio":23068})"},
    {"speed 1022, status 11", "31mg=5K2?vwJru0LfH@1ciFF05`L", 0,
     R"({"class":"AIS","device":"stdin","type":3,"repeat":0,"mmsi":123456789,"scaled":true,"status":11,"status_text":"Reserved","turn":3,"speed":"fast","accuracy":true,"lon":-8.100000,"lat":50.200000,"course":43.1,"heading":43,"second":11,"maneuver":0,"raim":false,"radio":23068})"},
    {"SAR aircraft: altitude 4095, speed 1023", "91b4N?OwwwOJru0LfH@1cjh00000", 0,
     R"({"class":"AIS","device":"stdin","type":9,"repeat":0,"mmsi":111222333,"scaled":true,"alt":"nan","speed":"nan","accuracy":false,"lon":-8.100000,"lat":50.200000,"course":43.1,"second":11,"regional":0,"dte":0,"raim":false,"radio":0})"},
    {"SAR aircraft: altitude 4094, speed 1022", "91b4N?OwgvOJru0LfH@1cjh00000", 0,
     R"({"class":"AIS","device":"stdin","type":9,"repeat":0,"mmsi":111222333,"scaled":true,"alt":"high","speed":"fast","accuracy":false,"lon":-8.100000,"lat":50.200000,"course":43.1,"second":11,"regional":0,"dte":0,"raim":false,"radio":0})"},
    {"class B speed 1023 (3.22 prints the number)", "B3D2:103wonfg@7;V40JtEUUP000", 0,
     R"({"class":"AIS","device":"stdin","type":18,"repeat":0,"mmsi":222333444,"scaled":true,"reserved":0,"speed":102.3,"accuracy":false,"lon":-8.100000,"lat":50.200000,"course":43.1,"heading":43,"second":11,"regional":0,"cs":true,"display":false,"dsc":true,"band":true,"msg22":false,"raim":false,"radio":0})"},
    {"class B extended, speed 1023, ship type 99", "C4uwmjh3wonfg@7;V40JtEUP`:Va0V@BP00000000000iP`:1R2P", 0,
     R"({"class":"AIS","device":"stdin","type":19,"repeat":0,"mmsi":333444555,"scaled":true,"reserved":0,"speed":102.3,"accuracy":false,"lon":-8.100000,"lat":50.200000,"course":43.1,"heading":43,"second":11,"regional":0,"shipname":"TEST SHIP","shiptype":99,"shiptype_text":"Other Type - no additional information","to_bow":10,"to_stern":20,"to_port":3,"to_starboard":4,"epfd":1,"epfd_text":"GPS","raim":false,"dte":1,"assigned":false})"},
    {"ship type 38", "56jLqph0Bm`L<4hh000p4lD0000000000000000V1@D345C788A1Dm00000000000000000", 2,
     R"({"class":"AIS","device":"stdin","type":5,"repeat":0,"mmsi":455555555,"scaled":true,"imo":1234567,"ais_version":0,"callsign":"CALL","shipname":"NAME","shiptype":38,"shiptype_text":"Reserved","to_bow":10,"to_stern":20,"to_port":3,"to_starboard":4,"epfd":1,"epfd_text":"GPS","eta":"05-06T07:08Z","draught":3.3,"destination":"DEST","dte":0})"},
    {"persons on board (inland)", "63a7e73cNJ;4<SL50uPp00000000", 0,
     R"({"class":"AIS","device":"stdin","type":6,"repeat":0,"mmsi":244444444,"scaled":true,"seqno":0,"dest_mmsi":987654321,"retransmit":false,"dac":200,"fid":55,"crew":5,"passengers":123,"personnel":7})"},
    {"persons on board, too short: raw data", "63a7e73cNJ;4<SL50uPp", 0,
     R"({"class":"AIS","device":"stdin","type":6,"repeat":0,"mmsi":244444444,"scaled":true,"seqno":0,"dest_mmsi":987654321,"retransmit":false,"dac":200,"fid":55,"data":"32:0503d838"})"},
  };
  CompareBodies(cases);
}

// A NUL byte, or a line of nothing but one, costs only the sentence it is
// in: the next sentence is read whole.
TEST(AisDump, ANulByteCostsOnlyItsOwnSentence) {
  const std::string good = "!AIVDM,1,1,,B,13aGhtw0R<OJf=6LgQ?Ad1FF05`L,0*24\r\n";
  const std::string input = std::string("\0\n!AIVDM,1,1,,B,13aGhtw0R<\0", 27) + "OJf=6LgQ?Ad1FF05`L,0*24\r\n" + good;
  QProcess p;
  p.start(AISDUMP_PATH, {});
  p.write(input.data(), static_cast<qint64>(input.size()));
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);
  const auto lines = JsonLines(p.readAllStandardOutput());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["mmsi"].toInteger(), 244707571);
}

TEST(AisDump, ReportsAMissingFile) {
  QProcess p;
  p.start(AISDUMP_PATH, {"/nonexistent/aisdump-input.log"});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_NE(p.readAllStandardError().indexOf("cannot open"), -1);
}

}  // namespace
