// The tide program in the test's process: the start-up behind the
// disclaimer, the frame's bars and menu, and the import of tide data
// archives (made from the tide kit's year and zipped by Python's zipfile)
// from a chosen file or from a removable volume.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <cmath>
#include <csignal>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "common/clock_functions.h"
#include "common/controls/date_combos.h"
#include "common/controls/hyperlink_static.h"
#include "common/controls/integer_edit.h"
#include "common/controls/my_button.h"
#include "common/controls/real_edit.h"
#include "common/controls/text_box.h"
#include "common/data_folders.h"
#include "common/settings.h"
#include "common/string_printf.h"
#include "marivex/main_frame.h"
#include "marivex/marivex_app.h"
#include "marivex_test_support.h"
#include "outside/controls/data_archives.h"
#include "outside/controls/list_ctrl.h"
#include "outside/language/language.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "tide/engine/np159.h"
#include "tide/export_tides_to_csv.h"
#include "tide/port_boxes.h"
#include "outside/controls/buttons.h"
#include "tide/tide_bars.h"
#include "tide/tide_disclaimer.h"
#include "tide/tide_frame.h"
#include "tide/tide_info_dialogs.h"
#include "tide/tide_view.h"
#include "tools/tidekit/np159_writer.h"
#include "tools/tidekit/tidekit.h"

namespace fs = std::filesystem;

namespace {

class MarivexAppTest : public MarivexTest {
 protected:
  // The user's answer to the disclaimer: ticked and OK, or Cancel.
  void QueueDisclaimer(bool accept) {
    Prompter().QueueForm([this, accept](QDialog* dialog) {
      auto* disclaimer = qobject_cast<CTideDisclaimer*>(dialog);
      EXPECT_NE(disclaimer, nullptr);
      if (!disclaimer) return 0;
      m_disclaimerTitle = disclaimer->TitleBox()->text().toStdString();
      if (accept) {
        disclaimer->AcceptBox()->click();
        disclaimer->OkButton()->click();
      } else {
        disclaimer->CancelButton()->click();
      }
      return dialog->result();
    });
  }
  void Start(CMarivexApp& app) {
    QueueDisclaimer(true);
    ASSERT_TRUE(app.InitInstance());
    app.MainFrame()->resize(900, 500);
    QCoreApplication::processEvents();
  }
  static std::vector<std::string> PortBarNames(CMainFrame& frame) {
    std::vector<std::string> names;
    for (int i = 0; i < frame.PortBar().NameBox()->count(); ++i)
      names.push_back(frame.PortBar().NameBox()->itemText(i).toStdString());
    return names;
  }
  static std::vector<std::string> KitNames() {
    std::vector<std::string> names;
    for (const auto& port : TideKit::Ports()) names.push_back(port.name);
    return names;
  }

  // The kit's year with one port more, as "<kind>26.DAT" files.
  static std::map<std::string, std::string> YearWithNewPort() {
    std::map<std::string, std::string> files;
    for (auto [kind, bytes] : TideKit::MakeYear(kYear)) {
      if (kind == "Part3")
        bytes += Np159Files::Port("9004", "Eastmere", "Kitland", 0.5, 51.0,
                                  {2.1, 95, 1.3, 140, 0.45, 200, 0.1, 25, 0.07, 0, 0, 0, 0}, 0);
      files[kind + "26.DAT"] = bytes;
    }
    return files;
  }
  // Zips files (archive name -> bytes) with Python's zipfile.
  fs::path Zip(const fs::path& out, const std::map<std::string, std::string>& entries) {
    const std::string python = TestSupport::PythonWith("zipfile");
    if (python.empty()) return {};
    const fs::path source = MakeDir("zip-" + out.filename().string());
    QStringList args = {"-c",
                        "import sys,zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED) as z:\n"
                        "  for a in sys.argv[2:]:\n"
                        "    n,p=a.split('=',1)\n"
                        "    z.writestr(n,open(p,'rb').read())\n",
                        QString::fromStdString(out.string())};
    int i = 0;
    for (const auto& [name, bytes] : entries) {
      const fs::path file = source / std::to_string(i++);
      Platform::Fs::AtomicWrite(file, bytes);
      args << QString::fromStdString(name + "=" + file.string());
    }
    fs::create_directories(out.parent_path());
    Run(QString::fromStdString(python), args);
    return out;
  }
  // Every file of the tide data folder with its bytes.
  static std::map<std::string, std::string> TideFolder() {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(GetTideDataPath()))
      all[e.path().lexically_relative(GetTideDataPath()).generic_string()] =
          e.is_regular_file() ? Platform::Fs::ReadAll(e.path()) : "<folder>";
    return all;
  }
  bool Asked(const std::string& kind) const {
    for (const auto& r : const_cast<MarivexAppTest*>(this)->Prompter().Records())
      if (r.kind == kind) return true;
    return false;
  }

  // The kit's year with one port's zone field changed, as "<kind>26.DAT" files.
  static std::map<std::string, std::string> YearWithZone(int port, int zone) {
    std::map<std::string, std::string> files;
    for (auto [kind, bytes] : TideKit::MakeYear(kYear)) {
      if (kind == "Part3")
        for (int b = 0; b < 4; ++b) bytes[224 * port + 216 + b] = static_cast<char>((zone >> (8 * b)) & 0xFF);
      files[kind + "26.DAT"] = bytes;
    }
    return files;
  }
  // The user picks a port by name in the port bar.
  static void PickInPortBar(CMainFrame& frame, int index) {
    QComboBox* box = frame.PortBar().NameBox();
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCoreApplication::processEvents();
  }
  // The user sets the tide bar's zone box ("UTC", "Local" or "Port").
  static void PickZone(CMainFrame& frame, const QString& zone) {
    auto* box = frame.findChild<QComboBox*>(QStringLiteral("19729"));
    ASSERT_NE(box, nullptr);
    const int i = box->findText(zone);
    ASSERT_GE(i, 0);
    box->setCurrentIndex(i);
    emit box->activated(i);
    QCoreApplication::processEvents();
  }
  // What the user sees: the title, the caption and the picture.
  struct Seen {
    std::string title, caption;
    QImage picture;
  };
  static Seen Look(CMarivexApp& app) {
    return {app.MainFrame()->windowTitle().toStdString(), app.View()->Caption(), app.View()->Bitmap().copy()};
  }
  static int RedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++count;
      }
    return count;
  }

  std::string m_disclaimerTitle;
};

TEST_F(MarivexAppTest, TheDisclaimerComesFirstAndOnlyItsAcceptanceShowsTheWindow) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    Prompter().Clear();
    const int languageCalls = Language::Calls();
    CMarivexApp app;
    QueueDisclaimer(accept);
    EXPECT_EQ(app.InitInstance(), accept);
    ASSERT_FALSE(Prompter().Records().empty());
    EXPECT_EQ(Prompter().Records()[0].kind, "Form");
    EXPECT_EQ(Prompter().Records()[0].text, "CTideDisclaimer");
    EXPECT_EQ(m_disclaimerTitle, app.ProgramName());
    EXPECT_FALSE(app.ProgramName().empty());
    EXPECT_EQ(Language::Calls(), languageCalls + 1);
    ASSERT_NE(app.MainFrame(), nullptr);
    if (!accept) {
      // Refused: the window was never shown at all.
      EXPECT_FALSE(app.MainFrame()->isVisible());
      EXPECT_EQ(app.MainFrame()->windowHandle(), nullptr);
      continue;
    }
    CMainFrame& frame = *app.MainFrame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(PortBarNames(frame), KitNames());
    EXPECT_EQ(frame.PortBar().NameBox()->currentText().toStdString(), KitNames()[0]);
    ASSERT_NE(app.View(), nullptr);
    app.View()->OnDraw();
    EXPECT_GT(CurvePixels(app.View()->Bitmap()), 100);
    // The tide library's settings and the program's own under the company's key.
    const std::string key = "Software\\Kestavo Lumbrine Limited\\" + GetProgramName();
    EXPECT_TRUE(Platform::Registry::KindOf(key + "\\Tides", "DisplayPorts").has_value());
  }
}

TEST_F(MarivexAppTest, TheSecondToolBarSitsBesideTheTideToolBarAndViewToolbarTogglesBoth) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  // The stream buttons are hidden; the second bar's buttons in their order.
  for (const int command : {40162, 40000, 40160, 40164, 19107})
    EXPECT_FALSE(frame.ToolBar().Button(command)->isVisible()) << command;
  std::vector<int> buttons;
  for (QAction* a : frame.SecondToolBar().actions()) buttons.push_back(a->data().toInt());
  EXPECT_EQ(buttons, (std::vector<int>{32774, 32773, 57664}));
  EXPECT_EQ(frame.ToolBarButton(32774)->toolTip(), "Import Zip");

  const auto besideTheTideBar = [&] {
    const QRect tide = frame.ToolBar().geometry(), second = frame.SecondToolBar().geometry();
    return frame.toolBarArea(&frame.SecondToolBar()) == frame.toolBarArea(&frame.ToolBar()) &&
           second.top() == tide.top() && second.left() > tide.right();
  };
  EXPECT_TRUE(besideTheTideBar());
  QAction* check = frame.MenuCommand(CMainFrame::ID_VIEW_TOOLBAR);
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(frame.OnUpdateViewToolbar());
  for (int round = 0; round < 2; ++round) {
    check->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.ToolBar().isVisible());
    EXPECT_FALSE(frame.SecondToolBar().isVisible());
    EXPECT_FALSE(frame.OnUpdateViewToolbar());
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(frame.PortBar().isVisible());  // the port bar is not a tool bar
    check->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.ToolBar().isVisible());
    EXPECT_TRUE(frame.SecondToolBar().isVisible());
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(besideTheTideBar());
  }
  // The check follows the tide tool bar however it was hidden.
  frame.ToolBar().hide();
  EXPECT_FALSE(frame.OnUpdateViewToolbar());
}

TEST_F(MarivexAppTest, ExportAndAboutOpenTheirDialogs) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  Prompter().QueueForm([](QDialog*) { return 0; });
  frame.ToolBarButton(CMainFrame::ID_EXPORT_TO_CSV)->trigger();
  EXPECT_EQ(Prompter().Last().text, "CExportTidesToCsv");
  int links = 0;
  Prompter().QueueForm([&](QDialog* dialog) {
    links = static_cast<int>(dialog->findChildren<CHyperlinkStatic*>().size());
    return 1;
  });
  frame.MenuCommand(CMainFrame::ID_APP_ABOUT)->trigger();
  EXPECT_EQ(Prompter().Last().text, "About");
  EXPECT_EQ(links, 2);
}

TEST_F(MarivexAppTest, AChosenArchiveInstallsAndTheNewPortShowsAtOnce) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  const fs::path archive = Zip(Home() / "downloads" / "tides.tdz", YearWithNewPort());
  if (archive.empty()) GTEST_SKIP() << "no python3";
  Prompter().QueueText(archive.string());
  frame.ToolBarButton(CMainFrame::ID_IMPORT_ZIP)->trigger();
  EXPECT_EQ(Prompter().Last().kind, "OpenFile");
  ASSERT_EQ(Prompter().Last().items.size(), 1u);
  EXPECT_EQ(Prompter().Last().items[0].rfind("Tide Data (*.tdz *.TDZ)", 0), 0u);
  auto expected = KitNames();
  expected.push_back("Eastmere");
  EXPECT_EQ(PortBarNames(frame), expected);
  EXPECT_EQ(TideFolder().at("Part326.DAT"), YearWithNewPort().at("Part326.DAT"));
}

TEST_F(MarivexAppTest, ACancelledChooserStillReloadsTheYear) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  // New files arrived by other means while the program ran.
  for (const auto& [name, bytes] : YearWithNewPort()) Platform::Fs::AtomicWrite(fs::path(GetTideDataPath()) / name, bytes);
  EXPECT_EQ(PortBarNames(frame).size(), KitNames().size());
  Prompter().QueueText("");
  frame.OnImportZip();
  EXPECT_TRUE(Asked("OpenFile"));
  EXPECT_EQ(PortBarNames(frame).size(), KitNames().size() + 1);
}

TEST_F(MarivexAppTest, AnArchiveOnRemovableMediaInstallsAndShowsAtOnce) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  const fs::path volume = MakeDir("media/TIDES2026");
  if (Zip(volume / "YEAR.TDZ", YearWithNewPort()).empty()) GTEST_SKIP() << "no python3";
  DataArchives::SetRemovableVolumeSource([volume] { return std::vector<std::string>{volume.string()}; });
  Prompter().Clear();
  frame.OnImportZip();
  EXPECT_FALSE(Asked("OpenFile"));  // no chooser after the media
  EXPECT_EQ(PortBarNames(frame).back(), "Eastmere");
  EXPECT_EQ(PortBarNames(frame).size(), KitNames().size() + 1);
}

TEST_F(MarivexAppTest, AnArchiveLeavingTheTideFolderIsRefusedWholeAndNothingChanges) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  for (const std::string evil : {"../evil", "/tmp/evil", "sub/../../evil"}) {
    SCOPED_TRACE(evil);
    auto entries = YearWithNewPort();
    entries[evil] = "not tidal data";
    const fs::path archive = Zip(Home() / "downloads" / "bad.tdz", entries);
    if (archive.empty()) GTEST_SKIP() << "no python3";
    const auto before = TideFolder();
    Prompter().Clear();
    Prompter().QueueText(archive.string());
    frame.OnImportZip();
    ASSERT_EQ(Prompter().Records().size(), 2u);
    const Platform::PromptRecord& message = Prompter().Records()[1];
    EXPECT_EQ(message.kind, "MsgBox");
    EXPECT_EQ(message.title, "Tide Data");
    EXPECT_NE(message.text.find("\"" + evil + "\""), std::string::npos) << message.text;
    EXPECT_EQ(TideFolder(), before);
    EXPECT_FALSE(fs::exists(fs::path(GetTideDataPath()).parent_path().parent_path() / "evil"));
    EXPECT_FALSE(fs::exists("/tmp/evil"));
    EXPECT_EQ(PortBarNames(frame), KitNames());
  }
}

// A port picked in the port bar, or in the export dialog's boxes, is what
// the window shows at once: the title, the zone caption and the curve,
// without waiting for the time to move.
TEST_F(MarivexAppTest, APortPickedInThePortBarOrTheExportDialogShowsAtOnce) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  PickZone(frame, "Port");
  const Seen westhaven = Look(app);
  EXPECT_EQ(westhaven.title, "9001  -  Westhaven");
  EXPECT_EQ(westhaven.caption, "Times in Zone -01:00. Heights in metres");

  PickInPortBar(frame, 2);
  const Seen kovalam = Look(app);
  EXPECT_EQ(kovalam.title, "9003  -  Kovalam Roads");
  EXPECT_EQ(kovalam.caption, "Times in Zone -05:30. Heights in metres");
  EXPECT_NE(kovalam.picture, westhaven.picture);
  CNP159& engine = *frame.GetNP159();
  const CTidalPort* port = engine.m_Ports[2].get();
  // The first column is the port's height at the view's start.
  int day = 0, year = 0;
  double seconds = 0;
  SecondsToDate(app.View()->m_StartTime - port->m_ZoneOffset, &day, &year, &seconds);
  ASSERT_FALSE(app.View()->Heights().empty());
  EXPECT_EQ(app.View()->Heights()[0], engine.GetHeight(day, year, seconds, port));
  // The start is a whole step of the port's own day.
  EXPECT_EQ(std::fmod(app.View()->m_DisplayStartTime, app.View()->m_MajorStep), 0);
  EXPECT_EQ(app.View()->m_StartTime, app.View()->m_DisplayStartTime + port->m_ZoneOffset);

  // The export dialog's boxes pick the port for the window too.
  Prompter().QueueForm([](QDialog* dialog) {
    auto* exporter = qobject_cast<CExportTidesToCsv*>(dialog);
    EXPECT_NE(exporter, nullptr);
    if (!exporter) return 2;
    exporter->PortNameBox()->setCurrentIndex(0);
    emit exporter->PortNameBox()->activated(0);
    return 2;
  });
  frame.ToolBarButton(CMainFrame::ID_EXPORT_TO_CSV)->trigger();
  QCoreApplication::processEvents();
  const Seen back = Look(app);
  EXPECT_EQ(back.title, westhaven.title);
  EXPECT_EQ(back.caption, westhaven.caption);
  EXPECT_EQ(frame.PortBar().NameBox()->currentText().toStdString(), "Westhaven");
  EXPECT_EQ(back.picture, westhaven.picture);
}

// The clearance accepted with OK shows its band at once; Cancel changes nothing.
TEST_F(MarivexAppTest, TheClearanceAcceptedShowsItsBandAtOnce) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  EXPECT_EQ(RedPixels(app.View()->Bitmap()), 0);
  for (const char* button : {"2", "1"}) {
    SCOPED_TRACE(button);
    Prompter().QueueForm([button](QDialog* d) {
      auto* dlg = qobject_cast<CClearanceDlg*>(d);
      EXPECT_NE(dlg, nullptr);
      if (!dlg) return 2;
      dlg->ShowCheck()->setChecked(true);
      dlg->DraughtEdit()->SetValue(5.5);
      dlg->DepthEdit()->SetValue(0.5);
      dlg->KeelEdit()->SetValue(1.5);
      dlg->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      return d->result();
    });
    frame.ToolBar().Button(CTideFrame::ID_CLEARANCE)->trigger();
    QCoreApplication::processEvents();
    if (std::string(button) == "2") {
      EXPECT_EQ(RedPixels(app.View()->Bitmap()), 0);
    }
  }
  EXPECT_GT(RedPixels(app.View()->Bitmap()), 100);
  // The band's top, 5.5 - 0.5 + 1.5 = 6.5 m, above the tide, sets the axis: 7 m at the top.
  EXPECT_EQ(app.View()->m_MaxHeight, 7);
}

// New data with another zone for the current port: the caption, the start
// and the picture follow at once.
TEST_F(MarivexAppTest, AnImportThatChangesThePortsZoneShowsInTheCaption) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  PickZone(frame, "Port");
  PickInPortBar(frame, 2);
  EXPECT_EQ(app.View()->Caption(), "Times in Zone -05:30. Heights in metres");
  EXPECT_NE(std::fmod(app.View()->m_StartTime, app.View()->m_MajorStep), 0);
  const fs::path archive = Zip(Home() / "downloads" / "zone0.tdz", YearWithZone(2, 0));
  if (archive.empty()) GTEST_SKIP() << "no python3";
  Prompter().QueueText(archive.string());
  frame.ToolBarButton(CMainFrame::ID_IMPORT_ZIP)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(app.View()->Caption(), "Times in Zone UT(GMT). Heights in metres");
  EXPECT_EQ(frame.windowTitle().toStdString(), "9003  -  Kovalam Roads");
  // The port's steps are UTC's now.
  EXPECT_EQ(std::fmod(app.View()->m_StartTime, app.View()->m_MajorStep), 0);
}

// Well-formed archives whose files hold impossible tidal data are refused
// whole, naming the file, and the installed files stay as they were.
TEST_F(MarivexAppTest, ArchivesOfImpossibleTidalDataAreRefusedAndNothingChanges) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  const auto kit = YearWithNewPort();
  // The tide kit of a year, its files named by the year's last two digits.
  const auto kitOf = [](int year) {
    std::map<std::string, std::string> files;
    for (const auto& [kind, bytes] : TideKit::MakeYear(year)) files[kind + StringPrintf("%02d", year % 100) + ".DAT"] = bytes;
    return files;
  };
  const auto with = [&](const std::string& name, const std::string& bytes) {
    auto files = kit;
    files[name] = bytes;
    return files;
  };
  const auto without = [](std::map<std::string, std::string> files, const std::string& name) {
    files.erase(name);
    return files;
  };
  std::string garbage(1792, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
  std::string nanTaf = kit.at("TAF26.DAT");
  const double nan = std::nan("");
  std::memcpy(nanTaf.data() + 64 * 40, &nan, sizeof nan);
  std::string farLatitude = kit.at("Part326.DAT");
  const double ninetyFive = 95;
  std::memcpy(farLatitude.data() + 224 + 104, &ninetyFive, sizeof ninetyFive);
  std::string otherYearMoon = kit.at("MOON26.DAT");
  const int32_t year2050 = 2050;
  std::memcpy(otherYearMoon.data() + 80 * 3, &year2050, sizeof year2050);
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    const char* entry;
  };
  const Case cases[] = {
      {"garbage", {{"Part326.DAT", garbage}, {"MOON26.DAT", garbage}, {"TableVI26.DAT", garbage}}, "MOON26.DAT"},
      {"a NaN angle", with("TAF26.DAT", nanTaf), "TAF26.DAT"},
      {"latitude 95", with("Part326.DAT", farLatitude), "Part326.DAT"},
      {"a moon row of 2050", with("MOON26.DAT", otherYearMoon), "MOON26.DAT"},
      // Self-consistent data of another century, named as this year's.
      {"the kit of 1926", kitOf(kYear - 100), "MOON26.DAT"},
      {"the MOON file of 1926 alone", {{"MOON26.DAT", kitOf(kYear - 100).at("MOON26.DAT")}}, "MOON26.DAT"},
      // TAF rows hold no year: their angles tell it, also 19 years on,
      // where the moon's phases come back to nearly the same days.
      {"the kit of 1926 without its MOON file", without(kitOf(kYear - 100), "MOON26.DAT"), "TAF26.DAT"},
      {"the TAF file of 1926", with("TAF26.DAT", kitOf(kYear - 100).at("TAF26.DAT")), "TAF26.DAT"},
      {"the TAF file of 2045", with("TAF26.DAT", kitOf(kYear + 19).at("TAF45.DAT")), "TAF26.DAT"},
      {"the TAF file of 2027", with("TAF26.DAT", kitOf(kYear + 1).at("TAF27.DAT")), "TAF26.DAT"},
      {"a TAF file of January only", {{"TAF26.DAT", kit.at("TAF26.DAT").substr(0, 31 * 64)}}, "TAF26.DAT"},
      {"an empty TAF file", {{"TAF26.DAT", ""}}, "TAF26.DAT"},
  };
  const fs::path volume = MakeDir("media/TIDES");
  for (const bool media : {false, true}) {
    DataArchives::SetRemovableVolumeSource(
        [volume, media] { return media ? std::vector<std::string>{volume.string()} : std::vector<std::string>{}; });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (media ? " on removable media" : " chosen"));
      fs::remove_all(volume);
      const fs::path archive = Zip(media ? volume / "YEAR.TDZ" : Home() / "downloads" / "bad.tdz", c.files);
      if (archive.empty()) GTEST_SKIP() << "no python3";
      const auto before = TideFolder();
      Prompter().Clear();
      if (!media) Prompter().QueueText(archive.string());
      frame.OnImportZip();
      const Platform::PromptRecord* message = nullptr;
      for (const auto& r : Prompter().Records())
        if (r.kind == "MsgBox") message = &r;
      ASSERT_NE(message, nullptr);
      EXPECT_NE(message->text.find("\"" + std::string(c.entry) + "\" is not tidal data of 2026"), std::string::npos)
          << message->text;
      EXPECT_EQ(TideFolder(), before);
      EXPECT_EQ(PortBarNames(frame), KitNames());
    }
  }
  // This year's kit and next year's still install, by either way.
  for (const bool media : {false, true}) {
    DataArchives::SetRemovableVolumeSource(
        [volume, media] { return media ? std::vector<std::string>{volume.string()} : std::vector<std::string>{}; });
    for (const int year : {kYear, kYear + 1}) {
      SCOPED_TRACE(std::to_string(year) + (media ? " on removable media" : " chosen"));
      fs::remove_all(volume);
      const fs::path archive = Zip(media ? volume / "YEAR.TDZ" : Home() / "downloads" / "good.tdz", kitOf(year));
      Prompter().Clear();
      if (!media) Prompter().QueueText(archive.string());
      frame.OnImportZip();
      for (const auto& r : Prompter().Records()) EXPECT_NE(r.kind, "MsgBox") << r.text;
      const auto now = TideFolder();
      for (const auto& [name, bytes] : kitOf(year)) EXPECT_EQ(now.at(name), bytes) << name;
      EXPECT_EQ(PortBarNames(frame), KitNames());
    }
  }
}

// A damaged yearly file found at start-up: the program says which file and
// why, shows no data rather than hanging, and takes good data afterwards.
TEST_F(MarivexAppTest, ADamagedYearIsReportedAtStartAndTheProgramStaysUsable) {
  std::string taf = TideKit::MakeYear(kYear).at("TAF");
  const double far = -1e300;
  std::memcpy(taf.data() + 640, &far, sizeof far);
  Platform::Fs::AtomicWrite(fs::path(GetTideDataPath()) / "TAF26.DAT", taf);
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  EXPECT_TRUE(frame.isVisible());
  const auto& records = Prompter().Records();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records.back().kind, "MsgBox");
  EXPECT_EQ(records.back().text.rfind("TAF26.DAT: record 11: a tidal angle outside 0 to 360 degrees", 0), 0u)
      << records.back().text;
  EXPECT_TRUE(PortBarNames(frame).empty());
  EXPECT_EQ(frame.windowTitle().toStdString(), "");
  // Good data installed: the ports and curve come, and nothing more is said.
  const fs::path archive = Zip(Home() / "downloads" / "good.tdz", YearWithNewPort());
  if (archive.empty()) GTEST_SKIP() << "no python3";
  Prompter().Clear();
  Prompter().QueueText(archive.string());
  frame.OnImportZip();
  EXPECT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(PortBarNames(frame).size(), KitNames().size() + 1);
  EXPECT_GT(CurvePixels(app.View()->Bitmap()), 100);
}

// Cancel during a multiple-port export: the ports finished keep their
// files, the port in progress and those after write nothing, and the
// dialog says what was written.
TEST_F(MarivexAppTest, CancelDuringAnExportKeepsTheFinishedPortsOnly) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  const fs::path out = MakeDir("exports");
  std::string status;
  int paintsSeen = 0;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* exporter = qobject_cast<CExportTidesToCsv*>(dialog);
    EXPECT_NE(exporter, nullptr);
    if (!exporter) return 2;
    exporter->m_Path = out.string() + "/";
    exporter->CsvCheck()->setChecked(true);
    exporter->HiLowCheck()->setChecked(true);
    exporter->OnMultiplePorts();
    for (int row = 0; row < 3; ++row) exporter->OnClickPortList(row);
    // The whole year.
    exporter->m_Start.SetDate(1, 1, kYear);
    exporter->m_Stop.SetDate(1, 1, kYear + 1);
    // The user presses Cancel once the second port is under way.
    QObject::connect(exporter->PortProgress(), &QProgressBar::valueChanged, exporter, [&, exporter](int) {
      ++paintsSeen;
      if (exporter->AllPortsProgress()->value() > 150 && !exporter->CancelButton()->isHidden())
        exporter->CancelButton()->click();
    });
    exporter->findChild<QPushButton*>(QString::number(CExportTidesToCsv::IDC_EXPORT))->click();
    status = exporter->StatusLabel()->text().toStdString();
    return 2;
  });
  frame.ToolBarButton(CMainFrame::ID_EXPORT_TO_CSV)->trigger();
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(out)) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"9001 - Westhaven Hts -01:00.csv", "9001 - Westhaven HiLo -01:00.txt"}));
  EXPECT_EQ(status.rfind("Cancelled. Written to ", 0), 0u) << status;
  EXPECT_NE(status.find("9001 - Westhaven HiLo -01:00.txt"), std::string::npos) << status;
  EXPECT_GT(paintsSeen, 50);  // the bars moved all along
}


// A user who goes on using the program while an export of every port runs
// (heights at one minute and the high and low waters), the dialog shown as
// the program shows it: whatever the user does is either refused or stops
// the run first, so every file written holds what tidepredict computes for
// its port, and a stop keeps the ports finished before it and says so.
TEST_F(MarivexAppTest, WhatTheUserDoesDuringAnExportNeverChangesWhatItWrites) {
#if !defined(TIDEPREDICT_PATH)
  GTEST_SKIP() << "tidepredict is not built";
#else
  constexpr int kStartDay = 60, kStopDay = 90;  // 1 March to 31 March, 00:00
  // tidepredict's heights and turning points of each port over the range, by "yyyy-MM-dd HH:mm".
  struct Reference {
    std::map<std::string, std::string> heights, waters;
  };
  std::map<std::string, Reference> reference;
  for (const char* number : {"9001", "9002", "9003"}) {
    QProcess p;
    p.start(TIDEPREDICT_PATH, {number, "2026-03-01", "2026-03-31", "--interval", "1"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QStringList f = lines[i].split(' ', Qt::SkipEmptyParts);
      ASSERT_GE(f.size(), 3) << lines[i].toStdString();
      const std::string when = (f[0] + " " + f[1]).toStdString();
      if (f.size() == 3)
        reference[number].heights[when] = f[2].toStdString();
      else
        reference[number].waters[when] = f[2].toStdString() + (f[3] == "HW" ? " H" : " L");
    }
  }
  const fs::path archive = Zip(Home() / "downloads" / "tides.tdz", YearWithNewPort());
  if (archive.empty()) GTEST_SKIP() << "no python3";

  const double first = DateToSeconds(kStartDay, kYear, 0), last = DateToSeconds(kStopDay, kYear, 0);
  // One port's two files against tidepredict: every minute of the range and
  // every turning point, nothing else.
  const auto checkPort = [&](const fs::path& folder, const std::string& number, const std::string& stem) {
    SCOPED_TRACE(stem);
    const Reference& ref = reference.at(number);
    const auto zone = [&] {
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(stem + " Hts ", 0) == 0) return e.path().filename().string();
      return std::string();
    }();
    const auto heights = Platform::Fs::ReadLines(folder / zone);
    ASSERT_EQ(heights.size(), static_cast<size_t>((last - first) / 60 + 1)) << zone;
    for (size_t i = 0; i < heights.size(); ++i) {
      int day = 0, year = 0;
      double seconds = 0, height = 0;
      ASSERT_EQ(std::sscanf(heights[i].c_str(), "%d, %d,%lf,%lf", &day, &year, &seconds, &height), 4) << heights[i];
      const QDate date = QDate(year, 1, 1).addDays(day - 1);
      const std::string when = date.toString("yyyy-MM-dd").toStdString() + " " + FormatSecondsOfDay(seconds, 0);
      ASSERT_EQ(DateToSeconds(day, year, seconds), first + 60.0 * static_cast<double>(i)) << heights[i];
      const auto it = ref.heights.find(when);
      ASSERT_NE(it, ref.heights.end()) << heights[i];
      ASSERT_EQ(StringPrintf("%.2f", height), it->second) << heights[i];
    }
    std::string hiLowName = zone;
    hiLowName.replace(stem.size(), 5, " HiLo ");
    hiLowName.replace(hiLowName.size() - 4, 4, ".txt");
    std::map<std::string, std::string> waters;
    for (const std::string& line : Platform::Fs::ReadLines(folder / hiLowName)) {
      const QStringList f = QString::fromStdString(line).split(',');
      ASSERT_EQ(f.size(), 4) << line;
      const QDate date = QLocale::c().toDate(f[0], "dd MMM yyyy");
      ASSERT_TRUE(date.isValid()) << line;
      waters[(date.toString("yyyy-MM-dd") + " " + f[1]).toStdString()] = (f[2] + " " + f[3]).toStdString();
    }
    // tidepredict's turning points of the range, but the three minutes at each end the scan cannot see.
    std::map<std::string, std::string> expected;
    for (const auto& [when, water] : ref.waters) {
      const QDateTime t = QDateTime::fromString(QString::fromStdString(when), "yyyy-MM-dd HH:mm");
      const double at = DateToSeconds(t.date().dayOfYear(), t.date().year(), t.time().msecsSinceStartOfDay() / 1000.0);
      if (at >= first + 180 && at <= last - 180) expected[when] = water;
    }
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(waters, expected);
  };

  struct Row {
    const char* what;
    std::function<void(CMainFrame&, CExportTidesToCsv&)> act;  // done once the second port is under way
    int answer;          // the answer to a question the action brings (0: no question)
    bool stops;          // the run stops, keeping the ports finished
    bool says;           // ... and says so in a message
    bool exits;          // the program closes after the run
  };
  const Row rows[] = {
      {"Import of an archive", [&](CMainFrame& f, CExportTidesToCsv&) {
         Prompter().QueueText(archive.string());
         f.ToolBarButton(CMainFrame::ID_IMPORT_ZIP)->trigger();
       }, 0, false, false, false},
      {"Import with the chooser cancelled", [&](CMainFrame& f, CExportTidesToCsv&) {
         Prompter().QueueText("");
         f.OnCommand(CMainFrame::ID_IMPORT_ZIP);
       }, 0, false, false, false},
      {"a port picked in the port bar", [](CMainFrame& f, CExportTidesToCsv&) { PickInPortBar(f, 2); }, 0, false,
       false, false},
      {"a port picked in the dialog", [](CMainFrame&, CExportTidesToCsv& d) {
         d.PortNameBox()->setCurrentIndex(2);
         emit d.PortNameBox()->activated(2);
       }, 0, false, false, false},
      {"a new interval and folder", [&](CMainFrame&, CExportTidesToCsv& d) {
         d.IntervalEdit()->SetValue(60);
         Prompter().QueueText(MakeDir("elsewhere").string());
         d.PathButton()->Choose();
       }, 0, false, false, false},
      {"a second Export", [](CMainFrame& f, CExportTidesToCsv&) { f.ToolBarButton(CMainFrame::ID_EXPORT_TO_CSV)->trigger(); },
       0, false, false, false},
      {"Escape", [](CMainFrame&, CExportTidesToCsv& d) {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(&d, &escape);
       }, 0, true, true, false},
      {"Cancel", [](CMainFrame&, CExportTidesToCsv& d) { d.CancelButton()->click(); }, 0, true, false, false},
      // The close boxes as the window manager sends them. The main window is
      // blocked by the dialog while it is up, so Qt itself passes nothing on
      // from its close box; the program's answer is sound all the same.
      {"the close box", [](CMainFrame&, CExportTidesToCsv& d) {
         QCloseEvent close;
         QCoreApplication::sendEvent(&d, &close);
       }, 0, true, true, false},
      {"the main window's close box answered No", [](CMainFrame& f, CExportTidesToCsv&) {
         QCloseEvent close;
         QCoreApplication::sendEvent(&f, &close);
       }, Platform::Mb::No, false, false, false},
      {"the main window's close box answered Yes", [](CMainFrame& f, CExportTidesToCsv&) {
         QCloseEvent close;
         QCoreApplication::sendEvent(&f, &close);
       }, Platform::Mb::Yes, true, false, true},
      // Asked to end from outside (a shutdown, the terminal closed, Ctrl-C):
      // the run stops as Cancel stops it, nothing is asked, and the program ends.
      {"SIGTERM", [](CMainFrame&, CExportTidesToCsv&) { std::raise(SIGTERM); }, 0, true, false, true},
      {"SIGHUP", [](CMainFrame&, CExportTidesToCsv&) { std::raise(SIGHUP); }, 0, true, false, true},
      {"SIGINT", [](CMainFrame&, CExportTidesToCsv&) { std::raise(SIGINT); }, 0, true, false, true},
  };
  const std::vector<std::pair<std::string, std::string>> ports = {
      {"9001", "9001 - Westhaven"}, {"9002", "9002 - Greyport"}, {"9003", "9003 - Kovalam Roads"}};
  std::unique_ptr<CMarivexApp> app;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // One program for the rows that leave it running.
    if (!app || !app->MainFrame()->isVisible()) {
      app.reset();
      app = std::make_unique<CMarivexApp>();
      Start(*app);
    }
    Prompter().Clear();
    CMainFrame& frame = *app->MainFrame();
    // The choices the dialog opens with, under the program's key.
    const fs::path out = MakeDir(std::string("exports-") + row.what);
    const char* const section = CExportTidesToCsv::m_SectionTxt;
    CSettings::WriteString(section, "Path", (out.string() + "/").c_str());
    CSettings::WriteInt(section, "Start Day", kStartDay);
    CSettings::WriteInt(section, "Start Year", kYear);
    CSettings::WriteInt(section, "Stop Day", kStopDay);
    CSettings::WriteInt(section, "Stop Year", kYear);
    CSettings::WriteInt(section, "Interval", 1);
    CSettings::WriteInt(section, "CSV File", 1);
    CSettings::WriteInt(section, "Hi Low File", 1);
    CSettings::WriteInt(section, "Multiple Ports", 1);
    CSettings::WriteInt(section, "Date Mode", 3);
    CSettings::WriteInt(section, "Time Mode", 0);
    CNP159& engine = *frame.GetNP159();
    const CTidalPort* current = engine.GetPort();
    bool acted = false, duringTheRun = false;
    Prompter().QueueForm([&](QDialog* dialog) {
      auto* exporter = qobject_cast<CExportTidesToCsv*>(dialog);
      EXPECT_NE(exporter, nullptr);
      if (!exporter) return 2;
      for (int r = 0; r < exporter->PortList()->GetItemCount(); ++r) exporter->OnClickPortList(r);
      QObject::connect(exporter->AllPortsProgress(), &QProgressBar::valueChanged, exporter, [&, exporter](int value) {
        if (acted || value <= 150) return;
        acted = true;
        if (row.answer) Prompter().QueueMsgBox(row.answer);
        // The user's action comes as an event the run lets through.
        QTimer::singleShot(0, exporter, [&, exporter] {
          duringTheRun = !exporter->CancelButton()->isHidden();
          row.act(frame, *exporter);
        });
        // The run lets events through at most every 50 ms; on a fast machine
        // its last ports take less, so it is held here past that wait.
        QThread::msleep(60);
      });
      // The user presses Export once the dialog is up, and Escape after the run.
      QTimer::singleShot(0, exporter, [exporter] {
        exporter->findChild<QPushButton*>(QString::number(CExportTidesToCsv::IDC_EXPORT))->click();
        if (exporter->isVisible()) exporter->reject();
      });
      return dialog->exec();
    });
    frame.ToolBarButton(CMainFrame::ID_EXPORT_TO_CSV)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(duringTheRun);

    // Refused: nothing was asked or reloaded, and the port stays.
    int forms = 0;
    std::string said;
    bool questioned = false;
    for (const auto& r : Prompter().Records()) {
      EXPECT_NE(r.kind, "OpenFile");
      forms += r.kind == "Form";
      if (r.kind == "MsgBox" && Platform::Mb::ButtonsOf(r.flags) == Platform::Mb::YesNo) questioned = true;
      if (r.kind == "MsgBox" && r.text.rfind("Cancelled.", 0) == 0) said = r.text;
    }
    EXPECT_EQ(forms, 1);  // the one export
    EXPECT_EQ(questioned, row.answer != 0);
    EXPECT_EQ(PortBarNames(frame), KitNames());
    EXPECT_EQ(engine.GetPort(), current);
    EXPECT_EQ(frame.isVisible(), !row.exits);

    // The files: every port's, or the first ports' up to the stop.
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(out)) files.insert(e.path().filename().string());
    size_t finished = 0;
    while (finished < ports.size() && files.count(ports[finished].second + " Hts -01:00.csv") +
                                              files.count(ports[finished].second + " Hts UT(GMT).csv") +
                                              files.count(ports[finished].second + " Hts -05:30.csv") >
                                          0)
      ++finished;
    EXPECT_EQ(files.size(), 2 * finished);
    if (row.stops) {
      EXPECT_GE(finished, 1u);
      EXPECT_LT(finished, ports.size());
    } else {
      EXPECT_EQ(finished, ports.size());
    }
    for (size_t i = 0; i < finished; ++i) checkPort(out, ports[i].first, ports[i].second);
    if (row.says) {
      EXPECT_EQ(said.rfind("Cancelled. Written to " + out.string() + "/:", 0), 0u) << said;
      for (const std::string& name : files) EXPECT_NE(said.find("\n" + name), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }
  }
#endif
}


// At both ends of the year the picture stops; every way of moving the time
// (the bar's buttons and the picture's arrow keys) leaves the date boxes on a
// day the picture shows, a step that cannot move the picture changes nothing,
// and a step away from the end where the picture stopped moves it.
TEST_F(MarivexAppTest, TheDateBoxesNameADayThePictureShowsAtBothYearEnds) {
  CMarivexApp app;
  Start(app);
  CMainFrame& frame = *app.MainFrame();
  CTideBar& bar = frame.TideBar();
  CTideView& view = *app.View();
  CNP159& engine = *frame.GetNP159();
  const auto pick = [](QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCoreApplication::processEvents();
  };
  const auto boxesNameAShownDay = [&](const std::string& how) {
    SCOPED_TRACE(how);
    std::set<std::pair<int, int>> shown;  // (month, day)
    for (double t = view.m_DisplayStartTime; t < view.m_DisplayStartTime + view.GetTimeSpan(); t += 3600) {
      int day = 0, year = 0, dayOfMonth = 0;
      double seconds = 0;
      SecondsToDate(t, &day, &year, &seconds);
      shown.insert({MonthOfDayOfYear(day, year, &dayOfMonth), dayOfMonth});
    }
    const std::pair<int, int> named = {bar.MonthBox()->GetSelection(), bar.DayBox()->GetSelection()};
    EXPECT_TRUE(shown.count(named)) << "the boxes name " << named.first << "/" << named.second;
  };
  const auto press = [&](bool right, bool key) {
    if (key) {
      QKeyEvent event(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
      QCoreApplication::sendEvent(&view, &event);
      QCoreApplication::processEvents();
    } else {
      right ? bar.OnRight() : bar.OnLeft();
    }
  };
  const auto pressAndCheck = [&](bool right, int times, const std::string& end, bool key = false) {
    for (int i = 0; i < times; ++i) {
      const double start = view.m_StartTime, time = engine.m_Time;
      press(right, key);
      if (view.m_StartTime == start) {
        EXPECT_EQ(engine.m_Time, time) << end << " press " << i;
      }
      boxesNameAShownDay(end + (key ? " key" : "") + (right ? " >" : " <") + std::to_string(i));
    }
  };
  struct Row {
    const char* port;
    const char* zone;
    int span;  // index in the span box
    int month, day;
    bool right;  // the way to the year's end
    std::string end;
  };
  for (const Row& row : std::vector<Row>{{"Kovalam Roads", "Port", 6, 12, 28, true, "December"},
                                         {"Kovalam Roads", "Port", 6, 1, 3, false, "January"},
                                         {"Westhaven", "UTC", 3, 12, 31, true, "31 December"},
                                         {"Westhaven", "UTC", 3, 1, 1, false, "1 January"}}) {
    SCOPED_TRACE(row.end);
    PickInPortBar(frame, frame.PortBar().NameBox()->findText(QString::fromUtf8(row.port)));
    PickZone(frame, row.zone);
    pick(bar.SpanBox(), row.span);
    pick(bar.MonthBox(), row.month - 1);
    pick(bar.DayBox(), row.day - 1);
    boxesNameAShownDay("the day picked");
    pressAndCheck(row.right, 6, row.end);
    // Away from the end where the picture stopped, by the button and by the key.
    for (const bool key : {false, true}) {
      pressAndCheck(row.right, 2, row.end, key);
      const double stopped = view.m_StartTime;
      press(!row.right, key);
      EXPECT_NE(view.m_StartTime, stopped) << "the picture stays where it stopped" << (key ? " (key)" : "");
      EXPECT_EQ(view.m_StartTime < stopped, row.right);
      boxesNameAShownDay(row.end + " away" + (key ? " key" : ""));
    }
    pressAndCheck(!row.right, 2, row.end);
    pressAndCheck(row.right, 3, row.end);
    pressAndCheck(!row.right, 10, row.end, true);
    pressAndCheck(row.right, 12, row.end, true);
    // The span, the zone and summer time keep the boxes on a shown day too.
    for (const int span : {0, 3, 6}) {
      pick(bar.SpanBox(), span);
      boxesNameAShownDay("span " + std::to_string(span));
      pressAndCheck(row.right, 2, row.end + " span " + std::to_string(span));
    }
    for (const char* zone : {"UTC", "Local", "Port"}) {
      PickZone(frame, zone);
      boxesNameAShownDay(zone);
      if (bar.DstBox()->isEnabled() && bar.DstBox()->count() > 1) {
        pick(bar.DstBox(), 1);
        boxesNameAShownDay(std::string(zone) + " summer time");
        pick(bar.DstBox(), 0);
      }
    }
  }
}

}  // namespace
