// The point properties dialog through the scripted prompter, as a user fills
// it: the position kept to the bit or replaced when edited, the alarm range
// in the distance unit, the icon picker, the boundary mark's reduced form,
// the quote filter, the label list, the attachment window; images of the
// three pages are saved in the build folder for a look.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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
#include <string>
#include <utility>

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

}  // namespace
