// The decoder's 392-byte target block against blocks packed by Python's
// struct module ("<": little-endian, no alignment): every field at its
// offset, blank-padded and full-width texts, a blank name, a text holding a
// NUL, heading -1, Highlight 1, class code 88 and the int16 limits; and the
// block the program writes back byte for byte the same as Python's.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <sstream>
#include <string>
#include <vector>

#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/targets/ais_record.h"

namespace {

using Targets::AisTargetRecord;
using Block = Communications::AisRecordBlock;

// The fields in block order with their struct codes; the script checks each
// offset against the one the format gives before it packs anything.
constexpr const char* kScript = R"PY(
import struct, sys
fields = [
  ("Mmsi", 0, "16s"), ("Imo", 16, "16s"), ("CallSign", 32, "8s"), ("Name", 40, "24s"),
  ("Latitude", 64, "d"), ("Longitude", 72, "d"), ("Sog", 80, "d"), ("Cog", 88, "d"),
  ("Heading", 96, "d"), ("ShipType", 104, "80s"), ("NavStatus", 184, "32s"),
  ("UpdateText", 216, "24s"), ("Accuracy", 240, "8s"), ("FixDevice", 248, "16s"),
  ("SogText", 264, "8s"), ("CogText", 272, "8s"), ("HeadingText", 280, "8s"),
  ("RotText", 288, "8s"), ("DimBow", 296, "h"), ("DimStern", 298, "h"), ("DimPort", 300, "h"),
  ("DimStarboard", 302, "h"), ("LengthText", 304, "8s"), ("WidthText", 312, "8s"),
  ("DraftText", 320, "8s"), ("Destination", 328, "24s"), ("Eta", 352, "16s"),
  ("Highlight", 368, "h"), ("FixQuality", 370, "h"), ("ClassCode", 372, "h"), ("Spare", 374, "16s"),
]
fmt = "<"
for name, offset, code in fields:
    assert struct.calcsize(fmt) == offset, (name, struct.calcsize(fmt), offset)
    fmt += code
fmt += "2x"
assert struct.calcsize(fmt) == 392

def text(value, code):
    width = int(code[:-1])
    raw = value.encode("cp1252")
    assert len(raw) <= width
    return raw.ljust(width, b" ")

records = [
  dict(Mmsi="244123456", Imo="9123456", CallSign="PDAB", Name="NORDIC STAR",
       Latitude=52.123456789, Longitude=4.5, Sog=12.3, Cog=225.5, Heading=45.0,
       ShipType="Cargo, all ships of this type", NavStatus="Under way using engine",
       UpdateText="12:34:56", Accuracy="High", FixDevice="GPS", SogText="12.3", CogText="225.5",
       HeadingText="45", RotText="0.0", DimBow=100, DimStern=20, DimPort=5, DimStarboard=11,
       LengthText="120", WidthText="16", DraftText="7.5", Destination="\u00c5LESUND",
       Eta="06-15 14:30", Highlight=0, FixQuality=2, ClassCode=65, Spare="spare"),
  dict(Mmsi="   211000001", Imo="", CallSign="", Name="", Latitude=-33.9, Longitude=-151.25,
       Sog=0.0, Cog=120.0, Heading=-1.0, ShipType="", NavStatus="", UpdateText="", Accuracy="",
       FixDevice="", SogText="", CogText="", HeadingText="", RotText="", DimBow=-1,
       DimStern=-32768, DimPort=32767, DimStarboard=0, LengthText="", WidthText="",
       DraftText="", Destination="  PORT  ", Eta="", Highlight=1, FixQuality=0, ClassCode=88,
       Spare=""),
  dict(Mmsi="1234567890123456", Imo="IMO", CallSign="AB\x00CD", Name="ABCDEFGHIJKLMNOPQRSTUVWX",
       Latitude=89.999999, Longitude=-179.999999, Sog=102.2, Cog=359.9, Heading=359.0,
       ShipType="T" * 80, NavStatus="S" * 32, UpdateText="U" * 24, Accuracy="Low",
       FixDevice="Surveyed", SogText="102.2", CogText="359.9", HeadingText="359",
       RotText=">5/30s R", DimBow=511, DimStern=511, DimPort=63, DimStarboard=63,
       LengthText="1022", WidthText="126", DraftText="25.5", Destination="D" * 24,
       Eta="12-31 23:59", Highlight=0, FixQuality=1, ClassCode=66, Spare="S" * 16),
]
for r in records:
    values = [text(r[name], code) if code.endswith("s") else r[name] for name, _, code in fields]
    sys.stdout.write(struct.pack(fmt, *values).hex() + "\n")
)PY";

// Runs kScript and turns each line of hex it prints into one block, in the order of the script's
// records. The result is empty when there is no interpreter, which the caller turns into a skip,
// and also when the script does not finish or fails, but then a test failure is recorded here as
// well.
std::vector<Block> PythonBlocks() {
  // With a folder list, findExecutable looks only in those folders; the second call searches PATH.
  // The system's own python3 is thus taken first where there is one.
  QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) return {};
  QProcess p;
  p.start(python, {"-c", kScript});
  // The script's asserts on offsets and total size end it with a non-zero code, so a disagreement
  // about the layout lands here, with Python's traceback as the failure text.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << p.readAllStandardError().toStdString();
    return {};
  }
  std::vector<Block> blocks;
  std::istringstream in(p.readAllStandardOutput().toStdString());
  // Reading by words drops the line ends, so the newline after the last record makes no empty
  // block.
  for (std::string hex; in >> hex;) {
    EXPECT_EQ(hex.size(), 2u * AIS_RECORD_SIZE);
    Block b{};
    // Byte i comes from the digits 2i and 2i+1, so 392 bytes need 784 digits. The second bound
    // keeps a short line from being read past its end; the bytes it lacks stay 0.
    for (std::size_t i = 0; i < b.size() && 2 * i + 1 < hex.size(); ++i)
      b[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    blocks.push_back(b);
  }
  return blocks;
}

// The script's records as the decoder must give them, numbered in the script's order. The values
// are assigned by position, so they depend on the order in which AisTargetRecord declares its
// members: a member moved or inserted there shifts everything after it here.
AisTargetRecord Expected(int which) {
  AisTargetRecord r;
  switch (which) {
    case 0:
      // The script encodes this destination in cp1252, where the first letter is the single byte
      // C5. The escape ends by itself before the L, which is no hex digit.
      r = {"244123456", "9123456", "PDAB", "NORDIC STAR", 52.123456789, 4.5, 12.3, 225.5, 45.0,
           "Cargo, all ships of this type", "Under way using engine", "12:34:56", "High", "GPS",
           "12.3", "225.5", "45", "0.0", 100, 20, 5, 11, "120", "16", "7.5", "\xC5LESUND",
           "06-15 14:30", 0, 2, 65, "spare"};
      break;
    case 1:
      // Blanks are stripped at both ends: the script packs the MMSI with three leading blanks and
      // the destination as "  PORT  ". The dimensions hold both int16 limits, so a field read
      // unsigned or one byte off shows.
      r = {"211000001", "", "", "", -33.9, -151.25, 0.0, 120.0, -1.0, "", "", "", "", "", "",
           "", "", "", -1, -32768, 32767, 0, "", "", "", "PORT", "", 1, 0, 88, ""};
      break;
    default:
      // The call sign needs its length of 5, since a plain literal would end at the NUL and give
      // "AB". Texts as wide as their field have no padding to mark their end, so here only the
      // field width stops the reading.
      r = {"1234567890123456", "IMO", std::string("AB\0CD", 5), "ABCDEFGHIJKLMNOPQRSTUVWX",
           89.999999, -179.999999, 102.2, 359.9, 359.0, std::string(80, 'T'),
           std::string(32, 'S'), std::string(24, 'U'), "Low", "Surveyed", "102.2", "359.9",
           "359", ">5/30s R", 511, 511, 63, 63, "1022", "126", "25.5", std::string(24, 'D'),
           "12-31 23:59", 0, 1, 66, std::string(16, 'S')};
      break;
  }
  return r;
}

// Compares field by field, so a failure names the field that is wrong and the others are still
// checked. The doubles are compared exactly: their eight bytes are carried over without
// arithmetic, and Python and C++ read the same literal as the same value.
void ExpectSame(const AisTargetRecord& got, const AisTargetRecord& want) {
  EXPECT_EQ(got.Mmsi, want.Mmsi);
  EXPECT_EQ(got.Imo, want.Imo);
  EXPECT_EQ(got.CallSign, want.CallSign);
  EXPECT_EQ(got.Name, want.Name);
  EXPECT_EQ(got.Latitude, want.Latitude);
  EXPECT_EQ(got.Longitude, want.Longitude);
  EXPECT_EQ(got.Sog, want.Sog);
  EXPECT_EQ(got.Cog, want.Cog);
  EXPECT_EQ(got.Heading, want.Heading);
  EXPECT_EQ(got.ShipType, want.ShipType);
  EXPECT_EQ(got.NavStatus, want.NavStatus);
  EXPECT_EQ(got.UpdateText, want.UpdateText);
  EXPECT_EQ(got.Accuracy, want.Accuracy);
  EXPECT_EQ(got.FixDevice, want.FixDevice);
  EXPECT_EQ(got.SogText, want.SogText);
  EXPECT_EQ(got.CogText, want.CogText);
  EXPECT_EQ(got.HeadingText, want.HeadingText);
  EXPECT_EQ(got.RotText, want.RotText);
  EXPECT_EQ(got.DimBow, want.DimBow);
  EXPECT_EQ(got.DimStern, want.DimStern);
  EXPECT_EQ(got.DimPort, want.DimPort);
  EXPECT_EQ(got.DimStarboard, want.DimStarboard);
  EXPECT_EQ(got.LengthText, want.LengthText);
  EXPECT_EQ(got.WidthText, want.WidthText);
  EXPECT_EQ(got.DraftText, want.DraftText);
  EXPECT_EQ(got.Destination, want.Destination);
  EXPECT_EQ(got.Eta, want.Eta);
  EXPECT_EQ(got.Highlight, want.Highlight);
  EXPECT_EQ(got.FixQuality, want.FixQuality);
  EXPECT_EQ(got.ClassCode, want.ClassCode);
  EXPECT_EQ(got.Spare, want.Spare);
}

// Takes Python's blocks through the three ways of decoding, into a new record, into a reused one
// and only the drawn fields, and then encodes the records back.
TEST(AisRecord, BlocksPackedByPythonDecodeAtEveryOffset) {
  const std::vector<Block> blocks = PythonBlocks();
  if (blocks.empty()) GTEST_SKIP() << "no python3";
  ASSERT_EQ(blocks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectSame(Targets::DecodeAisRecord(blocks[static_cast<std::size_t>(i)]), Expected(i));
  }
  // Into one record again and again, as the drawing fetches: nothing of the
  // target before stays.
  AisTargetRecord reused;
  // The order matters: record 1, nearly all blank, follows record 0 with its filled texts, so a
  // text that a blank field failed to clear would show.
  for (int i : {2, 0, 1, 2}) {
    SCOPED_TRACE("reused " + std::to_string(i));
    Targets::DecodeAisRecord(blocks[static_cast<std::size_t>(i)], reused);
    ExpectSame(reused, Expected(i));
  }
  // Only what the chart drawing reads: the MMSI, the name and every number
  // follow the block; the other texts keep what the record held.
  using R = AisTargetRecord;
  for (int i : {0, 1, 2}) {
    SCOPED_TRACE("drawn " + std::to_string(i));
    // The record starts out as the next one in the ring (for i = 2 that is record 0), so the texts
    // it holds differ from those in the block.
    const AisTargetRecord before = Expected((i + 1) % 3);
    AisTargetRecord drawn = before, want = Expected(i);
    // Every text but Mmsi and Name is listed. A text added to AisTargetRecord belongs here too if
    // DecodeAisDrawnFields leaves it alone.
    for (std::string R::*text : {&R::Imo, &R::CallSign, &R::ShipType, &R::NavStatus, &R::UpdateText, &R::Accuracy,
                                 &R::FixDevice, &R::SogText, &R::CogText, &R::HeadingText, &R::RotText,
                                 &R::LengthText, &R::WidthText, &R::DraftText, &R::Destination, &R::Eta, &R::Spare})
      want.*text = before.*text;
    Targets::DecodeAisDrawnFields(blocks[static_cast<std::size_t>(i)], drawn);
    ExpectSame(drawn, want);
  }
  // Written back, a record without leading blanks gives Python's bytes.
  for (int i : {0, 2}) {
    // Record 1 is left out because its leading blanks are lost in decoding: its MMSI would be
    // written from the first byte, where Python's block has three blanks. Starting from zeros
    // matters as well, since the encoder does not write the two filler bytes, which Python packs
    // as 0.
    Block written{};
    Targets::EncodeAisRecord(Expected(i), written);
    EXPECT_EQ(written, blocks[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(AisRecord, TextsAreCutToTheirFieldAndTheFillerIsLeftAlone) {
  Block b;
  // A value that no field here would be given marks the bytes the encoder leaves untouched.
  b.fill(0xEE);
  AisTargetRecord r;
  r.Name = std::string(30, 'N');
  r.Mmsi = "1";
  Targets::EncodeAisRecord(r, b);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + AIS_NAME, 24), std::string(24, 'N'));
  // Byte 64 is the first of the latitude, right behind the name's 24 bytes at 40. The latitude of
  // 0 is all zero bytes, so an N left there would show.
  EXPECT_EQ(b[AIS_LATITUDE], 0);  // the name stops at its field
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 16), "1" + std::string(15, ' '));
  // The last field starts at 374 and is 16 wide, so the fields end at 390 and the last two bytes
  // are filler.
  EXPECT_EQ(b[390], 0xEE);
  EXPECT_EQ(b[391], 0xEE);
  EXPECT_EQ(Targets::DecodeAisRecord(b).Name, std::string(24, 'N'));
  // A number that would pass the block's end reads as 0; the filler as it is.
  EXPECT_EQ(Communications::RecordDouble(b, 388), 0.0);
  // An int16 at 391 would need byte 392, one past the end, while one at 390 just fits and reads
  // both filler bytes.
  EXPECT_EQ(Communications::RecordInt16(b, 391), 0);
  EXPECT_EQ(Communications::RecordInt16(b, 390), static_cast<int16_t>(0xEEEE));
  EXPECT_EQ(ChartFields::Trim("  a b  "), "a b");
  EXPECT_EQ(ChartFields::Trim("    "), "");
}

}  // namespace
