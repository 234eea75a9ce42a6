// The vessel properties dialog on the demo chart in an offscreen main window:
// opening, the fill and the apply after OK, the OK check, and the field
// handlers driven by typing into the form's boxes.
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <locale>

#include "velkar/foundation/units.h"
#include "velkar/navcalc/tides.h"
#include "velkar/vessel/frm_vessel.h"
#include "velkar/vessel/tide_track.h"
#include "velkar/vessel/vessel_dialog.h"
#include "vessel_env.h"
#include "vessel_view_env.h"

namespace {

using namespace VesselViewTest;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;

using Vessel::DialogText;

class VesselDialogTest : public VesselViewEnv {
 protected:
  void SetUp() override {
    VesselViewEnv::SetUp();
    if (HasFatalFailure()) return;
    Tides::Reset();
    VesselHooks::H().AddTrackPoint = [this](const PositionRecord&) { ++trackPoints; };
  }
  void TearDown() override {
    Tides::Reset();
    VesselViewEnv::TearDown();
  }
  // Opens the dialog on a tab; the action works the form and says how it is
  // left ("OK", "Cancel" or "" to leave it as the action left it).
  bool Open(int16_t tab, std::function<std::string(FrmVessel&)> action, std::vector<int> answers = {}) {
    Prompter().QueueForm([action](QDialog* d) {
      auto& f = *static_cast<FrmVessel*>(d);
      f.show();
      QApplication::setActiveWindow(&f);
      const std::string how = action(f);
      if (how == "OK") f.ComOK->click();
      if (how == "Cancel") f.ComCancel->click();
      return d->result();
    });
    for (int a : answers) Prompter().QueueMsgBox(a);
    return Vessel::ShowVesselProperties(tab);
  }
  static QLineEdit* Box(FrmVessel& f, const char* name) { return f.Get<QLineEdit>(name); }
  // Replaces a box's text by typing, as the user would.
  static void Type(FrmVessel& f, const char* name, const QString& text) {
    QLineEdit* box = Box(f, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  // Pastes over a box's whole text.
  static void Paste(FrmVessel& f, const char* name, const QString& text) {
    QLineEdit* box = Box(f, name);
    box->setFocus();
    box->selectAll();
    box->insert(text);
  }
  // A click on a check box or option button, as the user's.
  static void Click(FrmVessel& f, const char* name) { f.Get<QAbstractButton>(name)->click(); }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") out.push_back(r.text);
    return out;
  }
  void DrVessel(double course, double speed, double cog, double sog) {
    PlaceVessel(Vessel::kDeadReckoning, {1200, 800}, cog, sog);
    Vessel::S().vessel.Course = course;
    Vessel::S().vessel.Speed = speed;
  }
  int trackPoints = 0;
};

// Without a chart: the message, False, and nothing else.
class VesselDialogNoChart : public VesselTest::VesselEnv {};

TEST_F(VesselDialogNoChart, RefusesWithTheMessageOnly) {
  ChartMouse::SetMouseMode(ChartMouse::kModePlaceVessel);
  calls.clear();
  EXPECT_FALSE(Vessel::ShowVesselProperties(0));
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "There is no chart displayed.");
  EXPECT_EQ(Prompter().Last().flags, Mb::Exclamation | Mb::OKOnly);
  EXPECT_EQ(Prompter().Last().title, "Quorvel");
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModePlaceVessel);
  EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
  ChartMouse::Reset();
}

// OK without edits stores what was shown, rounded; a ticked but untouched
// "Set position" applies no position.
TEST_F(VesselDialogTest, OkWithoutEditsStoresTheShownRoundedValues) {
  DrVessel(45.4, 5.26, 47.6, 5.34);
  Tides::SetTideSetDrift(10.4F, 0.33F);
  const GeoPosition before = Vessel::S().vessel.Position.wgs84;
  ChartMouse::SetMouseMode(ChartMouse::kModeDivider);
  EXPECT_TRUE(Open(1, [](FrmVessel& f) {
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModeIdle);
    EXPECT_TRUE(f.Get<QCheckBox>("ChkEnabledDR")->isChecked());
    EXPECT_EQ(Box(f, "TxtCourse")->text(), "045");
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "048");
    EXPECT_EQ(Box(f, "TxtSpeed")->text(), "5.3");
    EXPECT_TRUE(Box(f, "TxtSpeed")->isEnabled());
    EXPECT_FALSE(Box(f, "TxtCOG")->isEnabled());
    EXPECT_FALSE(Box(f, "TxtUpdateLat")->isEnabled());
    Click(f, "ChkUpdatePos");
    EXPECT_TRUE(Box(f, "TxtUpdateLat")->isEnabled());
    EXPECT_EQ(Vessel::S().VesselPositionEdited, 0);
    // Pictures of the five tabs beside the test program, for a look by eye.
    const QString shots = QCoreApplication::applicationDirPath() + "/../shots";
    QDir().mkpath(shots);
    for (int i = 0; i < f.SSTab1->count(); ++i) {
      f.SSTab1->setCurrentIndex(i);
      EXPECT_TRUE(f.grab().save(shots + QString("/vessel_tab%1.png").arg(i)));
    }
    f.SSTab1->setCurrentIndex(1);
    return "OK";
  }));
  const Vessel::OwnVesselRecord& v = Vessel::S().vessel;
  EXPECT_DOUBLE_EQ(v.Course, 45);
  EXPECT_NEAR(v.Speed, 5.3, 1e-6);
  EXPECT_DOUBLE_EQ(v.CourseOverGround, 48);
  EXPECT_NEAR(v.SpeedOverGround, 5.3, 1e-6);
  EXPECT_FLOAT_EQ(Tides::GetTideSet(), 10);
  EXPECT_NEAR(Tides::GetTideDrift(), 0.3, 1e-6);
  EXPECT_EQ(v.Position.wgs84.lon, before.lon);
  EXPECT_EQ(v.Position.wgs84.lat, before.lat);
  EXPECT_EQ(v.Mode, Vessel::kDeadReckoning);
  EXPECT_FALSE(Vessel::Dialog().loaded);
}

// The OK check: predictor texts and an unreadable position keep the dialog
// open with the box corrected and the tab shown.
TEST_F(VesselDialogTest, OkCheckCorrectsPredictorAndPosition) {
  DrVessel(90, 5, 90, 5);
  const std::string message = "Predictor interval from 1 to 1440 minutes.";
  struct Case {
    QString typed;
    std::string boxAfter;  // "" accepted
  };
  const Case cases[] = {{"abc", "5"}, {"0", "1"}, {"99999", "1440"}, {"-3", "1"}, {"2.5", ""}};
  for (const Case& c : cases) {
    Prompter().Clear();
    const bool ok = Open(3, [&](FrmVessel& f) {
      if (!f.Get<QCheckBox>("ChkPredictor")->isChecked()) Click(f, "ChkPredictor");
      Type(f, "TxtPredictor", c.typed);
      f.ComOK->click();
      if (c.boxAfter.empty()) return "";
      EXPECT_EQ(Box(f, "TxtPredictor")->text().toStdString(), c.boxAfter) << c.typed.toStdString();
      EXPECT_EQ(f.SSTab1->currentIndex(), 0);
      EXPECT_TRUE(f.isVisible());
      return "Cancel";
    });
    EXPECT_EQ(ok, c.boxAfter.empty()) << c.typed.toStdString();
    if (!c.boxAfter.empty()) {
      EXPECT_EQ(Messages(), std::vector<std::string>{message});
    }
  }
  EXPECT_FLOAT_EQ(Vessel::S().vessel.Predictor.Minutes, 2.5F);
  EXPECT_EQ(Registry::ReadSetting(Setting::VesselPredictorTime), " 2.5");
  EXPECT_EQ(Vessel::S().vessel.Predictor.Enabled, Vessel::kTrue);

  // Off with a text that is no number: accepted, the minutes stay.
  EXPECT_TRUE(Open(0, [&](FrmVessel& f) {
    Click(f, "ChkPredictor");
    EXPECT_FALSE(Box(f, "TxtPredictor")->isEnabled());
    DialogText("TxtPredictor") = "abc";
    return "OK";
  }));
  EXPECT_FLOAT_EQ(Vessel::S().vessel.Predictor.Minutes, 2.5F);
  EXPECT_EQ(Registry::ReadSetting(Setting::VesselPredictor), "False");

  // An unreadable latitude: the parser's message, both boxes emptied, tab 1.
  Prompter().Clear();
  EXPECT_FALSE(Open(0, [&](FrmVessel& f) {
    Click(f, "ChkUpdatePos");
    Type(f, "TxtUpdateLat", "91 XX N");
    f.ComOK->click();
    EXPECT_EQ(Box(f, "TxtUpdateLat")->text(), "");
    EXPECT_EQ(Box(f, "TxtUpdateLong")->text(), "");
    EXPECT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(f.isVisible());
    return "Cancel";
  }));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Invalid Latitude and/or Longitude"), std::string::npos);
}

// A typed position is the new DR base; a vessel off line starts DR there.
TEST_F(VesselDialogTest, TypedPositionIsTheNewBase) {
  Vessel::S().vessel.Mode = Vessel::kOffLine;
  EXPECT_TRUE(Open(1, [&](FrmVessel& f) {
    EXPECT_FALSE(Box(f, "TxtCourse")->isEnabled());
    Click(f, "ChkEnabledDR");
    Click(f, "ChkUpdatePos");
    Type(f, "TxtUpdateLat", "54 50 N");
    Type(f, "TxtUpdateLong", "4 40 E");
    Type(f, "TxtCourse", "120");
    return "OK";
  }));
  const Vessel::OwnVesselRecord& v = Vessel::S().vessel;
  EXPECT_EQ(v.Mode, Vessel::kDeadReckoning);
  EXPECT_DOUBLE_EQ(v.Position.wgs84.lat, 54 * 3600 + 50 * 60);
  EXPECT_DOUBLE_EQ(v.Position.wgs84.lon, 4 * 3600 + 40 * 60);
  EXPECT_DOUBLE_EQ(v.DRBaseLatitude, v.Position.wgs84.lat);
  EXPECT_DOUBLE_EQ(v.Course, 120);
  EXPECT_TRUE(v.Position.inside.at(0));
}

// The mode changes of the DR apply.
TEST_F(VesselDialogTest, DrApplyModeChanges) {
  // FILE DR kept (No): name and track applied, the DR tab not.
  DrVessel(90, 5, 90, 5);
  Vessel::S().vessel.Mode = Vessel::kFileDR;
  EXPECT_TRUE(Open(
      1,
      [&](FrmVessel& f) {
        EXPECT_FALSE(f.Get<QCheckBox>("ChkEnabledDR")->isChecked());
        Click(f, "ChkEnabledDR");
        Type(f, "TxtCourse", "200");
        Type(f, "TxtName", "Skua");
        Click(f, "ChkTrackDisplay");
        return "OK";
      },
      {Mb::No}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Do you wish to cancel FILE DR mode."});
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kFileDR);
  EXPECT_DOUBLE_EQ(Vessel::S().vessel.Course, 90);
  EXPECT_EQ(Vessel::S().vessel.Name, "Skua");
  EXPECT_EQ(Registry::ReadSetting(Setting::VesselName), "Skua");
  EXPECT_EQ(Vessel::S().vessel.TrackDisplay, Vessel::kFalse);

  // DR cleared in modes 1 and 4: off line.
  for (const int16_t mode : {Vessel::kDeadReckoning, Vessel::kGpsNoFix}) {
    DrVessel(90, 5, 90, 5);
    Vessel::S().vessel.Mode = mode;
    EXPECT_TRUE(Open(1, [&](FrmVessel& f) {
      EXPECT_TRUE(f.Get<QCheckBox>("ChkEnabledDR")->isChecked());
      Click(f, "ChkEnabledDR");
      EXPECT_FALSE(Box(f, "TxtCourse")->isEnabled());
      return "OK";
    }));
    EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kOffLine) << mode;
  }

  // No vessel, DR ticked, course and speed but no position: placing starts.
  EXPECT_TRUE(Open(1, [&](FrmVessel& f) {
    Click(f, "ChkEnabledDR");
    Type(f, "TxtSpeed", "6");
    return "OK";
  }));
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModePlaceVessel);
  EXPECT_DOUBLE_EQ(Vessel::S().vessel.Speed, 6);
}

// A changed COG moves the DR base to the present position and time; the
// course-change point takes the change the short way round.
TEST_F(VesselDialogTest, ChangedCogMovesTheBaseAndChecksTheCourseChange) {
  Vessel::OwnVesselRecord& v = Vessel::S().vessel;
  v.TrackMode = v.TrackCourseMode = Vessel::kTrue;
  v.TrackCourseChange = 30;
  struct Case {
    double oldCog;
    const char* typed;
    int points;
  };
  for (const Case c : {Case{350, "10", 0}, Case{90, "180", 1}}) {
    DrVessel(c.oldCog, 5, c.oldCog, 5);
    v.TrackMode = v.TrackCourseMode = Vessel::kTrue;
    v.Position.wgs84.lon += 100;  // moved on since the base was set
    Clock().AdvanceSeconds(60);
    trackPoints = 0;
    EXPECT_TRUE(Open(1, [&](FrmVessel& f) {
      Type(f, "TxtCourse", c.typed);
      EXPECT_EQ(Box(f, "TxtCOG")->text(), QString::fromStdString(Vb::Format(std::atof(c.typed), "000")));
      return "OK";
    }));
    EXPECT_EQ(trackPoints, c.points) << c.typed;
    EXPECT_DOUBLE_EQ(v.DRBaseLongitude, v.Position.wgs84.lon);
    EXPECT_FLOAT_EQ(v.DRBaseTime, Clock().Timer());
    EXPECT_DOUBLE_EQ(v.CourseOverGround, std::atof(c.typed));
  }
}

// The track tab: the settings written, the conditions kept while recording
// is off, and a stored colour with no item kept.
TEST_F(VesselDialogTest, TrackTabSettings) {
  DrVessel(90, 5, 90, 5);
  Vessel::OwnVesselRecord& v = Vessel::S().vessel;
  v.TrackMode = v.TrackTimeMode = Vessel::kTrue;
  v.TrackTimeInterval = 15;
  v.TrackColour = 2;
  const Registry::SettingIndex conditions[] = {Setting::VesselTrackTimeMode,   Setting::VesselTrackTimeInterval,
                                               Setting::VesselTrackCourseMode, Setting::VesselTrackCourseChange,
                                               Setting::VesselTrackDistanceMode, Setting::VesselTrackDistance};
  for (auto s : conditions) Registry::WriteSetting(s, "kept");
  EXPECT_TRUE(Open(3, [&](FrmVessel& f) {
    auto* colours = f.Get<QComboBox>("ColourCombo");
    EXPECT_EQ(colours->count(), 16);
    EXPECT_EQ(colours->currentText(), "Green");
    colours->setCurrentIndex(10);
    emit colours->activated(10);
    Click(f, "ChkTrackOn");
    EXPECT_FALSE(Box(f, "TxtTrackTime")->isEnabled());
    EXPECT_FALSE(f.Get<QCheckBox>("ChkTrackTime")->isEnabled());
    DialogText("TxtTrackTime") = "30";
    return "OK";
  }));
  EXPECT_EQ(Registry::ReadSetting(Setting::VesselTrackColour), " 10");
  EXPECT_EQ(v.TrackColour, 10);
  EXPECT_EQ(Registry::ReadSetting(Setting::VesselTrackMode), "False");
  for (auto s : conditions) EXPECT_EQ(Registry::ReadSetting(s), "kept");
  EXPECT_FLOAT_EQ(v.TrackTimeInterval, 15);

  // A hand-edited colour: no item is shown and the value stays.
  v.TrackColour = 99;
  EXPECT_TRUE(Open(3, [&](FrmVessel& f) {
    EXPECT_EQ(f.Get<QComboBox>("ColourCombo")->currentIndex(), -1);
    return "OK";
  }));
  EXPECT_EQ(v.TrackColour, 99);
}

// GPS mode with tidal stream data: nothing on the GPS tab can be edited and
// OK stores the water track derived from the ground track and the stream.
TEST_F(VesselDialogTest, GpsModeWithTideDataStoresTheDerivedWaterTrack) {
  DrVessel(0, 0, 90, 6);
  Vessel::S().vessel.Mode = Vessel::kGps;
  Tides::SetUseTideData(true);
  Tides::SetTideSetDrift(0, 2);  // 2 kn setting north
  EXPECT_TRUE(Open(2, [&](FrmVessel& f) {
    for (const char* name : {"OptGPS0", "OptGPS1", "TxtCourseGPS", "TxtSpeedGPS", "TxtSetGPS", "TxtDriftGPS"})
      EXPECT_FALSE(f.Control(name)->isEnabled()) << name;
    return "OK";
  }));
  // Ground 090 at 6 kn less 2 kn north: water track 108.4 at 6.32 kn.
  EXPECT_DOUBLE_EQ(Vessel::S().vessel.Course, 108);
  EXPECT_NEAR(Vessel::S().vessel.Speed, 6.3, 1e-6);
  EXPECT_EQ(Vessel::S().GpsWaterTrackEntered, Vessel::kFalse);
}

// ---- the field handlers, typed into the form

TEST_F(VesselDialogTest, DrBoxesCheckAndRecomputeWhileTyping) {
  DrVessel(0, 0, 0, 0);
  EXPECT_FALSE(Open(1, [&](FrmVessel& f) {
    Type(f, "TxtSpeed", "10");
    // A point alone waits; the 5 then recomputes.
    Type(f, "TxtCourse", ".");
    EXPECT_EQ(Box(f, "TxtCourse")->text(), ".");
    QTest::keyClicks(Box(f, "TxtCourse"), "5");
    EXPECT_EQ(Box(f, "TxtCourse")->text(), ".5");
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "001");
    Type(f, "TxtCourse", "90");
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "090");
    EXPECT_EQ(Box(f, "TxtSOG")->text(), "10.0");
    // 365: the warning, "0", the focus kept; 360 accepted.
    Type(f, "TxtCourse", "365");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Vessel course should be between 0 and 360 degrees."});
    EXPECT_EQ(Prompter().Last().flags, Mb::Information | Mb::OKCancel);
    EXPECT_EQ(Box(f, "TxtCourse")->text(), "0");
    EXPECT_TRUE(Box(f, "TxtCourse")->hasFocus());
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "000");
    Type(f, "TxtCourse", "360");
    EXPECT_EQ(Box(f, "TxtCourse")->text(), "360");
    EXPECT_EQ(Messages().size(), 1u);
    // A negative set.
    Prompter().Clear();
    Paste(f, "TxtSet", "-5");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Tidal set should be between 0 and 360 degrees."});
    EXPECT_EQ(Box(f, "TxtSet")->text(), "0");
    // Deleting the speed: "0" at once and the ground track follows.
    Box(f, "TxtSpeed")->setFocus();
    Box(f, "TxtSpeed")->selectAll();
    QTest::keyClick(Box(f, "TxtSpeed"), Qt::Key_Backspace);
    EXPECT_EQ(Box(f, "TxtSpeed")->text(), "0");
    EXPECT_EQ(Box(f, "TxtSOG")->text(), "0.0");
    // A drift of 2 kn setting east on a speed of 0: the ground track is the stream.
    Type(f, "TxtSet", "90");
    Type(f, "TxtDrift", "2");
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "090");
    EXPECT_EQ(Box(f, "TxtSOG")->text(), "2.0");
    // A quote in the name becomes an apostrophe.
    Type(f, "TxtName", "Sea \"Lion\"");
    EXPECT_EQ(Box(f, "TxtName")->text(), "Sea 'Lion'");
    return "Cancel";
  }));
  EXPECT_DOUBLE_EQ(Vessel::S().vessel.Course, 0);  // Cancel applies nothing
}

// The same typing with a decimal comma, under a German locale.
TEST_F(VesselDialogTest, DecimalCommaReadsAsThePoint) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  DrVessel(0, 0, 0, 0);
  EXPECT_TRUE(Open(1, [&](FrmVessel& f) {
    Type(f, "TxtCourse", ",");
    EXPECT_EQ(Box(f, "TxtCourse")->text(), ",");
    Type(f, "TxtCourse", "90,5");
    Type(f, "TxtSpeed", "1,234");
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "091");
    EXPECT_EQ(Box(f, "TxtSOG")->text(), "1.2");
    return "OK";
  }));
  QLocale::setDefault(saved);
  EXPECT_NEAR(Vessel::S().vessel.Speed, 1.234, 1e-6);
  // The course to a whole degree, halves to even.
  EXPECT_DOUBLE_EQ(Vessel::S().vessel.Course, 90);
}

// Only the pair chosen by the options reacts on the GPS tab.
TEST_F(VesselDialogTest, GpsTabLivePairFollowsTheOption) {
  DrVessel(90, 6, 90, 6);
  Vessel::S().vessel.Mode = Vessel::kGps;
  EXPECT_TRUE(Open(2, [&](FrmVessel& f) {
    EXPECT_TRUE(f.Get<QRadioButton>("OptGPS0")->isChecked());
    EXPECT_FALSE(Box(f, "TxtSetGPS")->isEnabled());
    // Water track 000 at 6 over ground 090 at 6: the stream sets 135 at 8.5.
    Type(f, "TxtCourseGPS", "0");
    EXPECT_EQ(Box(f, "TxtSetGPS")->text(), "135");
    EXPECT_EQ(Box(f, "TxtDriftGPS")->text(), "8.5");
    Click(f, "OptGPS1");
    EXPECT_TRUE(Box(f, "TxtSetGPS")->isEnabled());
    EXPECT_FALSE(Box(f, "TxtCourseGPS")->isEnabled());
    // Now the stream is typed and the water track follows.
    Type(f, "TxtDriftGPS", "0");
    EXPECT_EQ(Box(f, "TxtCourseGPS")->text(), "090");
    EXPECT_EQ(Box(f, "TxtSpeedGPS")->text(), "6.0");
    return "OK";
  }));
  EXPECT_DOUBLE_EQ(Vessel::S().vessel.Course, 90);
  EXPECT_EQ(Vessel::S().GpsWaterTrackEntered, Vessel::kFalse);
}

// Ticking "Enable Dead Reckoning" in GPS mode: No unchecks; Yes stops GPS at
// once, and Cancel afterwards leaves the vessel off line.
TEST_F(VesselDialogTest, ModeChangeFromGps) {
  DrVessel(90, 6, 90, 6);
  Vessel::S().vessel.Mode = Vessel::kGps;
  EXPECT_FALSE(Open(
      1,
      [&](FrmVessel& f) {
        Click(f, "ChkEnabledDR");
        EXPECT_FALSE(f.Get<QCheckBox>("ChkEnabledDR")->isChecked());
        EXPECT_FALSE(Box(f, "TxtCourse")->isEnabled());
        return "Cancel";
      },
      {Mb::No}));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Prompter().Records()[1].text, "You are currently in GPS mode.\nConfirm change to dead reckoning mode.");
  EXPECT_EQ(Prompter().Records()[1].title, "Mode Change");
  EXPECT_EQ(Prompter().Records()[1].flags, Mb::Question | Mb::YesNo);
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kGps);

  EXPECT_FALSE(Open(
      1,
      [&](FrmVessel& f) {
        Click(f, "ChkEnabledDR");
        EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kOffLine);
        EXPECT_TRUE(Box(f, "TxtCourse")->isEnabled());
        // The close box is Cancel.
        f.close();
        EXPECT_FALSE(f.isVisible());
        return "";
      },
      {Mb::Yes}));
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kOffLine);
}

// While the dialog is open the main loop moves a DR vessel on, and its
// update recomputes the ground track boxes.
TEST_F(VesselDialogTest, MainLoopMovesTheVesselWhileTheDialogIsOpen) {
  DrVessel(90, 6, 90, 6);
  const double lon = Vessel::S().vessel.Position.wgs84.lon;
  EXPECT_FALSE(Open(1, [&](FrmVessel& f) {
    DialogText("TxtCOG") = "999";  // a stale box
    f.Refresh();
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "999");
    Clock().AdvanceSeconds(600);
    MainLoop::MainTimerTick();
    EXPECT_EQ(Box(f, "TxtCOG")->text(), "090");
    return "Cancel";
  }));
  EXPECT_GT(Vessel::S().vessel.Position.wgs84.lon, lon + 60);
}

}  // namespace
