// The instrument settings dialogs: filling, the OK rules, what is written.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "outside/communications/binding/communications_binding.h"
#include "ui_fixture.h"

namespace {

namespace Set = Registry::Setting;
using Comm::CommSettings;

// Works the GPS, AIS, ARPA, gyro and autopilot settings dialogs by mouse and keyboard and compares
// three places: the widgets, the settings in memory and the text in the registry. A test prepares
// the settings or the registry, queues its actions with OnForm and calls a Show function, which
// fills the dialog and runs the actions; what OK stored, or Cancel left alone, is checked after
// that. The prompter records forms and messages in the order they appear, so the number of records
// shows whether anything was asked. Dialogs are kept between showings and unloaded at teardown, so
// a second showing in a test meets the same widgets, refilled.
class PortDialogsTest : public PortsUiTest {
 protected:
  // A reference to the live settings, so what OK stores can be read through it afterwards.
  CommSettings& Settings() { return Comm::S().settings; }
  // Selecting the old text first makes the typed keys replace it. The name may belong to a line
  // edit or to an editable combo box, whose keys must go to the line edit inside it.
  static void Type(QWidget* form, const char* name, const std::string& text) {
    if (auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name))) {
      box->selectAll();
      QTest::keyClicks(box, QString::fromStdString(text));
      return;
    }
    auto* list = Child<QComboBox>(form, name);
    // Child has already recorded the failure, so returning is enough.
    if (!list) return;
    list->setFocus();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QString::fromStdString(text));
  }
  static std::string Text(QWidget* form, const char* name) {
    // findChild is quiet when it finds nothing, while Child records a failure, so Child is kept
    // for the last possibility.
    if (auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text().toStdString();
    return Child<QComboBox>(form, name)->currentText().toStdString();
  }
  // QAbstractButton covers check boxes and option buttons alike.
  static bool Ticked(QWidget* form, const char* name) { return Child<QAbstractButton>(form, name)->isChecked(); }
  static bool Enabled(QWidget* form, const char* name) { return Child<QWidget>(form, name)->isEnabled(); }
};

TEST_F(PortDialogsTest, GpsDialogIsFilledFromTheSettings) {
  CommSettings& c = Settings();
  c.Fixora = 3;
  c.GPSBaudRate = 9600;
  // These switches are numbers: -1 is on and 0 is off, unlike the bool settings further down.
  c.DiffGPS = -1;
  c.AutopilotActive = 0;
  c.AutopilotAdvance = -1;
  c.NMEA_GGA = false;
  c.NMEA_RMC = true;
  c.Checksums = true;
  c.GPSDelay = 25;
  c.WPMode = 3;
  // A copy by value, since `c` refers to the live settings and would change along with them.
  const CommSettings before = c;
  OnForm([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Navigator\\GPS Settings");
    EXPECT_EQ(Text(d, "TxtFixora"), "3");
    EXPECT_EQ(Text(d, "TxtGPSBaudRate"), "9600");
    EXPECT_TRUE(Ticked(d, "ChkDiffGPS"));
    EXPECT_FALSE(Ticked(d, "ChkAutoPilot"));
    EXPECT_TRUE(Ticked(d, "ChkAutoAdvance"));
    EXPECT_FALSE(Ticked(d, "OptGGA"));
    EXPECT_TRUE(Ticked(d, "OptRMC"));
    EXPECT_TRUE(Ticked(d, "chkChecksums"));
    EXPECT_EQ(Text(d, "TxtGPSDelay"), "25");
    // The setting holds an index into the list, and the box shows the text at that place.
    EXPECT_EQ(Text(d, "TxtWPMode"), "LEICA");
    EXPECT_TRUE(Child<QPushButton>(d, "ComOK")->isDefault());
    // Centred across the screen, its top at a quarter of the free height.
    const QRect area = d->screen()->availableGeometry();
    // In an area 1000 wide and 800 high, a dialog of 400 by 400 stands 300 from the left and 100
    // from the top.
    EXPECT_EQ(d->x(), area.left() + (area.width() - d->width()) / 2);
    EXPECT_EQ(d->y(), area.top() + (area.height() - d->height()) / 4);
    SaveRendered(d->grab().toImage(), "frm_comm");
    Click(d, "ComCancel");
  });
  Comm::ShowGPSSettings();
  // No queued answer is left over, so the form was shown and the checks in the lambda did run.
  EXPECT_EQ(Prompter().Unanswered(), 0);
  // Cancel copies and writes nothing.
  EXPECT_EQ(Settings().Fixora, before.Fixora);
  // The values above were set in memory alone, so the registry still gives its defaults; OK would
  // have written 3 for both.
  EXPECT_EQ(Registry::ReadSetting(Set::Fixora), "1");
  EXPECT_EQ(Registry::ReadSetting(Set::WPMode), "0");
}

// A port text that is no number keeps the dialog open without a message, whereas a number out of
// range brings one up.
TEST_F(PortDialogsTest, OkNeedsANumberInThePortBox) {
  Settings().Fixora = 2;
  OnForm([](QDialog* d) {
    Type(d, "TxtFixora", "COM1");
    Click(d, "ComOK");
    // Still open, no message, no answer.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(static_cast<Common::DialogForm*>(d)->Tag(), "");
    d->close();  // the close box
    EXPECT_FALSE(d->isVisible());
  });
  Comm::ShowGPSSettings();
  EXPECT_TRUE(Prompter().Records().size() == 1u);  // only the form itself
  EXPECT_EQ(Settings().Fixora, 2);
  // Memory held 2 and the registry still gives 1, so the close box wrote nothing.
  EXPECT_EQ(Registry::ReadSetting(Set::Fixora), "1");
}

TEST_F(PortDialogsTest, PortNumbersAreTakenAbsoluteAndRoundedHalfToEven) {
  const struct {
    const char* typed;
    int16_t stored;
  } cases[] = {{"-3", 3}, {"2.5", 2}, {"3.5", 4}, {" 7 ", 7}, {"1E1", 10}, {"32767", 32767}};
  // The typed text is read as a number, stripped of its sign and rounded: "2.5" gives 2 and "3.5"
  // gives 4. Spaces around it and an exponent are accepted, and 32767 is the most an int16_t
  // holds.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    OnForm([&](QDialog* d) {
      Type(d, "TxtFixora", k.typed);
      Click(d, "ComOK");
      EXPECT_FALSE(d->isVisible());
    });
    Comm::ShowGPSSettings();
    EXPECT_EQ(Settings().Fixora, k.stored);
    // Memory and registry must agree after OK, the registry holding the rounded number and not the
    // text typed.
    EXPECT_EQ(Registry::ReadSetting(Set::Fixora), std::to_string(k.stored));
  }
}

TEST_F(PortDialogsTest, OkWritesEverySettingOfTheDialogChangedOrNot) {
  Registry::WriteSetting(Set::GPSDelay, "soon");  // not a number: read as its default
  Registry::WriteSetting(Set::Checksums, "maybe");
  // Loading turns the two unreadable texts into the defaults, 20 and False, before the dialog is
  // filled.
  Comm::LoadCommSettings();
  OnForm([](QDialog* d) { Click(d, "ComOK"); });
  Comm::ShowGPSSettings();
  // OK writes the value in force, so "soon" is replaced although nobody touched the box.
  EXPECT_EQ(Registry::ReadSetting(Set::GPSDelay), "20");
  EXPECT_EQ(Registry::ReadSetting(Set::Checksums), "False");
  EXPECT_EQ(Registry::ReadSetting(Set::NMEA_GGA), "True");
  EXPECT_EQ(Registry::ReadSetting(Set::NMEA_AIVDO), "False");
  EXPECT_EQ(Registry::ReadSetting(Set::DiffGPS), "0");
  // The AIS settings are not the GPS dialog's.
  Registry::WriteSetting(Set::AISTimeout, "77");
  OnForm([](QDialog* d) { Click(d, "ComOK"); });
  Comm::ShowGPSSettings();
  // The 77 was written without a reload, so memory holds another value; a GPS dialog that wrote
  // this setting would have replaced it.
  EXPECT_EQ(Registry::ReadSetting(Set::AISTimeout), "77");
}

TEST_F(PortDialogsTest, NumbersBeyondTheirFieldAreRefusedNamingTheField) {
  const struct {
    const char* box;
    const char* typed;
    const char* message;
  } cases[] = {
      {"TxtFixora", "40000", "\"Comm Port for GPS\" takes a port number from 0 to 32767."},
      {"TxtFixora", "-32768", "\"Comm Port for GPS\" takes a port number from 0 to 32767."},
      {"TxtGPSBaudRate", "0", "\"Baud Rate\" takes a rate from 50 to 4000000."},
      {"TxtGPSBaudRate", "5000000000", "\"Baud Rate\" takes a rate from 50 to 4000000."},
      {"TxtGPSDelay", "1E12", "\"Timeout (Seconds)\" is too large."},
  };
  // Without its sign -32768 is 32768, one above the limit. The rate 0 is below 50, and 5000000000
  // would not fit in 32 bits.
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.box) + " " + k.typed);
    Prompter().Clear();
    OnForm([&](QDialog* d) {
      Type(d, k.box, k.typed);
      Click(d, "ComOK");
      EXPECT_TRUE(d->isVisible());
      // The refusal leaves the dialog open, so the test leaves it by Cancel.
      Click(d, "ComCancel");
    });
    Comm::ShowGPSSettings();
    // Record 0 is the form and record 1 the message shown from within it.
    ASSERT_EQ(Prompter().Records().size(), 2u);
    EXPECT_EQ(Prompter().Records()[1].text, k.message);
    EXPECT_EQ(Prompter().Records()[1].flags, Platform::Mb::Exclamation);
    // One refused box stops the whole OK, so all three fields must still have their defaults.
    EXPECT_EQ(Settings().Fixora, 1);
    EXPECT_EQ(Settings().GPSBaudRate, 4800);
    EXPECT_EQ(Settings().GPSDelay, 20);
  }
}

// A rate that is no number does not hold up OK as a port would: the dialog closes and the old rate
// stays.
TEST_F(PortDialogsTest, ABaudRateOrTimeOutWithoutANumberKeepsItsValue) {
  Settings().GPSBaudRate = 38400;
  OnForm([](QDialog* d) {
    Type(d, "TxtGPSBaudRate", "fast");
    Type(d, "TxtGPSDelay", "");
    Click(d, "ComOK");
  });
  Comm::ShowGPSSettings();
  EXPECT_EQ(Settings().GPSBaudRate, 38400);
  // 38400 was set in memory alone; it is OK that brings it to the registry.
  EXPECT_EQ(Registry::ReadSetting(Set::GPSBaudRate), "38400");
  EXPECT_EQ(Registry::ReadSetting(Set::GPSDelay), "20");
}

// The settings can have several sentences on at once, but the options show one. With GGA, GLL and
// RMC all true, RMC is the one ticked, and OK then stores False for the other two.
TEST_F(PortDialogsTest, ExactlyOnePositionSentenceIsLeftOn) {
  Settings().NMEA_GGA = true;
  Settings().NMEA_GLL = true;
  Settings().NMEA_RMC = true;
  OnForm([](QDialog* d) {
    EXPECT_FALSE(Ticked(d, "OptGGA"));
    EXPECT_FALSE(Ticked(d, "OptGLL"));
    EXPECT_TRUE(Ticked(d, "OptRMC"));
    Click(d, "ComOK");
  });
  Comm::ShowGPSSettings();
  EXPECT_FALSE(Settings().NMEA_GGA);
  EXPECT_FALSE(Settings().NMEA_GLL);
  EXPECT_TRUE(Settings().NMEA_RMC);
  EXPECT_EQ(Registry::ReadSetting(Set::NMEA_GGA), "False");
  EXPECT_EQ(Registry::ReadSetting(Set::NMEA_RMC), "True");

  // The kept dialog is refilled: a later choice of AIVDO clears RMC.
  OnForm([](QDialog* d) {
    EXPECT_TRUE(Ticked(d, "OptRMC"));
    Click(d, "OptAIVDO");
    EXPECT_FALSE(Ticked(d, "OptRMC"));
    Child<QComboBox>(d, "TxtWPMode")->setCurrentIndex(2);
    Click(d, "ComOK");
  });
  Comm::ShowGPSSettings();
  EXPECT_TRUE(Settings().NMEA_AIVDO);
  EXPECT_FALSE(Settings().NMEA_RMC);
  // The list index is stored as it is, both here and in the registry.
  EXPECT_EQ(Settings().WPMode, 2);
  EXPECT_EQ(Registry::ReadSetting(Set::WPMode), "2");
}

TEST_F(PortDialogsTest, AutopilotOutputWithAnActiveWaypointIsConfirmed) {
  int16_t activeKind = 1;
  // The hook holds activeKind by reference, so setting it to 0 further down changes the answer
  // without a new hook.
  Comm::DH().GetActiveWaypointKind = [&activeKind] { return activeKind; };
  OnForm([](QDialog* d) {
    // The question comes up while the click is handled, and the No queued below takes the tick off
    // again before the next line looks.
    Click(d, "ChkAutoPilot");
    EXPECT_FALSE(Ticked(d, "ChkAutoPilot"));
    Click(d, "ComCancel");
  });
  // Queued after the form, since the question is asked from inside the form's actions.
  Prompter().QueueMsgBox(Platform::Mb::No);
  Comm::ShowGPSSettings();
  ASSERT_EQ(Prompter().Records().size(), 2u);
  const Platform::PromptRecord& asked = Prompter().Records()[1];
  EXPECT_EQ(asked.text,
            "There is an active waypoint.\r\nActivating autopilot output may cause a significant course "
            "change.\r\nAre you sure you wish to continue.");
  EXPECT_EQ(asked.flags, Platform::Mb::YesNo | Platform::Mb::Question);

  Prompter().Clear();
  OnForm([](QDialog* d) {
    Click(d, "ChkAutoPilot");
    Click(d, "ComOK");
  });
  Prompter().QueueMsgBox(Platform::Mb::Yes);
  Comm::ShowGPSSettings();
  // Yes keeps the tick, and OK stores it as -1.
  EXPECT_EQ(Settings().AutopilotActive, -1);
  EXPECT_EQ(Registry::ReadSetting(Set::AutopilotActive), "-1");

  // No active waypoint: nothing is asked; unticking never asks.
  activeKind = 0;
  Prompter().Clear();
  OnForm([](QDialog* d) {
    // The box starts ticked from the saved -1: the first click clears it and the second ticks it
    // again. The second is the one that could ask, and kind 0 keeps it quiet.
    Click(d, "ChkAutoPilot");
    Click(d, "ChkAutoPilot");
    EXPECT_TRUE(Ticked(d, "ChkAutoPilot"));
    Click(d, "ComOK");
  });
  Comm::ShowGPSSettings();
  // The one record is the form itself.
  EXPECT_EQ(Prompter().Records().size(), 1u);
}

// The tick on ChkAISUseFixora decides whether the port and rate boxes can be used. It starts set,
// so they start greyed, and the three clicks below enable, grey and enable them again.
TEST_F(PortDialogsTest, AisDialogKeepsTheFractionAndFollowsTheGpsPortBox) {
  CommSettings& c = Settings();
  c.AISUseFixora = true;
  c.AISEnable = -1;
  c.AISLabels = 1;
  c.AISPort = 4;
  OnForm([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "AIS Settings");
    EXPECT_TRUE(Ticked(d, "ChkAISEnable"));
    EXPECT_TRUE(Ticked(d, "ChkAISNames"));
    EXPECT_EQ(Text(d, "TxtTargetTimeout"), "300");
    SaveRendered(d->grab().toImage(), "frm_comm_ais");
    // Greyed at load, then at every click of the box.
    EXPECT_FALSE(Enabled(d, "TxtAISPort"));
    EXPECT_FALSE(Enabled(d, "TxtAISBaudRate"));
    Click(d, "ChkAISUseFixora");
    EXPECT_TRUE(Enabled(d, "TxtAISPort"));
    EXPECT_TRUE(Enabled(d, "TxtAISBaudRate"));
    Click(d, "ChkAISUseFixora");
    EXPECT_FALSE(Enabled(d, "TxtAISPort"));
    // The third click leaves the box clear, because Qt passes no typed keys to a disabled widget
    // and a rate is typed below.
    Click(d, "ChkAISUseFixora");
    // Neither default nor cancel button.
    EXPECT_FALSE(Child<QPushButton>(d, "OKButton")->isDefault());
    // A QDialog closes on Escape by itself, so staying open is behaviour this dialog has to add.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    Type(d, "TxtTargetTimeout", "120.5");
    Type(d, "TxtAISBaudRate", "9600");
    Click(d, "ChkAISNames");
    Click(d, "OKButton");
  });
  Comm::ShowAISSettings();
  // The time-out is a double and is not rounded as a port number is, so 120.5 survives in memory
  // and in the registry.
  EXPECT_DOUBLE_EQ(c.AISTimeout, 120.5);
  EXPECT_EQ(Registry::ReadSetting(Set::AISTimeout), "120.5");
  EXPECT_FALSE(c.AISUseFixora);
  // Labels are stored as 1 or 0, not as the -1 of the enable switches.
  EXPECT_EQ(c.AISLabels, 0);
  EXPECT_EQ(Registry::ReadSetting(Set::AISLabels), "0");
  EXPECT_EQ(c.AISBaudRate, 9600);
  EXPECT_EQ(Registry::ReadSetting(Set::AISBaudRate), "9600");
  // The ARPA rate is stored apart.
  EXPECT_EQ(c.ARPABaudRate, 4800);
  EXPECT_EQ(Registry::ReadSetting(Set::ARPABaudRate), "4800");
  // Reading the registry again shows that the two rates come from separate entries: 9600 for one
  // leaves the other at 4800.
  Comm::LoadCommSettings();
  EXPECT_EQ(c.AISBaudRate, 9600);
  EXPECT_EQ(c.ARPABaudRate, 4800);
}

TEST_F(PortDialogsTest, ClearAllEmptiesTheTargetsWhateverTheAnswer) {
  // Starting from no targets ties the count below to the one sentence decoded here.
  Communications::ClearAis();
  Communications::DecodeAIS("!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A");
  // Without a target to begin with, the 0 at the end would prove nothing.
  ASSERT_GT(Communications::GetNoAisTargets(), 0);
  OnForm([](QDialog* d) {
    Click(d, "ClearTargets");
    // Cancel gives up the settings but not the clearing, which is done at the click.
    Click(d, "CancelButton");
  });
  Comm::ShowAISSettings();
  EXPECT_EQ(Communications::GetNoAisTargets(), 0);
  // Still the default, so Cancel wrote no setting.
  EXPECT_EQ(Registry::ReadSetting(Set::AISPort), "2");
}

TEST_F(PortDialogsTest, ArpaDialogRoundTrip) {
  Settings().ARPAEnable = -1;
  Settings().ARPALabels = 1;
  Settings().ARPADelay = 30;
  OnForm([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), " ARPA Settings");
    EXPECT_TRUE(Ticked(d, "ChkARPAEnable"));
    EXPECT_TRUE(Ticked(d, "ChkARPANames"));
    EXPECT_EQ(Text(d, "TxtARPADelay"), "30");
    SaveRendered(d->grab().toImage(), "frm_comm_arpa");
    // 6.5 is a half and goes to the even 6; the delay loses its sign and becomes 45.
    Type(d, "TxtARPAPort", "6.5");
    Type(d, "TxtARPADelay", "-45");
    Click(d, "ChkARPAEnable");
    QTest::keyClick(d, Qt::Key_Return);  // OK is the default button
  });
  Comm::ShowARPASettings();
  EXPECT_EQ(Settings().ARPAPort, 6);
  EXPECT_EQ(Settings().ARPADelay, 45);
  EXPECT_EQ(Settings().ARPAEnable, 0);
  EXPECT_EQ(Registry::ReadSetting(Set::ARPAEnable), "0");
  // The labels box was not touched, yet OK writes it with the rest.
  EXPECT_EQ(Registry::ReadSetting(Set::ARPALabels), "1");
  EXPECT_EQ(Registry::ReadSetting(Set::ARPAPort), "6");

  // Escape cancels.
  OnForm([](QDialog* d) {
    Type(d, "TxtARPAPort", "9");
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  Comm::ShowARPASettings();
  // The 9 was dropped, and the 6 of the first showing stands.
  EXPECT_EQ(Settings().ARPAPort, 6);
}

// The port, the rate and the test button can be used under OptUseGyroPort and are greyed under the
// other two options. The test goes from one greyed option to the other by way of the enabled one,
// so both changes are seen.
TEST_F(PortDialogsTest, GyroOptionsGreyThePortSettings) {
  OnForm([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Gyro Settings");
    SaveRendered(d->grab().toImage(), "frm_comm_gyro");
    EXPECT_TRUE(Ticked(d, "OptUseFixora"));
    for (const char* name : {"TxtGyroPort", "TxtGyroBaudRate", "ComTestPort"}) EXPECT_FALSE(Enabled(d, name)) << name;
    Click(d, "OptUseGyroPort");
    for (const char* name : {"TxtGyroPort", "TxtGyroBaudRate", "ComTestPort"}) EXPECT_TRUE(Enabled(d, name)) << name;
    Click(d, "OptNoGyro");
    for (const char* name : {"TxtGyroPort", "TxtGyroBaudRate", "ComTestPort"}) EXPECT_FALSE(Enabled(d, name)) << name;
    Click(d, "OptUseGyroPort");
    Type(d, "TxtGyroPort", "3");
    Click(d, "ComOK");
  });
  Comm::ShowGyroSettings();
  // The three flags describe one choice, so OK must clear two when it sets the third.
  EXPECT_FALSE(Settings().GyroUseCOG);
  EXPECT_FALSE(Settings().GyroUseFixora);
  EXPECT_TRUE(Settings().GyroUseGyroPort);
  EXPECT_EQ(Settings().GyroPort, 3);
  EXPECT_EQ(Registry::ReadSetting(Set::GyroUseFixora), "False");
  EXPECT_EQ(Registry::ReadSetting(Set::GyroUseGyroPort), "True");
  EXPECT_EQ(Registry::ReadSetting(Set::GyroPort), "3");

  // Refilled from the settings at the next showing.
  OnForm([](QDialog* d) {
    EXPECT_TRUE(Ticked(d, "OptUseGyroPort"));
    EXPECT_TRUE(Enabled(d, "TxtGyroPort"));
    Click(d, "ComCancel");
  });
  Comm::ShowGyroSettings();
}

// The setting is one number made of bits, where 256 goes with APB and 2048 with APA. 511 = 256 +
// 255 ticks APB, and 2304 = 2048 + 256 has both and is saved as 2048. Text after the leading
// number is ignored: "1535 and more" is read as 1535.
TEST_F(PortDialogsTest, AutopilotBitsRoundTrip) {
  const struct {
    const char* stored;
    const char* saved;
    bool apa, apb;
  } cases[] = {
      {"511", "511", false, true},
      {"2304", "2048", true, false},       // APA and APB both set: APA wins
      {"12289", "4097", false, false},     // 8192 dropped, 4096 and 1 kept
      {"1535 and more", "1535", false, true},
      {"0", "0", false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stored);
    // Nothing is loaded between this write and the showing, so the dialog is filled from the
    // registry text itself.
    Registry::WriteSetting(Set::AutopilotSettings, k.stored);
    OnForm([&](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Autopilot Settings");
      EXPECT_EQ(Ticked(d, "OptAPA"), k.apa);
      EXPECT_EQ(Ticked(d, "OptAPB"), k.apb);
      // OptAP has no bit of its own: it is ticked when neither of the other two is.
      EXPECT_EQ(Ticked(d, "OptAP"), !k.apa && !k.apb);
      Click(d, "ComOK");
    });
    Comm::ShowAutopilotSettings();
    EXPECT_EQ(Registry::ReadSetting(Set::AutopilotSettings), k.saved);
    // OK brings memory into line with the cleaned number as well.
    EXPECT_EQ(std::to_string(Settings().AutopilotSettings), k.saved);
  }
}

TEST_F(PortDialogsTest, AutopilotBoxesAndCancel) {
  Registry::WriteSetting(Set::AutopilotSettings, "511");
  OnForm([](QDialog* d) {
    for (const char* name : {"ChkRMC", "ChkGLL", "ChkVTG", "ChkGGA", "ChkRMB", "ChkBWC", "ChkBOD", "ChkXTE"})
      EXPECT_TRUE(Ticked(d, name)) << name;
    SaveRendered(d->grab().toImage(), "frm_comm_autopilot");
    for (const char* name : {"ChkForceNMEA15", "ChkAPChecksums", "ChkWPL"}) EXPECT_FALSE(Ticked(d, name)) << name;
    Click(d, "ChkRMC");
    Click(d, "ChkWPL");
    Click(d, "ChkAPChecksums");
    Click(d, "OptAPA");
    Click(d, "ComOK");
  });
  Comm::ShowAutopilotSettings();
  // Clearing ChkRMC takes 1 from 511. Going from APB to APA takes off 256 and adds 2048, and the
  // two boxes ticked add 4096 and 1024, which makes 7422.
  EXPECT_EQ(Registry::ReadSetting(Set::AutopilotSettings), std::to_string(510 - 256 + 4096 + 1024 + 2048));

  OnForm([](QDialog* d) {
    Click(d, "OptAP");
    // The close box counts as Cancel, so the change to OptAP is lost and the number below is the
    // same.
    d->close();
  });
  Comm::ShowAutopilotSettings();
  EXPECT_EQ(Registry::ReadSetting(Set::AutopilotSettings), std::to_string(510 - 256 + 4096 + 1024 + 2048));
}

TEST_F(PortDialogsTest, TestPortSettingsHandsTheBoxesToTheMonitor) {
  // Filled while the monitor is up and checked after both windows are gone.
  Comm::PortTestRequestRecord seen;
  OnForm([&](QDialog* d) {
    // -77.5 becomes 77.5 and then the even 78; the rate 9600.4 becomes 9600.
    Type(d, "TxtFixora", "-77.5");
    Type(d, "TxtGPSBaudRate", "9600.4");
    // The monitor comes up over the dialog (after its warning: port 78 is no device).
    Prompter().QueueMsgBox(Platform::Mb::OK);
    // Queued from inside the dialog's own actions, because the monitor opens during the click on
    // ComTestPort and must find its answer waiting.
    Prompter().QueueForm([&](QDialog* monitor) {
      seen = Comm::PortTestRequest();
      EXPECT_EQ(monitor->windowTitle(), "Test Port Settings");
      return 0;
    });
    Click(d, "ComTestPort");
    // The settings dialog stays up under the monitor and can be used again when that has gone.
    EXPECT_TRUE(d->isVisible());
    // A port box without a number asks for no port.
    Type(d, "TxtFixora", "none");
    Prompter().QueueMsgBox(Platform::Mb::OK);
    Prompter().QueueForm([](QDialog*) { return 0; });
    Click(d, "ComTestPort");
    Click(d, "ComCancel");
  });
  Comm::ShowGPSSettings();
  // The request holds the numbers typed in the boxes, although the dialog was later cancelled.
  EXPECT_EQ(seen.Port, 78);  // halves to even
  EXPECT_EQ(seen.BaudRate, 9600);
  std::vector<std::string> texts;
  for (const auto& r : Prompter().Records()) texts.push_back(r.text);
  // Records stand in the order of showing: the dialog, then a warning and the monitor for each of
  // the two clicks. A form is recorded under its name.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "FrmComm", "The serial port is already open or does not exist!\n"
                                  "Check no other programs are using the port, and that your Serial port\n"
                                  "does not match your mouse connection.",
                       "FrmCommTest", "No port selected for input test!", "FrmCommTest"}));
}

TEST_F(PortDialogsTest, OpeningAPortWithoutNumberOpensItsDialog) {
  // The fixture resets the hooks before each test, so they are installed here to let a failed
  // opening reach the dialog.
  Comm::InstallDialogHooks();
  // Port 0 means that no port is chosen; a message comes first and the ARPA dialog after it.
  Settings().ARPAPort = 0;
  Prompter().QueueMsgBox(Platform::Mb::OK);
  OnForm([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "FrmCommARPA");
    Type(d, "TxtARPAPort", "5");
    Click(d, "ComOK");
  });
  // The call still gives false, although the dialog has stored port 5 by then.
  EXPECT_FALSE(Comm::OpenARPAPort());
  EXPECT_EQ(Settings().ARPAPort, 5);
}

TEST_F(PortDialogsTest, GpsControlsStayDisabledWithoutASerialPort) {
  Comm::DisableGPSControls();
  // Taken once and used in both rounds, as the dialogs are kept until teardown.
  QWidget* gps = &Comm::PortDialog(Comm::PortDialogKind::Gps);
  QWidget* gyro = &Comm::PortDialog(Comm::PortDialogKind::Gyro);
  // Showing the dialogs again (filled afresh) does not bring them back.
  for (int round = 0; round < 2; ++round) {
    // The first round looks straight after the disabling, the second after both dialogs have been
    // shown and filled once more.
    for (const char* name : {"ChkDiffGPS", "ChkAutoPilot", "ChkAutoAdvance", "OptGGA", "OptGLL", "OptRMC",
                             "OptAIVDO", "LabGPSDelay", "TxtGPSDelay"})
      EXPECT_FALSE(Enabled(gps, name)) << name;
    for (const char* name : {"OptNoGyro", "OptUseFixora", "OptUseGyroPort"}) EXPECT_FALSE(Enabled(gyro, name)) << name;
    // The port and checksum boxes are not among the disabled controls and must stay usable.
    EXPECT_TRUE(Enabled(gps, "TxtFixora"));
    EXPECT_TRUE(Enabled(gps, "chkChecksums"));
    // The form is answered with no action at all; the showing itself is what refills it.
    Prompter().QueueForm([](QDialog*) { return 0; });
    Comm::ShowGPSSettings();
    Prompter().QueueForm([](QDialog*) { return 0; });
    Comm::ShowGyroSettings();
  }
}

}  // namespace
