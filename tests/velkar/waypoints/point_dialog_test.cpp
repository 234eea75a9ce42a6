// The point properties dialog through the scripted prompter, as a user fills
// it: the position kept to the bit or replaced when edited, the alarm range
// in the distance unit, the icon picker, the boundary mark's reduced form,
// the quote filter, the label list, the attachment window; images of the
// three pages are saved in the build folder for a look.
#include <gtest/gtest.h>

#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "common/icons/waypoint_icon_art.h"
#include "velkar/foundation/units.h"
#include "velkar/waypoints/frm_way_point.h"
#include "waypoints_env.h"

namespace {

using Waypoints::FrmWayPoint;
namespace fs = std::filesystem;

class PointDialogTest : public WaypointTest::WaypointEnv {
 protected:
  void SetUp() override {
    WaypointEnv::SetUp();
    Units::Reset();
    Waypoints::InitWaypointIconNames();
  }
  void TearDown() override {
    Waypoints::UnloadWayPointForm();
    Units::Reset();
    WaypointEnv::TearDown();
  }
  // Answers the next dialog: `fill` works the controls, then OK (or Cancel).
  void Answer(std::function<void(FrmWayPoint&)> fill, bool ok = true) {
    WaypointTest::AnswerPointDialog(Prompter(), ok, std::move(fill));
  }
  static void Type(QWidget* w, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(w, &press);
    }
  }
  static PointRecord Sample() {
    PointRecord p = Point("WP001", 1, 181807.38123456789, -5412.6098765432);
    p.AlarmRange = 0.5F;
    p.Icon = 4;
    p.MagVar = 99.0F;
    return p;
  }
  bool Edit(PointRecord& p, bool boundaryMark = false) {
    return Waypoints::EditPointProperties("Edit Way Point", "Database:", "Trip", p, boundaryMark);
  }
};

TEST_F(PointDialogTest, OkKeepsWhatWasNotTouchedAndCancelKeepsEverything) {
  PointRecord p = Sample();
  const PointRecord before = p;
  std::string shownLat, caption, db;
  Answer([&](FrmWayPoint& f) {
    shownLat = f.TxtLat()->text().toStdString();
    caption = f.windowTitle().toStdString();
    db = f.LabDB()->text().toStdString() + f.LabDB2()->text().toStdString();
    f.TxtName()->clear();
    Type(f.TxtName(), "Rock \"A\"");
    Type(f.TxtDesc(), "Say \"hi\"");
    f.ComboWpLabel()->setEditText("Name and Pos");  // names no item
    f.PickWaypointIcon(2 * Waypoints::kPickerRowHeight + 5);  // highlighted, not changed
  });
  ASSERT_TRUE(Edit(p));
  EXPECT_EQ(caption, "Edit Way Point");
  EXPECT_EQ(db, "Database:Trip");
  EXPECT_NE(shownLat.find("30.123"), std::string::npos) << shownLat;
  // The position to the bit, though the texts held only thousandths of a minute.
  EXPECT_EQ(std::memcmp(&p.Position.wgs84, &before.Position.wgs84, sizeof(GeoPosition)), 0);
  EXPECT_EQ(p.MagVar, 99.0F);
  EXPECT_EQ(p.Name, "Rock 'A'");
  EXPECT_EQ(p.Description, "Say 'hi'");
  EXPECT_EQ(p.LabelMode, before.LabelMode);
  EXPECT_EQ(p.Icon, 4);  // no "Change Icon"
  EXPECT_EQ(p.AlarmRange, 0.5F);

  // A typed text that names an item takes it.
  Answer([](FrmWayPoint& f) { f.ComboWpLabel()->setEditText("Position Only"); });
  ASSERT_TRUE(Edit(p));
  EXPECT_EQ(p.LabelMode, 2);

  PointRecord q = Sample();
  Answer([](FrmWayPoint& f) { f.TxtName()->setText("Changed"); }, false);
  EXPECT_FALSE(Edit(q));
  EXPECT_EQ(q.Name, "WP001");
}

TEST_F(PointDialogTest, AnEditedPositionReplacesBothValuesAndTakesItsVariation) {
  PointRecord p = Sample();
  p.HasShiftData = 0;
  Answer([](FrmWayPoint& f) {
    EXPECT_NE(f.TxtLat()->text().toStdString().find(" *"), std::string::npos);
    f.TxtLat()->setText("51 00.000 N");
  });
  ASSERT_TRUE(Edit(p));
  EXPECT_DOUBLE_EQ(p.Position.wgs84.lat, 51 * 3600.0);
  EXPECT_NEAR(p.Position.wgs84.lon, -(1 * 3600 + 30.210 * 60), 1e-3);  // the shown text, parsed
  EXPECT_EQ(p.HasShiftData, 0);
  if (haveModel) {
    EXPECT_LT(std::fabs(p.MagVar), 5.0F) << "the variation of the new place";
  }
  // A position the parser refuses keeps the dialog open with its message.
  PointRecord q = Sample();
  Prompter().QueueForm([](QDialog* dialog) {
    auto* f = qobject_cast<FrmWayPoint*>(dialog);
    f->TxtLat()->setText("north");
    f->ComOK()->click();
    EXPECT_TRUE(f->Tag().empty());
    f->ComCancel()->click();
    return 0;
  });
  EXPECT_FALSE(Edit(q));
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(PointDialogTest, AlarmRangeInTheDistanceUnit) {
  struct Case {
    const char* unit;
    float stored;
    const char* typed;
    bool tick;
    float expected;
  } cases[] = {
      {"Kilometres", 0.5F, "1.0", true, -0.5399568F},
      {"Kilometres", 0.5F, "1.0", false, 0.5399568F},
      {"NauticalMiles", 0.5F, "0,75", false, 0.75F},
      {"NauticalMiles", -0.5F, "0", false, -0.5F},      // not above 0: kept, circle flag too
      {"NauticalMiles", -0.5F, "-2", false, -0.5F},
      {"NauticalMiles", 0.3F, "far", true, 0.3F},
  };
  for (const Case& c : cases) {
    Registry::WriteSetting(Registry::Setting::UnitsDistance, c.unit);
    Units::LoadUnits();
    PointRecord p = Sample();
    p.AlarmRange = c.stored;
    Answer([&](FrmWayPoint& f) {
      f.TxtAlarmRange()->setText(c.typed);
      f.ChkAlarmDisplay()->setChecked(c.tick);
    });
    ASSERT_TRUE(Edit(p));
    EXPECT_FLOAT_EQ(p.AlarmRange, c.expected) << c.unit << " " << c.typed;
  }
  // A stored -0.5 NM opens as 0.500 with the circle ticked.
  Registry::WriteSetting(Registry::Setting::UnitsDistance, "NauticalMiles");
  Units::LoadUnits();
  PointRecord p = Sample();
  p.AlarmRange = -0.5F;
  std::string text, unit;
  bool ticked = false;
  Answer([&](FrmWayPoint& f) {
    text = f.TxtAlarmRange()->text().toStdString();
    unit = f.LabAlarmRangeUnits()->text().toStdString();
    ticked = f.ChkAlarmDisplay()->isChecked();
  });
  ASSERT_TRUE(Edit(p));
  EXPECT_EQ(text, "0.500");
  EXPECT_EQ(unit, "NM");
  EXPECT_TRUE(ticked);
  EXPECT_FLOAT_EQ(p.AlarmRange, -0.5F);
}

TEST_F(PointDialogTest, IconPickerOffersIconsUpToAlterCourse) {
  PointRecord p = Sample();
  std::vector<int> top, end;
  Answer([&](FrmWayPoint& f) {
    top = f.PickerRows();
    f.VScroll1()->setValue(f.VScroll1()->maximum());
    end = f.PickerRows();
    // The last row's icon chosen, then made current.
    f.PickWaypointIcon(static_cast<int>(end.size() - 1) * Waypoints::kPickerRowHeight + 19);
    f.ComIcon()->click();
    // A click below the last row chooses nothing.
    f.PickWaypointIcon(f.PicIcons()->height() + 5);
    EXPECT_EQ(f.ChosenIcon, 35);
  });
  ASSERT_TRUE(Edit(p));
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front(), 0);
  ASSERT_FALSE(end.empty());
  EXPECT_EQ(end.back(), 35);
  EXPECT_EQ(Waypoints::WaypointIconNames[35], "Alter Course");
  EXPECT_EQ(p.Icon, 35);
  // The next opening starts the picker's highlight from the record's icon.
  std::vector<int> again;
  Answer([&](FrmWayPoint& f) { EXPECT_EQ(f.ChosenIcon, 35); });
  ASSERT_TRUE(Edit(p));
}

TEST_F(PointDialogTest, BoundaryMarkHasNoIconPageNorAlarmAndKeepsBoth) {
  PointRecord p = Sample();
  p.Icon = 7;
  p.AlarmRange = -0.25F;
  bool iconPage = true, alarmShown = true;
  Answer([&](FrmWayPoint& f) {
    iconPage = f.IconPageShown();
    alarmShown = f.TxtAlarmRange()->isVisibleTo(&f) || f.ChkAlarmDisplay()->isVisibleTo(&f);
    f.TxtAlarmRange()->setText("3");
    f.ChosenIcon = 2;
    f.ShowCurrentWaypointIcon();
  });
  ASSERT_TRUE(Waypoints::EditPointProperties("Boundary Mark", "Boundary:", "Harbour", p, true));
  EXPECT_FALSE(iconPage);
  EXPECT_FALSE(alarmShown);
  EXPECT_EQ(p.Icon, 7);
  EXPECT_FLOAT_EQ(p.AlarmRange, -0.25F);
  // A waypoint afterwards has its page and controls back.
  Answer([&](FrmWayPoint& f) {
    iconPage = f.IconPageShown();
    alarmShown = f.TxtAlarmRange()->isVisibleTo(&f);
  });
  ASSERT_TRUE(Edit(p));
  EXPECT_TRUE(iconPage);
  EXPECT_TRUE(alarmShown);
}

TEST_F(PointDialogTest, ImagesOfThePages) {
  PointRecord p = Sample();
  p.Description = "Harbour entrance\r\nkeep to starboard";
  const fs::path folder = fs::path(TEST_BINARY_DIR) / "tests" / "velkar" / "waypoints";
  fs::create_directories(folder);
  Answer([&](FrmWayPoint& f) {
    for (int page = 0; page < f.SSTab1()->count(); ++page) {
      f.SSTab1()->setCurrentIndex(page);
      const QImage image = f.grab().toImage();
      EXPECT_FALSE(image.isNull());
      image.save(QString::fromStdString((folder / ("point_dialog_page" + std::to_string(page) + ".png")).string()));
    }
  });
  ASSERT_TRUE(Edit(p));
  EXPECT_TRUE(fs::exists(folder / "point_dialog_page2.png"));
}

TEST_F(PointDialogTest, AttachmentShowsAWholeBitmapAndRefusesOthers) {
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const fs::path good = Home() / "good.bmp";
  ASSERT_TRUE(picture.save(QString::fromStdString(good.string()), "BMP"));
  const std::string bytes = Read(good);
  Write(Home() / "cut.bmp", bytes.substr(0, bytes.size() - 200));
  for (const fs::path& bad : {Home() / "missing.bmp", Home() / "cut.bmp"}) {
    Prompter().Clear();
    Waypoints::ShowAttachment(bad.string());
    ASSERT_EQ(Messages().size(), 1u) << bad;
    EXPECT_EQ(Messages()[0], "An error occurred trying to load the attachment");
  }
  Prompter().Clear();
  QSize shown;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = qobject_cast<Waypoints::FrmAttachment*>(dialog);
    EXPECT_NE(form, nullptr);
    if (form) shown = form->Picture1()->pixmap().size();
    return 0;
  });
  Waypoints::ShowAttachment(good.string());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(shown, QSize(30, 20));
  // The chooser given up keeps the path it was given.
  Prompter().QueueForm([](QDialog* d) {
    d->findChild<QPushButton*>("ComCancel")->click();
    return 0;
  });
  EXPECT_EQ(Waypoints::SelectAttachmentFile("/old/pic.bmp"), "/old/pic.bmp");
}

// A scanned plan of 6000 x 6000 pixels (108 MB as a 24-bit bitmap, 144 MB
// decoded: above Qt's default limit) is viewed whole, scaled to the screen;
// headers claiming 60000 x 60000 pixels are refused at once.
TEST_F(PointDialogTest, LargePicturesAreViewedScaledAndAbsurdOnesRefused) {
  const auto header = [](int32_t width, int32_t height, uint32_t fileSize) {
    std::string h(54, '\0');
    const auto put = [&h](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) h[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    h[0] = 'B';
    h[1] = 'M';
    put(2, fileSize);
    put(10, 54);
    put(14, 40);
    put(18, static_cast<uint32_t>(width));
    put(22, static_cast<uint32_t>(height));
    h[26] = 1;
    h[28] = 24;
    return h;
  };
  constexpr int kSide = 6000;
  const uint32_t stride = kSide * 3;  // a multiple of 4
  const fs::path big = Home() / "big.bmp";
  {
    std::ofstream out(big, std::ios::binary);
    out << header(kSide, kSide, 54 + stride * kSide);
    // Rows bottom up: the lower half green, the upper half blue (B, G, R).
    std::string green(stride, '\0'), blue(stride, '\0');
    for (uint32_t x = 0; x < stride; x += 3) {
      green[x + 1] = static_cast<char>(0xFF);
      blue[x] = static_cast<char>(0xFF);
    }
    for (int y = 0; y < kSide; ++y) out << (y < kSide / 2 ? green : blue);
    ASSERT_TRUE(out.good());
  }
  Prompter().Clear();
  QImage shown;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* form = qobject_cast<Waypoints::FrmAttachment*>(dialog);
    if (form) shown = form->Picture1()->pixmap().toImage();
    return 0;
  });
  Waypoints::ShowAttachment(big.string());
  EXPECT_TRUE(Messages().empty());
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.width(), shown.height());
  EXPECT_GE(shown.width(), 600);
  EXPECT_LT(shown.width(), kSide);
  EXPECT_EQ(shown.pixel(2, 2), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(shown.width() - 3, shown.height() - 3), qRgb(0, 255, 0));
  fs::remove(big);

  // Pictures bounded by what their readers decode: a 16-bit PNG decodes at
  // 8 bytes a pixel (141 MB, past Qt's default limit); a colour JPEG of 272
  // million pixels (1.09 GB at the 4 bytes a pixel it decodes to, past the
  // 1 GiB ceiling) is decoded at the size shown.
  struct Big {
    const char* name;
    QImage::Format format;
    QSize size;
    QRgb colour;
  } bigOnes[] = {
      {"deep.png", QImage::Format_RGBA64, QSize(4200, 4200), qRgb(0, 0, 255)},
      {"wide.jpg", QImage::Format_RGB888, QSize(17000, 16000), qRgb(255, 255, 255)},
  };
  for (const Big& b : bigOnes) {
    SCOPED_TRACE(b.name);
    const fs::path file = Home() / b.name;
    {
      QImage picture(b.size, b.format);
      ASSERT_FALSE(picture.isNull());
      picture.fill(QColor(b.colour));
      ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    }
    Prompter().Clear();
    shown = QImage();
    Prompter().QueueForm([&](QDialog* dialog) {
      auto* form = qobject_cast<Waypoints::FrmAttachment*>(dialog);
      if (form) shown = form->Picture1()->pixmap().toImage();
      return 0;
    });
    Waypoints::ShowAttachment(file.string());
    EXPECT_TRUE(Messages().empty());
    ASSERT_FALSE(shown.isNull());
    EXPECT_LT(shown.width(), b.size.width());
    EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(),
                static_cast<double>(b.size.width()) / b.size.height(), 0.01);
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), b.colour);
    fs::remove(file);
  }

  // 60000 x 60000: a bitmap header alone, and a PNG whose header claims it.
  Write(Home() / "huge.bmp", header(60000, 60000, 0));
  const std::string png =
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 29) +
      "\x0f\xb0\xe2\x15" + std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e\0\0\0\0IEND\xae\x42\x60\x82", 24);
  Write(Home() / "huge.png", png);
  // A whole header, its size readable: the bound is what refuses it.
  EXPECT_EQ(QImageReader(QString::fromStdString((Home() / "huge.png").string())).size(), QSize(60000, 60000));
  for (const char* name : {"huge.bmp", "huge.png"}) {
    Prompter().Clear();
    Waypoints::ShowAttachment((Home() / name).string());
    EXPECT_EQ(Messages(), std::vector<std::string>{"An error occurred trying to load the attachment"}) << name;
  }
}

// Each of the 37 icons against a description of its name: the colour it
// names is the icon's dominant one, the eight arrows point the way they are
// named (measured from the picture), a light's flare leans the named way
// from the light, and the cardinal marks carry their two cones as buoys do.
TEST(WaypointIcons, EachIconShowsWhatItsNameSays) {
  Waypoints::InitWaypointIconNames();
  enum Class { Other, Red, Green, Yellow, Black, Blue };
  const auto classOf = [](QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    if (r >= 180 && g <= 60 && b <= 60) return Red;
    if (g >= 120 && r <= 60 && b <= 60) return Green;
    if (r >= 200 && g >= 170 && b <= 60) return Yellow;
    if (r <= 40 && g <= 40 && b <= 40) return Black;
    if (b >= 150 && r <= 60 && g <= 120) return Blue;
    return Other;
  };
  // Ink: every pixel of the icon that is not the white ground.
  struct Ink {
    std::map<int, int> count;
    std::map<int, QPointF> sum;
    int total = 0;
    QPointF Centre(int c) const { return count.count(c) ? sum.at(c) / count.at(c) : QPointF(-1, -1); }
  };
  const auto inkOf = [&](const QImage& icon) {
    Ink ink;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const QRgb c = icon.pixel(x, y);
        if ((c & 0xFFFFFF) == 0xFFFFFF) continue;
        const int k = classOf(c);
        ++ink.count[k];
        ink.sum[k] += QPointF(x, y);
        ++ink.total;
        ++ink.count[-1];
        ink.sum[-1] += QPointF(x, y);
      }
    return ink;
  };
  // Degrees clockwise from north (screen up) from one point to another.
  const auto bearing = [](QPointF from, QPointF to) {
    const double a = std::atan2(to.x() - from.x(), from.y() - to.y()) * 180 / 3.14159265358979;
    return a < 0 ? a + 360 : a;
  };
  const auto off = [](double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
  };
  // The way a name points: "North East" is 45, "West" 270.
  const auto namedWay = [](const std::string& name) {
    double x = 0, y = 0;
    if (name.find("North") != std::string::npos) y += 1;
    if (name.find("South") != std::string::npos) y -= 1;
    if (name.find("East") != std::string::npos || name.find("NE") != std::string::npos) x += 1;
    if (name.find("West") != std::string::npos) x -= 1;
    if (name.find("SW") != std::string::npos) x -= 1, y -= 1;
    if (name.find("NE") != std::string::npos) y += 1;
    const double a = std::atan2(x, y) * 180 / 3.14159265358979;
    return a < 0 ? a + 360 : a;
  };
  const fs::path shots = fs::path(TEST_BINARY_DIR) / "shots";
  fs::create_directories(shots);
  QImage sheet(37 * 20, 20, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  for (int i = 0; i < 37; ++i) {
    const std::string& name = Waypoints::WaypointIconNames[static_cast<size_t>(i)];
    SCOPED_TRACE(std::to_string(i) + " " + name);
    const QImage icon = IconArt::WaypointIconOnWhite(i);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) sheet.setPixel(20 * i + 2 + x, 2 + y, icon.pixel(x, y));
    const Ink ink = inkOf(icon);
    EXPECT_GT(ink.total, 20) << "an icon is seen";
    int dominant = Other, most = 0;
    for (const auto& [k, n] : ink.count)
      if (k >= 0 && n > most) dominant = k, most = n;
    // The colour a name gives.
    int named = Other;
    if (name.find("Red") == 0 || name.find("Port") == 0) named = Red;
    if (name.find("Starboard") == 0) named = Green;
    if (name.find("Yellow") == 0) named = Yellow;
    if (named != Other) {
      EXPECT_EQ(dominant, named);
    }
    if (name.find("Cardinal") != std::string::npos) {
      EXPECT_GE(ink.count.count(Black) ? ink.count.at(Black) : 0, 20);
      EXPECT_GE(ink.count.count(Yellow) ? ink.count.at(Yellow) : 0, 14);
      // The cones in rows 0-3 and 4-7: a cone points up when its rows widen
      // downwards. North both up, South both down, East base to base, West
      // point to point.
      const auto width = [&](int y) {
        int n = 0;
        for (int x = 0; x < 16; ++x) n += classOf(icon.pixel(x, y)) == Black;
        return n;
      };
      const bool topUp = width(0) < width(3), lowerUp = width(4) < width(7);
      const bool wantTopUp = name.find("North") == 0 || name.find("East") == 0;
      const bool wantLowerUp = name.find("North") == 0 || name.find("West") == 0;
      EXPECT_EQ(topUp, wantTopUp);
      EXPECT_EQ(lowerUp, wantLowerUp);
      EXPECT_NE(width(0), width(3));
      EXPECT_NE(width(4), width(7));
    }
    if (i >= 27 && i <= 34) {
      // The arrow's head outweighs its tail: the ink's centre lies towards it.
      const QPointF centre = ink.Centre(-1);
      EXPECT_GT(std::hypot(centre.x() - 7.5, centre.y() - 7.5), 0.8);
      EXPECT_LT(off(bearing(QPointF(7.5, 7.5), centre), namedWay(name)), 15.0)
          << bearing(QPointF(7.5, 7.5), centre) << " for " << namedWay(name);
    }
    if (name.find("Light") == 0) {
      // The flare (yellow) leans from the light (the black dot) the way
      // named; a light float's flare rises from its mast.
      ASSERT_GT(ink.count.count(Yellow) ? ink.count.at(Yellow) : 0, 10);
      if (name != "Light Float") {
        const double way = bearing(ink.Centre(Black), ink.Centre(Yellow));
        EXPECT_LT(off(way, namedWay(name)), 20.0) << way;
      }
    }
  }
  // Named shapes: the square fills its box, the circle about pi/4 of it, the
  // cross leaves its corners free.
  const auto fill = [&](int i) {
    const QImage icon = IconArt::WaypointIconOnWhite(i);
    int left = 16, right = -1, top = 16, bottom = -1, n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if ((icon.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          ++n;
        }
    return static_cast<double>(n) / ((right - left + 1) * (bottom - top + 1));
  };
  EXPECT_GT(fill(25), 0.95);                       // Red Square
  EXPECT_NEAR(fill(24), 3.14159 / 4, 0.08);        // Red Circle
  EXPECT_NEAR(fill(26), (2 * 14 * 4 - 16) / 196.0, 0.05);  // Red Cross
  EXPECT_TRUE(sheet.scaled(sheet.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .save(QString::fromStdString((shots / "waypoint_icons.png").string())));
}

}  // namespace
