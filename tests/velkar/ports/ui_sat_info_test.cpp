// The satellite status window: the sky diagram and signal bars drawn into
// pictures, checked by their pixels and against gpsd's view of a real
// GPS and GLONASS receiver log.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <fstream>
#include <map>

#include "ui_fixture.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/ports/sat_info.h"

namespace {

class SatInfoTest : public PortsUiTest {
 protected:
  // Pictures of the window's sizes.
  QImage sky{287, 267, QImage::Format_RGB32};
  QImage bars{287, 73, QImage::Format_RGB32};

  // The pixels within `r` that satisfy `ink`.
  static int Count(const QImage& image, QRect r, const std::function<bool(QColor)>& ink) {
    int n = 0;
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += ink(image.pixelColor(x, y)) ? 1 : 0;
    return n;
  }
  static bool Red(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
  static bool Dark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }
  // A GSV sentence with its checksum.
  static std::string Gsv(const std::string& body) { return "$" + body + Comm::NMEAChecksum(body); }
  static QRect LabelBox(QPointF topLeft) { return QRect(topLeft.toPoint(), QSize(16, 12)); }
};

TEST_F(SatInfoTest, PlacesSatellitesByElevationAndAzimuth) {
  Satellites::ParseGSV(Gsv("GPGSV,1,1,03,01,90,000,40,02,00,090,99,03,45,180,00"));
  const SatInfo::SatPlot plot = SatInfo::DrawSatPictures(sky, bars);
  SaveRendered(sky, "sat_sky_geometry");
  SaveRendered(bars, "sat_bars_geometry");
  ASSERT_EQ(plot.marks.size(), 3u);
  // Horizon radius: H/2 - 4 = 129.5, halves to even.
  EXPECT_EQ(plot.horizonRadius, 130);
  // Elevation 90 at the centre.
  EXPECT_NEAR(plot.marks[0].label.x(), 143.5, 1e-3);
  EXPECT_NEAR(plot.marks[0].label.y(), 133.5, 1e-3);
  // Elevation 0, azimuth 90: on the horizon to the right.
  EXPECT_NEAR(plot.marks[1].label.x(), 143.5 + 130, 1e-3);
  EXPECT_NEAR(plot.marks[1].label.y(), 133.5, 1e-3);
  // Elevation 45, azimuth 180: straight down, R cos 45.
  EXPECT_NEAR(plot.marks[2].label.x(), 143.5, 1e-3);
  EXPECT_NEAR(plot.marks[2].label.y(), 133.5 + 130 * std::cos(45 * M_PI / 180), 1e-3);

  // Tracked satellites are labelled in black, the untracked one in red.
  EXPECT_GT(Count(sky, LabelBox(plot.marks[0].label), Dark), 10);
  EXPECT_EQ(Count(sky, LabelBox(plot.marks[0].label), Red), 0);
  EXPECT_GT(Count(sky, LabelBox(plot.marks[2].label), Red), 10);
  EXPECT_EQ(Count(sky, QRect(0, 0, 287, 267), Red), Count(sky, LabelBox(plot.marks[2].label), Red));
  // Compass labels at the top and the bottom, the horizon circle at its radius.
  EXPECT_GT(Count(sky, QRect(143, 5, 30, 12), Dark), 10);
  EXPECT_GT(Count(sky, QRect(143, 267 - 20, 30, 12), Dark), 10);
  EXPECT_GT(Count(sky, QRect(143 - 130 - 1, 132, 3, 3), Dark), 0);

  // Bars: twelve fill the width (w = W2 / 18.5); SNR 99 is the full height,
  // SNR 40 forty ninety-ninths of it, SNR 0 nothing.
  const double w = 287 / 18.5;
  EXPECT_NEAR(plot.barWidth, w, 1e-9);
  EXPECT_NEAR(plot.marks[1].bar.left(), w * 2, 1e-9);
  EXPECT_NEAR(plot.marks[1].bar.right(), w * 3, 1e-9);
  EXPECT_NEAR(plot.marks[1].bar.top(), 0, 1e-9);
  EXPECT_NEAR(plot.marks[0].bar.top(), 73 - 40 / 99.0 * 73, 1e-9);
  EXPECT_NEAR(plot.marks[2].bar.height(), 0, 1e-9);
  const int mid = static_cast<int>(w * 2.5);
  EXPECT_TRUE(Dark(bars.pixelColor(mid, 1)));
  EXPECT_TRUE(Dark(bars.pixelColor(mid, 72)));
  const int mid0 = static_cast<int>(w * 1.0);
  EXPECT_FALSE(Dark(bars.pixelColor(mid0, 20)));
  EXPECT_TRUE(Dark(bars.pixelColor(mid0, 50)));
  // Nothing drawn past the third bar.
  EXPECT_EQ(Count(bars, QRect(static_cast<int>(w * 6) + 2, 0, 287, 73), Dark), 0);
}

TEST_F(SatInfoTest, DrawsOnlyReceivedEntriesAndEveryOneOfMany) {
  // 14 in view, but only the first message arrived: four are drawn.
  Satellites::ParseGSV(Gsv("GPGSV,4,1,14,01,10,010,30,02,20,020,31,03,30,030,32,04,40,040,33"));
  EXPECT_EQ(SatInfo::DrawSatPictures(sky, bars).marks.size(), 4u);

  // 30 satellites in eight messages: no error, all drawn, every bar inside.
  Satellites::Reset();
  for (int m = 1; m <= 8; ++m) {
    std::string body = "GPGSV,8," + std::to_string(m) + ",30";
    for (int k = 1; k <= 4 && 4 * (m - 1) + k <= 30; ++k) {
      const int prn = 4 * (m - 1) + k;
      body += "," + std::to_string(prn) + "," + std::to_string(prn * 3) + "," + std::to_string(prn * 12) + ",40";
    }
    Satellites::ParseGSV(Gsv(body));
  }
  const SatInfo::SatPlot plot = SatInfo::DrawSatPictures(sky, bars);
  SaveRendered(bars, "sat_bars_thirty");
  ASSERT_EQ(plot.marks.size(), 30u);
  EXPECT_TRUE(Prompter().Records().empty());
  for (const auto& m : plot.marks) {
    EXPECT_LE(m.bar.right(), 287.0);
    EXPECT_GT(m.bar.width(), 5.0);
  }
  EXPECT_EQ(plot.marks[29].sat.PRN, 30);
}

// gpsd's last SKY report of a log: (talker, PRN) -> {elevation, azimuth, SNR or -1}.
std::map<std::pair<std::string, int>, std::array<int, 3>> GpsdSky(const std::filesystem::path& chk) {
  std::map<std::pair<std::string, int>, std::array<int, 3>> out;
  std::ifstream in(chk);
  std::string line, last;
  while (std::getline(in, line)) {
    if (line.find("\"class\":\"SKY\"") != std::string::npos && line.find("\"satellites\"") != std::string::npos)
      last = line;
  }
  const QJsonArray sats = QJsonDocument::fromJson(QByteArray::fromStdString(last)).object()["satellites"].toArray();
  for (const auto& v : sats) {
    const QJsonObject s = v.toObject();
    const int gnss = s["gnssid"].toInt();
    const std::string talker = gnss == 0 ? "GP" : gnss == 6 ? "GL" : "??";
    out[{talker, s["PRN"].toInt()}] = {static_cast<int>(s["el"].toDouble()), static_cast<int>(s["az"].toDouble()),
                                       s.contains("ss") ? static_cast<int>(s["ss"].toDouble()) : -1};
  }
  return out;
}

TEST_F(SatInfoTest, RealGpsAndGlonassReceiverAgreesWithGpsd) {
  REQUIRE_SHARED_DATA();
  const auto log = TestSupport::SharedData() / "nmea" / "nl2008u.log";
  const auto expected = GpsdSky(TestSupport::SharedData() / "nmea" / "nl2008u.log.chk");
  ASSERT_GT(expected.size(), 20u);
  std::ifstream in(log);
  std::string line;
  vesselMode = 2;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '$') NmeaInput::HandleGPSLine(line);
  }
  const SatInfo::SatPlot plot = SatInfo::DrawSatPictures(sky, bars);
  SaveRendered(sky, "sat_sky_nl2008u");
  SaveRendered(bars, "sat_bars_nl2008u");

  ASSERT_EQ(plot.marks.size(), expected.size());
  int gps = 0;
  for (const SatInfo::SatMark& m : plot.marks) {
    SCOPED_TRACE(m.talker + " " + std::to_string(m.sat.PRN));
    auto it = expected.find({m.talker, m.sat.PRN});
    ASSERT_NE(it, expected.end());
    EXPECT_EQ(m.sat.Elevation, it->second[0]);
    EXPECT_EQ(m.sat.Azimuth, it->second[1]);
    if (it->second[2] >= 0) {
      EXPECT_EQ(m.sat.SNR, it->second[2]);
    }
    // GPS numbers 1 to 32, GLONASS 65 to 96: never in the other's table.
    EXPECT_EQ(m.talker == "GP", m.sat.PRN < 65);
    gps += m.talker == "GP";
    EXPECT_EQ(m.colour, SatInfo::TalkerColour(m.talker));
  }
  EXPECT_EQ(gps, 13);
  // GPS first, then GLONASS, each bar inside the picture.
  EXPECT_EQ(plot.marks.front().talker, "GP");
  EXPECT_EQ(plot.marks.back().talker, "GL");
  EXPECT_LE(plot.marks.back().bar.right(), 287.0);
  // GLONASS bars are drawn in their own colour.
  const QRectF gl = plot.marks.back().bar;
  if (gl.height() > 2) {
    EXPECT_EQ(bars.pixelColor(gl.center().toPoint()), SatInfo::TalkerColour("GL"));
  }
  // The HDOP of the last GGA (gpsd's last SKY says 0.60).
  EXPECT_EQ(SatInfo::HdopText(), "0.6");
  // A fix whose GGA leaves HDOP empty shows it blank, not as a number.
  GpsFix::ParseGGA("$GPGGA,130711,5012.790800,N,00806.879600,W,2,,,,,,,*6A\r\n");
  EXPECT_EQ(SatInfo::HdopText(), "");
}

TEST_F(SatInfoTest, WindowFollowsTheSentencesWhileShown) {
  // Closed: a vessel update draws nothing.
  SatInfo::RefreshSatInfo();
  EXPECT_EQ(SatInfo::LoadedForm(), nullptr);
  EXPECT_FALSE(SatInfo::SatInfoShown());

  Satellites::ParseGSV(Gsv("GPGSV,1,1,01,05,60,045,42"));
  GpsFix::S().HDOP = 1.25;
  OnForm([&](QDialog* d) {
    EXPECT_TRUE(SatInfo::SatInfoShown());
    EXPECT_EQ(d->windowTitle(), "Satellite Status");
    auto* form = static_cast<SatInfo::FrmSatInfo*>(d);
    EXPECT_EQ(form->Picture1()->size(), QSize(287, 267));
    EXPECT_EQ(form->Picture2()->size(), QSize(287, 73));
    EXPECT_EQ(form->TxtHDOP()->text(), "1.25");
    const QImage before = form->Picture2()->Image().copy();
    // A GSV that arrives while the window is open shows at the next update.
    Satellites::ParseGSV(Gsv("GPGSV,1,1,02,05,60,045,42,12,10,300,35"));
    EXPECT_EQ(form->Picture2()->Image(), before);
    SatInfo::RefreshSatInfo();
    EXPECT_NE(form->Picture2()->Image(), before);
    SaveRendered(d->grab().toImage(), "frm_sat_info");
    Click(d, "ComOK");
  });
  SatInfo::ShowSatInfo();
  EXPECT_FALSE(SatInfo::SatInfoShown());
  EXPECT_EQ(SatInfo::LoadedForm(), nullptr);
  SatInfo::RefreshSatInfo();
}

}  // namespace
