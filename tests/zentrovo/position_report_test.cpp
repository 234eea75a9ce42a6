// Reading position reports out of quoted-printable mails: the fixture mails
// made by tests/fixtures/zentrovo/make_mails.py and variations of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mail_texts.h"
#include "platform/fs.h"
#include "zentrovo/position_report.h"

namespace {

using TestSupport::Replace;
// Gives a fixture mail as raw text, still quoted-printable: the degree sign is =B0 and soft line
// breaks (= then CR LF) are left in. A text to be replaced must therefore be spelled in its
// encoded form, such as 50=B045.
const auto Mail = TestSupport::Fixture;

// The whole report as the parser must leave it, also when it is refused. In the tables below a
// report is accepted exactly when it has a name and both coordinates; a missing date, speed or
// heading does not refuse it.
struct Expected {
  bool accepted;
  std::string name;
  std::optional<double> latitude;  // nullopt: not set
  std::optional<double> longitude;
  std::string dateTime;
  // -1 stands for a speed or heading that was not found or could not be read.
  double speed;
  double heading;
};

// One row of a table: `what` labels a failure, `xml` picks the parser, and `text` is the complete
// mail, usually a fixture with one detail changed.
struct Case {
  const char* what;
  bool xml;
  std::string text;
  Expected expected;
};

// Compares every field whatever the parser returned, so a refused report is also held to the parts
// it did read. The checks are non-fatal: one wrong field hides neither the others nor the rows
// after it.
void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  PositionReport r;
  // 99 is no row's expected speed, so a parser that left the old value standing would fail even
  // the rows that expect -1.
  r.speed = 99;  // each parser starts afresh
  const bool accepted = c.xml ? ParseXmlReport(c.text, r) : ParsePlainReport(c.text, r);
  EXPECT_EQ(accepted, c.expected.accepted);
  EXPECT_EQ(r.name, c.expected.name);
  EXPECT_EQ(r.latitudeSet, c.expected.latitude.has_value());
  // A wrong flag has already been reported above; this only keeps an empty optional from being
  // dereferenced and an unset latitude from being compared.
  if (c.expected.latitude && r.latitudeSet) {
    // The tolerance absorbs the constants' nine decimals yet is far below a tenth of an arc second
    // (about 2.8e-5 degrees), so a lost fraction of a second still fails.
    EXPECT_NEAR(r.latitude, *c.expected.latitude, 5e-7);
  }
  EXPECT_EQ(r.longitudeSet, c.expected.longitude.has_value());
  if (c.expected.longitude && r.longitudeSet) {
    EXPECT_NEAR(r.longitude, *c.expected.longitude, 5e-7);
  }
  EXPECT_EQ(r.dateTime, c.expected.dateTime);
  EXPECT_DOUBLE_EQ(r.speed, c.expected.speed);
  EXPECT_DOUBLE_EQ(r.heading, c.expected.heading);
}

// 50 + 45/60 + 30/3600 = 50.758333...
constexpr double kSolentLat = 50.758333333;  // 50 45' 30" N
// 33 + 52/60 + 10.5/3600 = 33.869583..., negative because it is south.
constexpr double kKittiLat = -33.869583333;  // 33 52' 10.5" S

// The name comes first: without it nothing else is read, and keywords standing above it do not
// count. Latitude and longitude in one position stand or fall together, so 95 degrees north also
// drops the longitude; on separate lines a bad latitude leaves the longitude set. Numbers too
// large for their type count as missing: an overflowing degree refuses the report, while 1e999
// knots only leaves the speed at -1.
TEST(PositionReport, PlainReports) {
  const std::string mail = Mail("plain_report.eml");
  const std::string lines = Mail("plain_lines.eml");
  const std::vector<Case> cases = {
      {"the fixture", false, mail, {true, "Sea Star", kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"95 degrees north sets neither", false, Replace(mail, "50=B045", "95=B045"),
       {false, "Sea Star", std::nullopt, std::nullopt, "18/11/2004 14:53:07", 12.5, 245}},
      {"south and east", false, Replace(Replace(mail, "\"N", "\"s"), "\"W", "\"E"),
       {true, "Sea Star", -kSolentLat, 1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"no speed or heading", false, Replace(Replace(mail, "Speed: 12.5 knots\r\n", ""), "Heading: 245.0 degrees\r\n", ""),
       {true, "Sea Star", kSolentLat, -1.5, "18/11/2004 14:53:07", -1, -1}},
      {"colons around and inside the name", false, Replace(mail, "Asset name: Sea Star", "Asset name: :Sea:Star:  "),
       {true, "Sea Star", kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"keywords above the asset name are not found", false,
       Replace(mail, "Asset name: Sea Star\r\n", "") + "Asset name: Sea Star\r\n",
       {false, "Sea Star", std::nullopt, std::nullopt, "", -1, -1}},
      {"no asset name", false, Replace(mail, "Asset name", "Vessel"),
       {false, "", std::nullopt, std::nullopt, "", -1, -1}},
      {"a value without a CR after it is empty", false, "Asset name: Sea Star",
       {false, "", std::nullopt, std::nullopt, "", -1, -1}},
      {"degrees beyond an integer leave the position unset", false,
       Replace(mail, "50=B045", "99999999999999999999=B045"),
       {false, "Sea Star", std::nullopt, std::nullopt, "18/11/2004 14:53:07", 12.5, 245}},
      {"a speed beyond a double stays -1", false, Replace(mail, "12.5 knots", "1e999 knots"),
       {true, "Sea Star", kSolentLat, -1.5, "18/11/2004 14:53:07", -1, 245}},
      {"a date without its second", false, Replace(mail, "14:53:07", "14:53"),
       {true, "Sea Star", kSolentLat, -1.5, "", 12.5, 245}},
      {"separate latitude and longitude lines, small d", false, lines,
       {true, "Kittiwake", kKittiLat, 151.208333333, "02/01/2005 03:04:05", -1, -1}},
      {"a latitude line beyond 90 sets only the longitude", false, Replace(lines, "33 52", "93 52"),
       {false, "Kittiwake", std::nullopt, 151.208333333, "02/01/2005 03:04:05", -1, -1}},
  };
  for (const Case& c : cases) Check(c);
}

// Unlike the plain form, each coordinate stands alone here: a latitude of 95 keeps the longitude.
// Only the start of the direction word counts, after blanks and in either case, so "Swest" does
// not negate a longitude. Minutes of 4294967296 are 2^32, which would wrap to 0 in 32 bits and
// pass for a valid position. An incomplete date-time is not made up from the trail-date-time
// beside it. CR LF is taken out of a name because it would otherwise start a line of its own in
// Tracking.dat.
TEST(PositionReport, XmlReports) {
  const std::string mail = Mail("xml_report.eml");
  // The other XML form, with tags such as seconds-of-value and a trail-date-time; it carries no
  // heading.
  const std::string values = Mail("xml_values.eml");
  // The fixture's soft line breaks cut "<position>", "<seconds>" and
  // "<value units=3D...>".
  ASSERT_NE(mail.find("<position=\r\n>"), std::string::npos);
  const std::vector<Case> cases = {
      {"the fixture, name inside value tags", true, mail,
       {true, "Sea Star", kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"SOUTH negates", true, Replace(mail, ">north<", ">SOUTH<"),
       {true, "Sea Star", -kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"S negates too, W as west", true, Replace(Replace(mail, ">north<", ">S<"), ">west<", ">W<"),
       {true, "Sea Star", -kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"words that begin with south and west negate", true,
       Replace(Replace(mail, ">north<", ">Southern<"), ">west<", ">WESTERN<"),
       {true, "Sea Star", -kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"leading blanks are skipped, other words stay positive", true,
       Replace(Replace(mail, ">north<", "> south<"), ">west<", ">Swest<"),
       {true, "Sea Star", -kSolentLat, 1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"a latitude of 95 is rejected", true, Replace(mail, "<degrees>50<", "<degrees>95<"),
       {false, "Sea Star", std::nullopt, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"a date-time without its second stays empty beside a trail-date-time", true,
       Replace(Replace(mail, "<second>7</second>", ""), "</trail-report>",
               "<trail-date-time><date-of-value>2005-01-02</date-of-value><time-of-value>03:04:05</time-of-value>"
               "</trail-date-time></trail-report>"),
       {true, "Sea Star", kSolentLat, -1.5, "", 12.5, 245}},
      {"a name with CR LF inside comes out clean", true,
       Replace(mail, "<value>  Sea Star  </value>", "<value>Sea\r\nVESSEL ID: Forged\r\nStar</value>"),
       {true, "SeaVESSEL ID: ForgedStar", kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"a position without its closing tag yields none", true, Replace(mail, "</position>", ""),
       {false, "Sea Star", std::nullopt, std::nullopt, "18/11/2004 14:53:07", 12.5, 245}},
      {"no closing asset-name", true, Replace(mail, "</asset-name>", ""),
       {false, "", kSolentLat, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"minutes beyond an integer leave the latitude unset", true,
       Replace(mail, "<minutes>45<", "<minutes>4294967296<"),
       {false, "Sea Star", std::nullopt, -1.5, "18/11/2004 14:53:07", 12.5, 245}},
      {"values form, trail date-time, value-of-value", true, values,
       {true, "Kittiwake", kKittiLat, 151.208333333, "02/01/2005 03:04:05", 3.5, -1}},
      {"a tag cut by a soft break inside its name", true, Replace(values, "<seconds-of-value>10.5", "<sec=\r\nonds-of-value>10.5"),
       {true, "Kittiwake", kKittiLat, 151.208333333, "02/01/2005 03:04:05", 3.5, -1}},
      {"no asset-name", true, Replace(values, "<asset-name>", "<asset>"),
       {false, "", std::nullopt, std::nullopt, "", -1, -1}},
  };
  for (const Case& c : cases) Check(c);
}

// A date/time is written only for a real calendar day and a time of day;
// anything else leaves it empty, in both forms of report.
TEST(PositionReport, ImpossibleDatesAndTimesGiveNoTime) {
  const std::string plain = Mail("plain_report.eml");
  const std::string xml = Mail("xml_report.eml");
  struct When {
    int year, month, day, hour, minute, second;
    const char* text;  // "" when the date/time must stay empty
  };
  // Each row with an empty text breaks one bound: month 13 or 0, day 45, 31 February, 29 February
  // outside a leap year, hour 24, minute 61, second 60, a two-digit year. The two valid rows sit
  // right at the edge, on a leap day and at midnight on New Year's Eve, and come out day first.
  const When cases[] = {
      {2026, 13, 5, 21, 15, 0, ""},          {2026, 12, 45, 21, 15, 0, ""},
      {2004, 2, 31, 10, 0, 0, ""},           {2026, 2, 29, 10, 0, 0, ""},
      {2026, 1, 5, 24, 0, 0, ""},            {2026, 1, 5, 21, 61, 0, ""},
      {2026, 1, 5, 21, 15, 60, ""},          {2026, 0, 5, 21, 15, 0, ""},
      {26, 1, 5, 21, 15, 0, ""},             {2024, 2, 29, 23, 59, 59, "29/02/2024 23:59:59"},
      {2026, 12, 31, 0, 0, 0, "31/12/2026 00:00:00"},
  };
  for (const When& w : cases) {
    char date[64];
    // Also labels the failures of this round. The year is not padded, so 26 stays two digits:
    // 26-01-05 21:15:00.
    std::snprintf(date, sizeof date, "%d-%02d-%02d %02d:%02d:%02d", w.year, w.month, w.day, w.hour, w.minute, w.second);
    SCOPED_TRACE(date);
    PositionReport r;
    // Still accepted: the name and position are intact, and an impossible date only empties
    // dateTime.
    EXPECT_TRUE(ParsePlainReport(Replace(plain, "2004-11-18 14:53:07", date), r));
    EXPECT_EQ(r.dateTime, w.text);
    char tags[256];
    // Keeps a soft line break inside the hour tag, as the fixture has it, so the parser must join
    // the lines before it can find the hour.
    std::snprintf(tags, sizeof tags,
                  "<year>%d</year><month>%d</month><day>%d</day><=\r\nhour>%d</hour><minute>%d</minute><second>%d</second>",
                  w.year, w.month, w.day, w.hour, w.minute, w.second);
    // The old date is replaced in two pieces: the inner call removes year, month and day together
    // with the "<" and soft break that follow, and the outer one puts all six new tags where the
    // remaining "hour>14" begins.
    const std::string xmlDate = Replace(Replace(xml, "<year>2004</year><month>11</month><day>18</day><=\r\n", ""),
                                        "hour>14</hour><minute>53</minute><second>7</second>", tags);
    // r still holds the plain parser's result here, so this relies on the XML parser starting
    // afresh.
    EXPECT_TRUE(ParseXmlReport(xmlDate, r));
    EXPECT_EQ(r.dateTime, w.text);
  }
}

}  // namespace
