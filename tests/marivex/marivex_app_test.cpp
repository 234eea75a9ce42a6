// The tide program in the test's process: the start-up behind the
// disclaimer, the frame's bars and menu, and the import of tide data
// archives (made from the tide kit's year and zipped by Python's zipfile)
// from a chosen file or from a removable volume.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTest>

#include <filesystem>
#include <map>

#include "common/controls/hyperlink_static.h"
#include "common/controls/my_button.h"
#include "common/controls/text_box.h"
#include "common/data_folders.h"
#include "marivex/main_frame.h"
#include "marivex/marivex_app.h"
#include "marivex_test_support.h"
#include "outside/controls/data_archives.h"
#include "outside/language/language.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "tide/engine/np159.h"
#include "tide/port_boxes.h"
#include "tide/tide_disclaimer.h"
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

}  // namespace
