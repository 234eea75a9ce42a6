// The DXF import program through its real start-up in the test's process:
// the listed drawings shown whole, the frame's bars and commands, the
// exports once per drawing, the find positions across a restart, and each
// reference drawing as the program shows it beside ezdxf's own picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "common/controls/control_support.h"
#include "common/frame/file_list.h"
#include "dravlo/demo_drawings.h"
#include "dravlo/main_frame.h"
#include "dravlo/valdrin_app.h"
#include "dravlo_test.h"
#include "geodetic/dialogs/grid_geog.h"
#include "geodetic/dialogs/selection_combos.h"
#include "../geodetic/dialog_test_support.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "outside/controls/file_selection.h"
#include "outside/controls/preference_pages.h"
#include "outside/controls/property_sheet.h"
#include "outside/database/load_dxf.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"
#include "plenara/render.h"

namespace fs = std::filesystem;
using Dravlo::CMainFrame;
using Dravlo::CValdrinApp;
using Dravlo::DemoSquare;

namespace {

class DravloProgramTest : public DravloTest::ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    SetRegistryKey(std::string(kCompanyVostrel));
  }
  void TearDown() override {
    m_app.reset();
    ExportTest::TearDown();
  }
  // Lists the files as the digitised data files of the program.
  static void List(const std::vector<std::string>& paths) {
    CFileList list;
    list.Load(Dravlo::kDigitizedSection);
    list.Save(paths);
  }
  std::string Squares(const std::string& name, const std::vector<DemoSquare>& squares) {
    return WriteFile(name, Dravlo::SquaresDxf(squares)).string();
  }
  // The program started as a user starts it (a restart when it runs).
  void Start() {
    m_app.reset();
    m_app = std::make_unique<CValdrinApp>();
    ASSERT_TRUE(m_app->InitInstance());
    QApplication::processEvents();
  }
  CMainFrame& Frame() { return *m_app->MainFrame(); }
  CGridView& View() { return *m_app->View(); }
  QImage Picture() { return View().grab().toImage(); }
  // Pixels of the view drawn in anything but the background's black and
  // the grid's green.
  int LitPixels() {
    const QImage image = Picture();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y) & 0xFFFFFF;
        if (c != 0 && c != 0x00FF00) ++n;
      }
    return n;
  }
  // Whether the colour is drawn within a pixel of the grid point.
  bool DrawnAt(const QImage& image, double easting, double northing, QRgb colour) {
    long x = 0, y = 0;
    View().Gxy(easting, northing, x, y);
    for (long dy = -1; dy <= 1; ++dy)
      for (long dx = -1; dx <= 1; ++dx)
        if (image.valid(static_cast<int>(x + dx), static_cast<int>(y + dy)) &&
            (image.pixel(static_cast<int>(x + dx), static_cast<int>(y + dy)) & 0xFFFFFF) == (colour & 0xFFFFFF))
          return true;
    return false;
  }
  // The export forms asked for, each answered by OK or Cancel in turn.
  void AnswerExports(const std::vector<bool>& ok) {
    for (const bool yes : ok)
      Prompter().QueueForm([yes](QDialog* dialog) {
        if (auto* button = dialog->findChild<QPushButton*>(yes ? "1" : "2")) button->click();
        return dialog->result();
      });
  }
  size_t Forms(const std::string& name) const {
    size_t n = 0;
    for (const auto& r : const_cast<DravloProgramTest*>(this)->Prompter().Records())
      if (r.kind == "Form" && r.text == name) ++n;
    return n;
  }

  std::unique_ptr<CValdrinApp> m_app;
};

// Two listed drawings of 1 km squares, the second 2 km east and north of the
// first: both are loaded and the start-up's zoom shows both whole; a third
// listed file that can't be read is told and leaves the box alone.
TEST_F(DravloProgramTest, ListedDrawingsAreShownWhole) {
  constexpr double e0 = 500000, n0 = 5700000;
  const std::string first = Squares("first.dxf", {{e0, n0, 1000, 1}});
  const std::string broken = WriteFile("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n").string();
  const std::string second = Squares("second.dxf", {{e0 + 2000, n0 + 2000, 1000, 5}});
  List({first, broken, second});
  Start();
  ASSERT_EQ(Frame().Digitized().Count(), 3u);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Records()[0].text.find("broken.dxf"), std::string::npos);
  double minE, minN, maxE, maxN;
  Frame().GetDigitizedExtents(minE, minN, maxE, maxN);
  EXPECT_DOUBLE_EQ(minE, e0);
  EXPECT_DOUBLE_EQ(minN, n0);
  EXPECT_DOUBLE_EQ(maxE, e0 + 3000);
  EXPECT_DOUBLE_EQ(maxN, n0 + 3000);

  const QImage image = Picture();
  const tagDRect seen = View().GetExtents();
  EXPECT_LE(seen.left, e0);
  EXPECT_LE(seen.bottom, n0);
  EXPECT_GE(seen.right, e0 + 3000);
  EXPECT_GE(seen.top, n0 + 3000);
  // Every side of both squares is drawn in its index colour (1 red, 5 blue)
  // a quarter along, clear of the grid's ticks; neither colour in the empty
  // quarter between them.
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
  for (const auto& [at, colour] : {std::pair{0.0, red}, std::pair{2000.0, blue}}) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(DrawnAt(image, e0 + at + 250, n0 + at, colour));
    EXPECT_TRUE(DrawnAt(image, e0 + at + 250, n0 + at + 1000, colour));
    EXPECT_TRUE(DrawnAt(image, e0 + at, n0 + at + 250, colour));
    EXPECT_TRUE(DrawnAt(image, e0 + at + 1000, n0 + at + 250, colour));
  }
  EXPECT_FALSE(DrawnAt(image, e0 + 2500, n0 + 500, red));
  EXPECT_FALSE(DrawnAt(image, e0 + 2500, n0 + 500, blue));
}

// A listed drawing cut short after a section's end, ASCII or binary, is told
// as damaged, naming the file and where it stops, and shows nothing; the
// whole drawing beside it is drawn.
TEST_F(DravloProgramTest, CutDrawingsAreToldAsDamaged) {
  const auto pairs = DravloTest::WholeDrawingPairs();
  const std::vector<std::pair<int, std::string>> cut(pairs.begin(), pairs.begin() + 49);
  const std::string whole = WriteFile("whole.dxf", DravloTest::AsciiDxf(pairs)).string();
  const std::string ascii = WriteFile("cut.dxf", DravloTest::AsciiDxf(cut)).string();
  const std::string binary = WriteFile("cutbin.dxf", DravloTest::BinaryDxf(cut)).string();
  List({whole, ascii, binary});
  Start();
  ASSERT_EQ(Prompter().Records().size(), 2u);
  EXPECT_NE(Prompter().Records()[0].text.find(ascii + ", line 99: the file is damaged"), std::string::npos)
      << Prompter().Records()[0].text;
  EXPECT_NE(Prompter().Records()[1].text.find(binary + ", byte "), std::string::npos) << Prompter().Records()[1].text;
  EXPECT_NE(Prompter().Records()[1].text.find("damaged"), std::string::npos) << Prompter().Records()[1].text;
  double minE, minN, maxE, maxN;
  Frame().GetDigitizedExtents(minE, minN, maxE, maxN);
  EXPECT_DOUBLE_EQ(minE, 450000);
  EXPECT_DOUBLE_EQ(maxN, 5500100);
}

// A file of that name anywhere under the folder, whatever its case.
bool FoundUnder(const fs::path& folder, std::string name) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  name = lower(name);
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
    if (lower(entry.path().filename().string()) == name) return true;
  return false;
}

// Each export is offered once per drawing in the set's order; a Cancel on
// the first drawing skips it alone, so only the second's file is written.
TEST_F(DravloProgramTest, EachExportRunsOncePerDrawingAndCancelSkipsOnlyThatDrawing) {
  const fs::path user = Home() / "Kestavo User";
  fs::create_directories(user);
  SetMainProgramUserData("Pelvoran", user.string() + "/");
  SetProjections(31, 31, 0);
  List({Squares("first.dxf", {{500000, 5700000, 1000, 1}}), Squares("second.dxf", {{502000, 5702000, 1000, 5}})});
  Start();
  const struct {
    int command;
    const char* caption;  // of the dialog for the first drawing
    fs::path folder;
    const char* first;
    const char* second;
  } cases[] = {
      {Dravlo::ID_EXPORT_GDD, "DXF File to GDD", user, "first.GDD", "second.GDD"},
      {Dravlo::ID_EXPORT_ROUTES, "DXF File to Kestavo Quorvel Files", user, "first.RTE", "second.RTE"},
      {Dravlo::ID_GRID_SHIFT, "first", Home(), "_first.DXF", "_second.DXF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Prompter().Clear();
    AnswerExports({false, true});
    EXPECT_TRUE(Frame().OnCommand(c.command));
    EXPECT_EQ(Forms("DxfExport"), 2u);
    EXPECT_EQ(Prompter().Records().front().title, c.caption);
    EXPECT_EQ(Prompter().Pending(), 0u);
    EXPECT_FALSE(FoundUnder(c.folder, c.first));
    EXPECT_TRUE(FoundUnder(c.folder, c.second));
  }
}

// A drawing with a line far outside the projection's reach: each export
// writes what it could and tells, with a warning's icon, what it left out
// or copied unconverted, quoting the drawing's name as the box shows it.
TEST_F(DravloProgramTest, ExportsWrittenShortOfTheDrawingWarn) {
  const fs::path user = Home() / "Kestavo User";
  fs::create_directories(user);
  SetMainProgramUserData("Pelvoran", user.string() + "/");
  SetProjections(30, 31, 0);
  const std::string far = WriteFile("Fär.dxf", "0\nSECTION\n2\nENTITIES\n"
                                               "0\nLINE\n8\n0\n10\n450000\n20\n5500000\n11\n450100\n21\n5500100\n"
                                               "0\nLINE\n8\n0\n10\n800000\n20\n9200000\n11\n800100\n21\n9200100\n"
                                               "0\nENDSEC\n0\nEOF\n")
                              .string();
  List({far});
  Start();
  const struct {
    int command;
    fs::path folder;
    const char* file;
    std::string told;
  } cases[] = {
      {Dravlo::ID_EXPORT_GDD, user, "Fär.GDD", "1 figure was left out of "},
      {Dravlo::ID_EXPORT_ROUTES, user, "Fär.RTE", "1 figure was left out of "},
      {Dravlo::ID_GRID_SHIFT, Home(), "_Fär.DXF", "2 points could not be converted and were copied unchanged."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Prompter().Clear();
    AnswerExports({true});
    EXPECT_TRUE(Frame().OnCommand(c.command));
    EXPECT_TRUE(FoundUnder(c.folder, c.file));
    std::vector<Platform::PromptRecord> boxes;
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox") boxes.push_back(r);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Platform::Mb::IconOf(boxes[0].flags), Platform::Mb::Exclamation);
    EXPECT_NE(boxes[0].text.find(Platform::Text::Utf8ToCp1252(c.told)), std::string::npos) << boxes[0].text;
    if (c.command != Dravlo::ID_GRID_SHIFT) {
      EXPECT_NE(boxes[0].text.find(Platform::Text::Utf8ToCp1252(c.file)), std::string::npos) << boxes[0].text;
    }
  }
}

// A settings write killed before its rename leaves its temporary file
// beside the settings; the next start removes it, and nothing else.
TEST_F(DravloProgramTest, StartRemovesWhatAKilledSettingsWriteLeft) {
  List({});
  const fs::path folder = ConfigHome() / std::string(kCompanyVostrel);
  const std::string ini = CSettings::GetApplicationName() + ".ini";
  ASSERT_TRUE(fs::exists(folder / ini));
  const std::vector<std::string> ours = {"." + ini + ".Ab12Cd"};
  const std::vector<std::string> others = {".notes.txt.Ab12Cd", "." + ini + ".part", ini + ".Ab12Cd"};
  for (const auto& names : {ours, others})
    for (const std::string& n : names) Platform::Fs::AtomicWrite(folder / n, "x");
  Start();
  for (const std::string& n : ours) EXPECT_FALSE(fs::exists(folder / n)) << n;
  for (const std::string& n : others) EXPECT_TRUE(fs::exists(folder / n)) << n;
}

// With nothing listed the exports offer nothing and the zoom goes to the
// all-zero box: the views are centred on 0, 0.
TEST_F(DravloProgramTest, AnEmptySetExportsNothingAndZoomsToTheZeroBox) {
  List({});
  Start();
  View().SetCentreScreen(1234, 5678);
  for (const int command : {Dravlo::ID_EXPORT_GDD, Dravlo::ID_EXPORT_ROUTES, Dravlo::ID_GRID_SHIFT})
    EXPECT_TRUE(Frame().OnCommand(command));
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_TRUE(Frame().OnCommand(Dravlo::ID_ZOOM_EXTENTS));
  double e = 1, n = 1;
  View().GetCentreScreen(e, n);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(n, 0);
}

// "Find Position" starts from the pair saved under "Coords", also after a
// restart; "Find" starts from 0, 0 in every run and saves nothing. The view
// is centred on the position chosen; a cancelled choice changes nothing.
TEST_F(DravloProgramTest, FindPositionStartsFromTheSavedPairAndFindFromZero) {
  List({});
  Start();
  std::vector<std::pair<double, double>> starts;
  auto answer = [&](double e, double n, bool ok = true) {
    Prompter().QueueForm([&starts, e, n, ok](QDialog* dialog) {
      auto* entry = qobject_cast<CGridGeog*>(dialog);
      if (!entry) return 0;
      starts.emplace_back(entry->GetEasting(), entry->GetNorthing());
      entry->SetGrid(e, n);
      return ok ? 1 : 0;
    });
  };
  auto centre = [&] {
    double e = 0, n = 0;
    View().GetCentreScreen(e, n);
    return std::pair{e, n};
  };
  answer(501000, 5701000);
  Frame().OnCommand(Dravlo::ID_FIND_POSITION);
  EXPECT_EQ(centre(), (std::pair{501000.0, 5701000.0}));
  answer(502000, 5702000);
  Frame().OnCommand(Dravlo::ID_FIND);
  EXPECT_EQ(centre(), (std::pair{502000.0, 5702000.0}));
  answer(1, 2);
  Frame().OnCommand(Dravlo::ID_FIND);  // from the pair of this run's last Find

  Start();
  answer(9, 9, false);
  Frame().OnCommand(Dravlo::ID_FIND_POSITION);  // cancelled
  answer(503000, 5703000);
  Frame().OnCommand(Dravlo::ID_FIND_POSITION);
  answer(504000, 5704000);
  Frame().OnCommand(Dravlo::ID_FIND);
  const std::vector<std::pair<double, double>> expected = {
      {0, 0}, {0, 0}, {502000, 5702000}, {501000, 5701000}, {501000, 5701000}, {0, 0}};
  EXPECT_EQ(starts, expected);
  EXPECT_EQ(CSettings::GetDouble("Coords", "Easting", 0), 503000);
  EXPECT_EQ(CSettings::GetDouble("Coords", "Northing", 0), 5703000);
}

// A position its TO projection refuses (a U.T.M zone ends 8 degrees from
// its meridian) is never taken: OK is refused with a message, the views
// keep their centre and "Find Position" saves nothing.
TEST_F(DravloProgramTest, FindPositionRefusesAPositionWithoutAGrid) {
  List({});
  Start();
  double e0 = 0, n0 = 0;
  View().GetCentreScreen(e0, n0);
  CSettings::WriteDouble("Coords", "Easting", 500000);
  CSettings::WriteDouble("Coords", "Northing", 5761038.213);
  Prompter().QueueForm([this](QDialog* dialog) {
    auto* longitude = dialog->findChild<CAngleEdit*>("32325");
    if (!longitude) return 0;
    const double central = Frame().Geodetic().ToProjection().GetOriginLongitude() * kRadToDeg;
    char degrees[16];
    std::snprintf(degrees, sizeof degrees, "%03d", static_cast<int>(central) + 20);
    DialogTest::TypeDegrees(longitude, degrees);
    Prompter().QueueMsgBox(IDOK);
    dialog->findChild<QPushButton*>("1")->click();
    return dialog->result();
  });
  Frame().OnCommand(Dravlo::ID_FIND_POSITION);
  EXPECT_EQ(Prompter().Unanswered(), 0);
  EXPECT_EQ(Prompter().Last().kind, "MsgBox");
  double e = 0, n = 0;
  View().GetCentreScreen(e, n);
  EXPECT_EQ(std::pair(e, n), std::pair(e0, n0));
  EXPECT_EQ(CSettings::GetDouble("Coords", "Easting", 0), 500000);
  EXPECT_EQ(CSettings::GetDouble("Coords", "Northing", 0), 5761038.213);
}

// The TO projection's picker offers each type with a row on the projection's
// spheroid: the Norwegian grid on the start's E.D. 50 (International) and,
// once NADCON "NAD83 to NAD27" has put Clarke 1866 there, the State Plane.
TEST_F(DravloProgramTest, ProjectionPickerOffersEveryTypeWithARowOnTheSpheroid) {
  List({});
  Start();
  auto offered = [this](const std::string& type, int rows) {
    bool found = false;
    int shown = -1;
    Prompter().QueueForm([&](QDialog* dialog) {
      auto* types = dialog->findChild<CProjectionTypeCombo*>("28136");
      auto* projections = dialog->findChild<CProjectionCombo*>("28282");
      if (!types || !projections) return 0;
      found = types->Choose(type);
      shown = projections->count();
      return 0;
    });
    Frame().OnCommand(Dravlo::ID_TO_PROJECTION);
    EXPECT_TRUE(found) << type;
    EXPECT_EQ(shown, rows) << type;
  };
  ASSERT_EQ(Frame().Geodetic().ToProjection().GetSpheroid()->GetName(), "International");
  offered("Norwegian National Grid", 5);
  Prompter().QueueForm([](QDialog* dialog) {
    auto* types = dialog->findChild<CDatumTypeCombo*>("28241");
    auto* datums = dialog->findChild<CDatumCombo*>("28243");
    if (!types || !types->Choose("NADCON Shifts")) return 0;
    for (int i = 0; i < datums->count(); ++i)
      if (datums->EntryText(i).starts_with("NAD83 to NAD27")) datums->Choose(datums->EntryText(i));
    dialog->findChild<QPushButton*>("1")->click();
    return dialog->result();
  });
  Frame().OnCommand(Dravlo::ID_DATUM);
  ASSERT_EQ(Frame().Geodetic().ToProjection().GetSpheroid()->GetName(), "Clarke 1866");
  offered("State Plane", 130);
}

// "Add Digitized Data": the file selection offers DXF and CSV files; the
// drawing added is listed, loaded and shown whole. Cancel keeps the list
// but still refreshes and loads it.
TEST_F(DravloProgramTest, AddDigitizedDataListsLoadsAndZooms) {
  const std::string first = Squares("first.dxf", {{500000, 5700000, 1000, 1}});
  const std::string added = Squares("added.dxf", {{510000, 5710000, 1000, 5}});
  List({first});
  Start();
  std::vector<std::string> filters;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* selection = qobject_cast<CFileSelection*>(dialog);
    if (!selection) return 0;
    EXPECT_TRUE(selection->Add());
    selection->accept();
    return dialog->result();
  });
  Prompter().QueueText(added);
  EXPECT_TRUE(Frame().OnCommand(Dravlo::ID_ADD_DIGITIZED));
  for (const auto& r : Prompter().Records())
    if (r.kind == "OpenFile") filters = r.items;
  ASSERT_EQ(Frame().Digitized().Count(), 2u);
  EXPECT_EQ(Frame().Digitized().Item(1)->GetPath(), added);
  EXPECT_EQ(Frame().Digitized().Item(1)->m_maxEasting, 511000);
  (void)Picture();
  const tagDRect seen = View().GetExtents();
  EXPECT_LE(seen.left, 500000);
  EXPECT_GE(seen.top, 5711000);
  EXPECT_EQ(CSettings::GetInt("Digitized", "No Files", 0), 2);

  // The menu's "Chart Manager" is the same command; Cancel lists nothing new.
  Prompter().Clear();
  Prompter().QueueForm([](QDialog* dialog) {
    dialog->reject();
    return dialog->result();
  });
  Frame().MenuAction(Dravlo::ID_CHART_MANAGER)->trigger();
  ASSERT_EQ(Frame().Digitized().Count(), 2u);
  EXPECT_GT(Frame().Digitized().Item(1)->m_maxEasting, 0) << "loaded again after the refresh";
}

// The frame's bars and menu as the program builds them, a tool bar hidden by
// its setting, and the about box.
TEST_F(DravloProgramTest, BarsMenuAndAboutBox) {
  CSettings::WriteInt("ToolBar", "24102", 0);
  List({});
  Start();
  ASSERT_EQ(Frame().ToolBars().Count(), 2u);
  EXPECT_EQ(Frame().ToolBars().Bar(0), nullptr) << "General Toolbar hidden by its setting";
  CExtToolBar* guidance = Frame().ToolBars().Bar(1);
  ASSERT_NE(guidance, nullptr);
  EXPECT_EQ(guidance->windowTitle().toStdString(), "Guidance Toolbar");
  EXPECT_EQ(guidance->Commands(), (std::vector<int>{40064, 32859, 32861, 32863, 32860, 32864}));
  EXPECT_NE(Frame().ToolBar(), nullptr);
  EXPECT_EQ(View().GetToolBar(), Frame().ToolBar());
  EXPECT_EQ(Frame().StatusBar(), Frame().statusBar());

  const struct {
    int command;
    const char* text;
    const char* status;
  } menu[] = {{32785, "Chart Manager", "Add Digitized Data"},
              {40053, "Properties", "Vector Chart Properties"},
              {32803, "Find", ""},
              {40176, "Program Options", "Edit Units"},
              {32797, "Twilight", ""},
              {57664, "&About Valdrin...", ""}};
  for (const auto& m : menu) {
    QAction* action = Frame().MenuAction(m.command);
    ASSERT_NE(action, nullptr) << m.command;
    EXPECT_EQ(action->text().toStdString(), m.text);
    EXPECT_EQ(action->statusTip().toStdString(), m.status);
  }

  std::string caption, text;
  Prompter().QueueForm([&](QDialog* dialog) {
    caption = dialog->windowTitle().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (!label->text().isEmpty()) text = label->text().toStdString();
    return 1;
  });
  Frame().MenuAction(57664)->trigger();
  EXPECT_EQ(caption, "About Dravlo");
  EXPECT_EQ(text, "Dravlo Version 1.0");

  // The options sheet: its four pages in order.
  std::vector<std::string> pages;
  Prompter().QueueForm([&](QDialog* dialog) {
    auto* sheet = qobject_cast<CMyPropertySheet*>(dialog);
    for (int i = 0; sheet && i < sheet->GetPageCount(); ++i)
      pages.push_back(sheet->GetPage(i)->objectName().toStdString());
    return 0;
  });
  Frame().OnCommand(Dravlo::ID_EDIT_UNITS);
  EXPECT_EQ(pages, (std::vector<std::string>{"CProgramOptionsClockPP", "CProgramOptionsAnglePP",
                                             "CProgramOptionsUnitsPP", "CProgramOptionsBearingPP"}));
}

// Each start, also a restart in the same process, has the texts of every
// library it is built of: the grid library's bar, the program's own bars
// and the controls library's dialogs.
TEST_F(DravloProgramTest, EveryStartHasTheTextsOfEachLibrary) {
  List({});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Start();
    EXPECT_EQ(Frame().ToolBar()->Button(ID_ZOOM_IN)->toolTip(), "Zoom In");
    CExtToolBar* guidance = Frame().ToolBars().Bar(1);
    ASSERT_NE(guidance, nullptr);
    QString zoomExtents;
    for (QAction* action : guidance->actions())
      if (action->data().toInt() == Dravlo::ID_ZOOM_EXTENTS) zoomExtents = action->toolTip();
    EXPECT_EQ(zoomExtents, "Zoom to Extents");
    EXPECT_EQ(Controls::LoadResourceString(41516), "OK");
  }
}

// Each reference drawing, and each drawing of the reader's ezdxf corpus
// (R12 to R2018, ASCII and binary, AutoCAD's sections, mirrored and uneven
// inserts, MTEXT, faces and meshes), as the program shows it after its
// start-up (the whole window), saved in the build beside ezdxf's own
// picture of it for people to compare.
TEST_F(DravloProgramTest, PicturesOfTheReferenceDrawings) {
  const fs::path pictures = fs::path(TEST_BINARY_DIR) / "pictures";
  std::vector<std::pair<fs::path, fs::path>> sets;  // drawings, pictures
  const fs::path data = TestSupport::SharedData() / "dxf";
  if (fs::is_directory(data)) sets.emplace_back(data, pictures / "dravlo");
  const std::string ezdxf = TestSupport::PythonWith("ezdxf");
  if (!ezdxf.empty()) {
    const fs::path corpus = pictures / "dravlo-corpus" / "drawings";
    fs::remove_all(corpus);
    QProcess p;
    p.start(QString::fromStdString(ezdxf), {QString(TEST_SOURCE_DIR) + "/../outside/database/ezdxf_corpus.py",
                                            QString::fromStdString(corpus.string())});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    sets.emplace_back(corpus, pictures / "dravlo-corpus");
  }
  if (sets.empty()) GTEST_SKIP() << "no reference drawings and no python3-ezdxf for the corpus";
  for (const auto& [drawings, folder] : sets) {
    fs::create_directories(folder);
    int drawn = 0;
    for (const auto& entry : fs::directory_iterator(drawings)) {
      std::string extension = entry.path().extension().string();
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension != ".dxf") continue;
      SCOPED_TRACE(entry.path().filename().string());
      Prompter().Clear();
      List({entry.path().string()});
      Start();
      ASSERT_EQ(Frame().Digitized().Count(), 1u);
      EXPECT_TRUE(Prompter().Records().empty()) << "read without a complaint";
      EXPECT_GT(LitPixels(), 500);
      const fs::path file = folder / (entry.path().filename().string() + ".dravlo.png");
      ASSERT_TRUE(Frame().grab().save(QString::fromStdString(file.string())));
      ++drawn;
    }
    EXPECT_GT(drawn, 0);

    // ezdxf's own pictures beside them, where ezdxf and matplotlib are installed.
    const std::string python = TestSupport::PythonWith("ezdxf.addons.drawing.matplotlib");
    if (python.empty()) continue;
    QProcess p;
    p.start(QString::fromStdString(python), {QString(TEST_SOURCE_DIR) + "/../plenara/ezdxf_pictures.py",
                                             QString::fromStdString(drawings.string()),
                                             QString::fromStdString(folder.string())});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      const size_t at = name.rfind(".dravlo.png");
      if (at != std::string::npos) {
        EXPECT_TRUE(fs::exists(folder / (name.substr(0, at) + ".ezdxf.png"))) << name;
      }
    }
  }
}

// Drawings the reader once refused or drew wrongly, as the program shows
// them after its start-up: in index colour 1 (red) where ezdxf draws them,
// and not where the wrong figure went. A blue line gives each the extents.
TEST_F(DravloProgramTest, FiguresAreDrawnWhereEzdxfDrawsThem) {
  const auto entities = [](const std::string& figures, const std::string& before = {}) {
    return before + "0\nSECTION\n2\nENTITIES\n" + figures +
           "0\nLINE\n8\n0\n62\n5\n10\n-1200\n20\n-1200\n11\n1200\n21\n1200\n0\nENDSEC\n0\nEOF\n";
  };
  const struct {
    const char* what;
    std::string text;
    std::vector<tagXY> drawn, clear;
  } cases[] = {
      {"a drawing with AutoCAD's preview section",
       entities("0\nLINE\n8\n0\n62\n1\n10\n0\n20\n-900\n11\n900\n21\n-900\n",
                "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n00000000\n0\nENDSEC\n"),
       {{450, -900}}, {}},
      // Centre (-500, 0) in a plane seen from below is (500, 0); its quarter
      // from 0 to 90 degrees lies west of north there.
      {"an arc in a plane seen from below",
       entities("0\nARC\n8\n0\n62\n1\n10\n-500\n20\n0\n40\n100\n50\n0\n51\n90\n210\n0\n220\n0\n230\n-1\n"),
       {{500 - 70.71, 70.71}}, {{500 + 70.71, 70.71}}},
      // A circle of radius 100 in a block scaled 2 across and 1 up: an ellipse.
      {"a circle scaled unevenly",
       entities("0\nINSERT\n8\n0\n62\n1\n2\nRING\n10\n0\n20\n0\n41\n2\n42\n1\n",
                "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nRING\n10\n0\n20\n0\n0\nCIRCLE\n8\n0\n62\n0\n10\n0\n20\n0\n40\n100\n"
                "0\nENDBLK\n0\nENDSEC\n"),
       {{200, 0}, {0, 100}}, {{0, 200}, {100, 0}}},
      // Corners as two pairs across: a square, not two triangles point to point.
      {"a SOLID", entities("0\nSOLID\n8\n0\n62\n1\n10\n0\n20\n0\n11\n900\n21\n0\n12\n0\n22\n900\n13\n900\n23\n900\n"),
       {{100, 450}, {800, 450}}, {}},
      // Two faces of a polyface mesh, and no line from one to the other.
      {"a polyface mesh",
       entities("0\nPOLYLINE\n8\n0\n62\n1\n66\n1\n70\n64\n71\n8\n72\n2\n"
                "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n192\n0\nVERTEX\n8\n0\n10\n500\n20\n0\n70\n192\n"
                "0\nVERTEX\n8\n0\n10\n500\n20\n500\n70\n192\n0\nVERTEX\n8\n0\n10\n0\n20\n500\n70\n192\n"
                "0\nVERTEX\n8\n0\n10\n1000\n20\n0\n70\n192\n0\nVERTEX\n8\n0\n10\n1100\n20\n0\n70\n192\n"
                "0\nVERTEX\n8\n0\n10\n1100\n20\n500\n70\n192\n0\nVERTEX\n8\n0\n10\n1000\n20\n500\n70\n192\n"
                "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n128\n71\n1\n72\n2\n73\n3\n74\n4\n"
                "0\nVERTEX\n8\n0\n10\n0\n20\n0\n70\n128\n71\n5\n72\n6\n73\n7\n74\n8\n0\nSEQEND\n8\n0\n"),
       {{500, 250}, {1000, 250}}, {{750, 250}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prompter().Clear();
    List({WriteFile("F.dxf", c.text).string()});
    Start();
    EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Records()[0].text;
    const QImage image = Picture();
    for (const tagXY& p : c.drawn) EXPECT_TRUE(DrawnAt(image, p.x, p.y, 0xFF0000)) << p.x << "," << p.y;
    for (const tagXY& p : c.clear) EXPECT_FALSE(DrawnAt(image, p.x, p.y, 0xFF0000)) << p.x << "," << p.y;
  }
}

// An R2018 MTEXT with an embedded object and format codes: the values after
// group 101 are not its direction, and the words drawn are ezdxf's plain
// text, each \P a new line below.
TEST_F(DravloProgramTest, MtextShowsItsWordsLineByLine) {
  List({WriteFile("F.dxf",
                  "0\nSECTION\n2\nENTITIES\n"
                  "0\nMTEXT\n8\n0\n62\n1\n10\n0\n20\n0\n40\n20\n71\n1\n1\n{\\C1;Two}\\Pline\n"
                  "101\nEmbedded Object\n70\n1\n10\n1\n20\n2\n11\n100\n21\n200\n40\n10\n"
                  "0\nLINE\n8\n0\n62\n5\n10\n-100\n20\n-100\n11\n200\n21\n100\n0\nENDSEC\n0\nEOF\n")
            .string()});
  Start();
  ASSERT_TRUE(Prompter().Records().empty());
  const auto& dxf = static_cast<const DataBase::CDxf&>(*Frame().Digitized().Item(0));
  ASSERT_EQ(dxf.m_entities.size(), 2u);
  EXPECT_EQ(dxf.m_entities[0].text, "Two\nline");
  EXPECT_EQ(dxf.m_entities[0].rotation, 0);
  // The first line hangs below the insertion point (top left), the second
  // a line and two thirds of the height lower: red in both bands.
  const QImage image = Picture();
  const auto redIn = [&](double top, double bottom) {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    View().Gxy(0, top, x0, y0);
    View().Gxy(60, bottom, x1, y1);
    for (long y = y0; y <= y1; ++y)
      for (long x = x0; x <= x1; ++x)
        if (image.valid(static_cast<int>(x), static_cast<int>(y)) &&
            (image.pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF) == 0xFF0000)
          return true;
    return false;
  };
  EXPECT_TRUE(redIn(0, -20));
  EXPECT_TRUE(redIn(-100.0 / 3, -160.0 / 3));
  // Nothing above the insertion point nor left of it: the block hangs from
  // its top left corner, where centred text would cross both.
  const auto redInBox = [&](double west, double north, double east, double south) {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    View().Gxy(west, north, x0, y0);
    View().Gxy(east, south, x1, y1);
    for (long y = y0; y <= y1; ++y)
      for (long x = x0; x <= x1; ++x)
        if (image.valid(static_cast<int>(x), static_cast<int>(y)) &&
            (image.pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF) == 0xFF0000)
          return true;
    return false;
  };
  EXPECT_FALSE(redInBox(-60, 40, 120, 1)) << "above the insertion point";
  EXPECT_FALSE(redInBox(-60, 40, -1, -80)) << "left of the insertion point";
}

// Texts with the degree, plus-minus and diameter signs (%%d, %%p, %%c) and
// letters beyond ASCII, in ezdxf's R12 (TEXT only), R2000, R2018 and
// ANSI_1251 drawings: the glyphs Dravlo draws are those of the words as
// ezdxf reads them, drawn in the view's font at the same place.
TEST_F(DravloProgramTest, TextsShowTheirSignsAndLetters) {
  const std::string python = TestSupport::PythonWith("ezdxf");
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is needed";
  QProcess peer;
  peer.start(QString::fromStdString(python),
             {QString(TEST_SOURCE_DIR) + "/text_peer.py", QString::fromStdString(Home().string())});
  ASSERT_TRUE(peer.waitForFinished(60000));
  ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  const QJsonArray drawings = QJsonDocument::fromJson(peer.readAllStandardOutput()).array();
  ASSERT_EQ(drawings.size(), 4);
  // Text pixels: red, the texts' colour, over the black view.
  const auto red = [](QRgb c) { return qRed(c) > 128 && qGreen(c) < 64 && qBlue(c) < 64; };
  for (const QJsonValue& d : drawings) {
    const std::string file = d["file"].toString().toStdString();
    SCOPED_TRACE(file);
    Prompter().Clear();
    List({file});
    Start();
    ASSERT_TRUE(Prompter().Records().empty()) << Prompter().Records()[0].text;
    const QImage shown = Picture();
    for (const QJsonValue& t : d["texts"].toArray()) {
      const bool mtext = t["kind"].toString() == "MTEXT";
      const std::string words = t["shown"].toString().toStdString();
      SCOPED_TRACE(t["kind"].toString().toStdString() + " " + words);
      // The same words in the view's font where the view puts them.
      QImage expected(shown.size(), QImage::Format_RGB32);
      expected.fill(Qt::black);
      {
        Platform::Dc dc(&expected);
        dc.SetTextEncoding(Platform::Dc::TextEncoding::Utf8);
        double x = 0, y = 0;
        View().DGxy(t["insert"][0].toDouble(), t["insert"][1].toDouble(), x, y);
        DrawTextLines(&dc, x, y, {words}, 0, mtext ? TextVAlign::Top : TextVAlign::Baseline, Platform::Rgb(255, 0, 0),
                      static_cast<int>(t["height"].toDouble() * View().GetScaleFactor()), 0, 5.0 / 3);
      }
      // Compared over the band of the text's own lines.
      long left = 0, top = 0, right = 0, bottom = 0;
      const double n = t["insert"][1].toDouble();
      View().Gxy(-5, mtext ? n + 3 : n + 14, left, top);
      View().Gxy(0, mtext ? n - 15 : n - 5, right, bottom);
      int drawn = 0, differ = 0;
      for (int y = static_cast<int>(std::max(0L, top)); y < std::min<long>(shown.height(), bottom); ++y)
        for (int x = static_cast<int>(std::max(0L, left)); x < shown.width(); ++x) {
          const bool a = red(shown.pixel(x, y)), b = red(expected.pixel(x, y));
          drawn += b;
          differ += a != b;
        }
      EXPECT_GT(drawn, 50);
      EXPECT_LE(differ, drawn / 20) << "of " << drawn << " pixels of the words";
    }
  }
}

// Texts reaching beyond a drawing's lines, of several alignments, turned,
// narrowed, aligned and fitted between two points, and MTEXT blocks: each
// text's box is where ezdxf lays it out, the drawing's extents are
// ezdxf.bbox's, the start-up's view holds them, and the picture shows the
// long label's last letters and the aligned and fitted texts' ink between
// their two points.
TEST_F(DravloProgramTest, TextsAreWithinTheExtentsWhereEzdxfPlacesThem) {
  const std::string python = TestSupport::PythonWith("ezdxf");
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is needed";
  QProcess peer;
  peer.start(QString::fromStdString(python),
             {QString(TEST_SOURCE_DIR) + "/extents_peer.py", QString::fromStdString(Home().string())});
  ASSERT_TRUE(peer.waitForFinished(60000));
  ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  const QJsonObject out = QJsonDocument::fromJson(peer.readAllStandardOutput()).object();
  List({out["file"].toString().toStdString()});
  Start();
  ASSERT_TRUE(Prompter().Records().empty()) << Prompter().Records()[0].text;
  const auto& dxf = static_cast<const DataBase::CDxf&>(*Frame().Digitized().Item(0));

  // ezdxf measures its font's outlines, the view the same face's advances:
  // they part by a letter's side bearing at most, under a tenth of a height
  // of 3 to 6 m.
  constexpr double kNear = 0.6;
  const QJsonArray box = out["extents"].toArray();
  const double peerMinE = box[0].toDouble(), peerMinN = box[1].toDouble(), peerMaxE = box[2].toDouble(),
               peerMaxN = box[3].toDouble();
  EXPECT_NEAR(dxf.m_minEasting, peerMinE, kNear);
  EXPECT_NEAR(dxf.m_minNorthing, peerMinN, kNear);
  EXPECT_NEAR(dxf.m_maxEasting, peerMaxE, kNear);
  EXPECT_NEAR(dxf.m_maxNorthing, peerMaxN, kNear);
  std::map<std::string, std::array<tagXY, 4>> placed;
  for (const QJsonValue& t : out["texts"].toArray()) {
    const std::string words = t["text"].toString().toStdString();
    SCOPED_TRACE(words);
    const auto e = std::find_if(dxf.m_entities.begin(), dxf.m_entities.end(),
                                [&](const DataBase::CDxfEntity& x) { return x.text == words; });
    ASSERT_NE(e, dxf.m_entities.end());
    std::array<tagXY, 4> corners;
    ASSERT_TRUE(CGridView::DxfTextCorners(*e, corners));
    placed[words] = corners;
    // Each corner of ezdxf's box has one of the view's beside it.
    for (const QJsonValue& c : t["corners"].toArray()) {
      double nearest = 1e300;
      for (const tagXY& p : corners) nearest = std::min(nearest, std::hypot(p.x - c[0].toDouble(), p.y - c[1].toDouble()));
      EXPECT_LT(nearest, kNear) << c[0].toDouble() << "," << c[1].toDouble();
    }
  }

  // The first view holds the whole box, and the long label's last letter
  // is drawn.
  QImage image = Picture();
  const tagDRect view = View().GetExtents();
  EXPECT_LE(view.left, peerMinE);
  EXPECT_LE(view.bottom, peerMinN);
  EXPECT_GE(view.right, peerMaxE);
  EXPECT_GE(view.top, peerMaxN);
  const auto red = [](QRgb c) { return qRed(c) > 128 && qGreen(c) < 64 && qBlue(c) < 64; };
  // The grid box of the red pixels within a grid window.
  const auto inked = [&](double west, double south, double east, double north) {
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    View().Gxy(west, north, x0, y0);
    View().Gxy(east, south, x1, y1);
    tagDRect ink{1e300, 1e300, -1e300, -1e300};
    for (long y = std::max(0L, y0); y <= std::min<long>(y1, image.height() - 1); ++y)
      for (long x = std::max(0L, x0); x <= std::min<long>(x1, image.width() - 1); ++x) {
        if (!red(image.pixel(static_cast<int>(x), static_cast<int>(y)))) continue;
        double e = 0, n = 0;
        View().GetEngAndNngFromXY({static_cast<int>(x), static_cast<int>(y)}, e, n);
        ink = {std::min(ink.left, e), std::min(ink.bottom, n), std::max(ink.right, e), std::max(ink.top, n)};
      }
    return ink;
  };
  // (Small capitals on the pixel grid run a little shorter than their
  // outlines: the last letters lie within the box's last tenth.)
  const std::array<tagXY, 4>& label = placed["Long label reaching far beyond the lines"];
  const double tenth = (label[1].x - label[0].x) / 10;
  EXPECT_GT(inked(label[1].x - tenth, label[1].y, label[1].x, label[2].y).right, label[1].x - tenth)
      << "the last letters";

  // Closer, the aligned text runs from its first point to its second, as
  // much taller as it is longer, the fitted one spans its two points at its
  // own height: the ink ends at the second point, starts at the first (but
  // for the first letter's side bearing, stretched too) and reaches the top
  // of ezdxf's box.
  View().ZoomExtents(449995, 5499930, 450105, 5499960);
  image = Picture();
  const struct {
    const char* words;
    tagXY first, second;
    double west, south, east, north;  // the grid window of its ink
  } fitted[] = {{"Aligned", {450000, 5499940}, {450040, 5499950}, 449990, 5499930, 450045, 5499959},
                {"Fit", {450060, 5499940}, {450100, 5499940}, 450050, 5499938, 450110, 5499950}};
  for (const auto& f : fitted) {
    SCOPED_TRACE(f.words);
    const std::array<tagXY, 4>& c = placed[f.words];
    const tagDRect ink = inked(f.west, f.south, f.east, f.north);
    double top = -1e300;
    for (const tagXY& p : c) top = std::max(top, p.y);
    EXPECT_NEAR(ink.right, f.second.x, 1.0);
    EXPECT_GT(ink.left, f.first.x - 1.0);
    EXPECT_LT(ink.left, f.first.x + (f.second.x - f.first.x) / 10);
    EXPECT_NEAR(ink.top, top, 1.0);
  }
}

// Files that are no drawing are refused naming the file; a drawing far
// beyond any grid is shown with a warning.
TEST_F(DravloProgramTest, NonsenseIsRefusedAndFarDrawingsWarned) {
  const struct {
    const char* file;
    std::string text;
    const char* said;
    int entities;
  } cases[] = {
      {"empty.dxf", "", "not a DXF file", 0},
      {"far.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1e300\n21\n9\n0\nENDSEC\n0\nEOF\n",
       "are its units metres?", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Prompter().Clear();
    const std::string path = WriteFile(c.file, c.text).string();
    List({path});
    Start();
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_NE(Prompter().Records()[0].text.find(path), std::string::npos) << Prompter().Records()[0].text;
    EXPECT_NE(Prompter().Records()[0].text.find(c.said), std::string::npos) << Prompter().Records()[0].text;
    EXPECT_EQ(static_cast<const DataBase::CDxf&>(*Frame().Digitized().Item(0)).m_entities.size(),
              static_cast<size_t>(c.entities));
  }
}

// A terrain model in the loader's colours over its heights: many colours,
// neither black nor the background.
TEST_F(DravloProgramTest, TerrainModelsAreDrawnInHeightColours) {
  std::string nodes;
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 80; ++c)
      nodes += std::to_string(450000 + c * 10) + " " + std::to_string(5500000 + r * 10) + " " + std::to_string(c % 7) + "\n";
  List({WriteFile("model.xyz", nodes).string()});
  Start();
  ASSERT_TRUE(Prompter().Records().empty());
  const QImage image = Picture();
  std::set<QRgb> colours;
  long x = 0, y = 0;
  for (int r = 1; r < 59; r += 3)
    for (int c = 1; c < 79; ++c) {
      View().Gxy(450000 + c * 10, 5500000 + r * 10, x, y);
      const QRgb colour = image.pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
      EXPECT_NE(colour, 0u) << c << "," << r;
      colours.insert(colour);
    }
  EXPECT_GE(colours.size(), 7u) << "one colour for each height";
}

// A Shift-drag zoom box: the tool bar's scale box shows the new scale.
TEST_F(DravloProgramTest, TheScaleBoxFollowsAZoomBox) {
  List({Squares("first.dxf", {{500000, 5700000, 1000, 1}})});
  Start();
  (void)Picture();
  const QComboBox* scale = Frame().ToolBar()->GetScaleCombo();
  ASSERT_EQ(scale->currentIndex() + 1, static_cast<int>(View().GetScaleIndex()));
  const unsigned before = View().GetScaleIndex();
  const QPoint from(View().width() / 2 - 20, View().height() / 2 - 20), to(View().width() / 2 + 20, View().height() / 2 + 20);
  QTest::mousePress(&View(), Qt::LeftButton, Qt::ShiftModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, View().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&View(), &move);
  QTest::mouseRelease(&View(), Qt::LeftButton, Qt::ShiftModifier, to);
  (void)Picture();
  ASSERT_NE(View().GetScaleIndex(), before);
  EXPECT_EQ(scale->currentIndex() + 1, static_cast<int>(View().GetScaleIndex()));
}

// The demo home's drawings: written and listed by the demo writer, loaded
// and shown whole at start-up.
TEST_F(DravloProgramTest, DemoDrawingsAreListedAndShown) {
  std::string error;
  const auto written = Dravlo::WriteDemoDrawings(Home() / "drawings", &error);
  ASSERT_EQ(written.size(), 2u) << error;
  Start();
  ASSERT_EQ(Frame().Digitized().Count(), 2u);
  EXPECT_TRUE(Prompter().Records().empty());
  double minE, minN, maxE, maxN;
  Frame().GetDigitizedExtents(minE, minN, maxE, maxN);
  (void)Picture();
  const tagDRect seen = View().GetExtents();
  EXPECT_LE(seen.left, minE);
  EXPECT_LE(seen.bottom, minN);
  EXPECT_GE(seen.right, maxE);
  EXPECT_GE(seen.top, maxN);
  EXPECT_GT(maxN - minN, 3000);
}

// The colours of the demo drawings in a picture: the harbour's quays are
// index colour 2 (yellow), its basin 4 (cyan).
int DemoPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      if (c == 0xFFFF00 || c == 0x00FFFF) ++n;
    }
  return n;
}

// The program as a user starts it: the demo writer lists its drawings, and
// the program run off screen saves a picture of them; its usage needs no
// display, and without one it says so.
TEST_F(DravloProgramTest, TheProgramShowsTheDemoDrawingsWithoutADisplay) {
#if !defined(DRAVLO_PATH)
  GTEST_SKIP() << "the program is not built";
#else
  const fs::path config = Home() / "program-config";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
  QProcess demo;
  demo.setProcessEnvironment(env);
  demo.start(DRAVLO_DEMO_PATH, {QString::fromStdString((Home() / "drawings").string())});
  ASSERT_TRUE(demo.waitForFinished(30000));
  ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();

  const fs::path shot = Home() / "dravlo.png";
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("DRAVLO_SCREENSHOT", QString::fromStdString(shot.string()));
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(DRAVLO_PATH, {});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
  EXPECT_GT(DemoPixels(QImage(QString::fromStdString(shot.string()))), 300);

  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(var);
  const struct {
    QStringList args;
    int status;
    const char* said;
  } cases[] = {{{"--help"}, 0, "usage: dravlo"}, {{}, 2, "dravlo: no display"}, {{"plan.dxf"}, 2, "dravlo: unknown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(" ").toStdString());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(DRAVLO_PATH, c.args);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), c.status);
    EXPECT_TRUE((c.status == 0 ? p.readAllStandardOutput() : p.readAllStandardError()).startsWith(c.said));
  }
#endif
}

// A listed file that can't be read holds the start-up on its message box:
// the screenshot is still taken, with the box showing, and the program ends.
TEST_F(DravloProgramTest, TheScreenshotIsTakenWhileALoadErrorShows) {
#if !defined(DRAVLO_PATH)
  GTEST_SKIP() << "the program is not built";
#else
  const fs::path config = Home() / "program-config";
  const fs::path broken = WriteFile("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
  WriteFile("program-config/" + std::string(kCompanyVostrel) + "/dravlo.ini",
            "[Digitized]\nNo Files=dword:00000001\nFile Name 0=" + broken.string() + "\n");
  const fs::path shot = Home() / "box.png";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("DRAVLO_SCREENSHOT", QString::fromStdString(shot.string()));
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(DRAVLO_PATH, {});
  ASSERT_TRUE(program.waitForFinished(30000)) << "still running: the box held the screenshot up";
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
  const QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  // The box's light face over the black view.
  int light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) > 200) ++light;
  EXPECT_GT(light, 5000);
#endif
}

// A load that outlasts the wait before the screenshot (its progress lets the
// timer fire) holds the picture until the drawing is loaded and drawn: the
// red lines fill the view, no half-loaded view with its progress box. Two
// loads: 150,000 lines read, and 20,000 blocks each inserted once, whose
// expansion follows the reading.
TEST_F(DravloProgramTest, TheScreenshotWaitsForTheLoadToEnd) {
#if !defined(DRAVLO_PATH)
  GTEST_SKIP() << "the program is not built";
#else
  const auto line = [](double e, double n, double to) {
    return "0\nLINE\n8\n0\n62\n1\n10\n" + std::to_string(e) + "\n20\n" + std::to_string(n) + "\n11\n" +
           std::to_string(e + to) + "\n21\n" + std::to_string(n + to) + "\n";
  };
  std::string lines;
  for (int i = 0; i < 150000; ++i) lines += line(450000 + (i % 500) * 2.0, 5500000 + (i / 500) * 2.0, 2);
  std::string blocks, inserts;
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "B" + std::to_string(i);
    blocks += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + line(0, 0, 4) + "0\nENDBLK\n8\n0\n";
    inserts += "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + std::to_string(450000 + (i % 200) * 4.0) + "\n20\n" +
               std::to_string(5500000 + (i / 200) * 4.0) + "\n";
  }
  // The share of the picture the loaded drawing paints red.
  const struct {
    const char* what;
    std::string text;
    int share;
  } cases[] = {
      {"lines", "0\nSECTION\n2\nENTITIES\n" + lines + "0\nENDSEC\n0\nEOF\n", 10},
      {"blocks", "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + inserts +
                     "0\nENDSEC\n0\nEOF\n", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path drawing = WriteFile(std::string(c.what) + ".dxf", c.text);
    const fs::path config = Home() / "program-config";
    WriteFile("program-config/" + std::string(kCompanyVostrel) + "/dravlo.ini",
              "[Digitized]\nNo Files=dword:00000001\nFile Name 0=" + drawing.string() + "\n");
    const fs::path shot = Home() / (std::string(c.what) + ".png");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("DRAVLO_SCREENSHOT", QString::fromStdString(shot.string()));
    env.insert("DRAVLO_SCREENSHOT_AFTER", "1");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(DRAVLO_PATH, {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    const QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++red;
    EXPECT_GT(red, image.width() * image.height() / c.share);
  }
#endif
}

TEST_F(DravloProgramTest, ScriptsRunSavesAPictureOfTheDemoDrawings) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run missing: run scripts/setup";
  const fs::path shot = Home() / "run.png";
  const TestSupport::ScriptResult run = TestSupport::RunProjectScript(
      std::string(TEST_SOURCE_DIR) + "/../../scripts/run", TEST_BINARY_DIR, {"dravlo", "--screenshot", shot.string()},
      60000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_GT(DemoPixels(QImage(QString::fromStdString(shot.string()))), 300);
}

// The FROM and TO projection commands bind their dialog to the datum's FROM
// projection and to the TO projection: a Cancel puts the bound one back,
// an OK saves the set-up.
TEST_F(DravloProgramTest, ProjectionCommandsEditTheirProjectionAndSaveOnOk) {
  List({});
  Start();
  const struct {
    int command;
    const char* key;
    CProjection* projection;
  } cases[] = {{Dravlo::ID_FROM_PROJECTION, "Projection Name (From)", Frame().Geodetic().Datum().GetFromProjection()},
               {Dravlo::ID_TO_PROJECTION, "Projection Name", &Frame().Geodetic().ToProjection()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string before = c.projection->GetName();
    for (const bool ok : {false, true}) {
      Prompter().QueueForm([&c, ok](QDialog*) {
        c.projection->SetUTM(29, 0);
        return ok ? 1 : 0;
      });
      EXPECT_TRUE(Frame().OnCommand(c.command));
      EXPECT_EQ(c.projection->GetName(), ok ? CProjection::GetUTMZoneName(29) : before);
      EXPECT_EQ(CSettings::GetString("Settings", c.key, ""), ok ? CProjection::GetUTMZoneName(29) : before);
    }
  }
}

// "Properties" offers each drawing's layers; layers switched off and OK
// redraw the view without them, a Cancel redraws nothing.
TEST_F(DravloProgramTest, VectorChartPropertiesRedrawOnlyAfterAChange) {
  REQUIRE_SHARED_DATA();
  List({(TestSupport::SharedData() / "dxf" / "2_polylines.dxf").string()});
  Start();
  const int shown = LitPixels();
  ASSERT_GT(shown, 100);
  const int builds = View().GetBackgroundBuilds();
  Prompter().QueueForm([](QDialog* dialog) {
    dialog->reject();
    return dialog->result();
  });
  EXPECT_TRUE(Frame().OnCommand(Dravlo::ID_CHART_PROPERTIES));
  EXPECT_EQ(LitPixels(), shown);
  EXPECT_EQ(View().GetBackgroundBuilds(), builds);

  Prompter().QueueForm([](QDialog* dialog) {
    auto* properties = dynamic_cast<DataBase::CDxfPropertiesDlg*>(dialog);
    if (!properties) return 0;
    for (int i = 0; i < properties->Layers()->topLevelItemCount(); ++i)
      properties->Layers()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    dialog->accept();
    return dialog->result();
  });
  EXPECT_TRUE(Frame().OnCommand(Dravlo::ID_CHART_PROPERTIES));
  EXPECT_EQ(Forms("DxfProperties"), 2u);
  EXPECT_LT(LitPixels(), shown / 2);
  EXPECT_GT(View().GetBackgroundBuilds(), builds);
}

// Charts > Properties names the layers as the drawing does, in an R2018
// file (UTF-8) and an R2000 one (Windows-1252) written by ezdxf: the
// dialog's own item reads "Läyer_ß", and unticking it hides its circle
// while the line on layer 0 stays.
TEST_F(DravloProgramTest, PropertiesNameTheLayersAsTheDrawingDoes) {
  const std::string python = TestSupport::PythonWith("ezdxf");
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is needed";
  constexpr double e = 450000, n = 5500000;
  for (const char* version : {"R2018", "R2000"}) {
    SCOPED_TRACE(version);
    const fs::path drawing = Home() / (std::string("layers") + version + ".dxf");
    QProcess p;
    p.start(QString::fromStdString(python),
            {"-c",
             "import ezdxf,sys\n"
             "d=ezdxf.new(sys.argv[1]); m=d.modelspace(); d.layers.add('L\\u00e4yer_\\u00df')\n"
             "m.add_circle((450000,5500000),50,dxfattribs={'layer':'L\\u00e4yer_\\u00df','color':5})\n"
             "m.add_line((449900,5499980),(450100,5499980),dxfattribs={'color':1})\n"
             "d.saveas(sys.argv[2])\n",
             version, QString::fromStdString(drawing.string())});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    List({drawing.string()});
    Start();
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const QImage before = Picture();
    ASSERT_TRUE(DrawnAt(before, e, n + 50, blue));
    ASSERT_TRUE(DrawnAt(before, e - 80, n - 20, red));
    QStringList names;
    Prompter().QueueForm([&names](QDialog* dialog) {
      auto* properties = dynamic_cast<DataBase::CDxfPropertiesDlg*>(dialog);
      if (!properties) return 0;
      for (int i = 0; i < properties->Layers()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = properties->Layers()->topLevelItem(i);
        names << item->text(0);
        if (item->text(0) == QString::fromUtf8("Läyer_ß")) item->setCheckState(0, Qt::Unchecked);
      }
      dialog->accept();
      return dialog->result();
    });
    EXPECT_TRUE(Frame().OnCommand(Dravlo::ID_CHART_PROPERTIES));
    EXPECT_TRUE(names.contains(QString::fromUtf8("Läyer_ß"))) << names.join('|').toStdString();
    const QImage after = Picture();
    EXPECT_FALSE(DrawnAt(after, e, n + 50, blue));
    EXPECT_TRUE(DrawnAt(after, e - 80, n - 20, red));
  }
}

// A drawing whose inserts expand to three million lines: the loader shows
// its progress while the inserts expand, the window answers meanwhile (a
// timer of the test runs), and Cancel there ends the load at once: the
// drawing is told as cancelled and holds nothing.
TEST_F(DravloProgramTest, ExpandingALargeDrawingShowsProgressAndCancels) {
  std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMany\n10\n0\n20\n0\n";
  for (int i = 0; i < 1000; ++i)
    text += "0\nLINE\n10\n" + std::to_string(i) + "\n20\n0\n11\n" + std::to_string(i) + "\n21\n1\n";
  text += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 3000; ++i)
    text += "0\nINSERT\n2\nMany\n10\n" + std::to_string(450000 + (i % 100) * 1000) + "\n20\n" +
            std::to_string(5500000 + (i / 100) * 10) + "\n";
  text += "0\nENDSEC\n0\nEOF\n";
  const std::string drawing = WriteFile("many.dxf", text).string();
  List({drawing});
  int seen = -1;
  QString label;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* loading = qobject_cast<QProgressDialog*>(w);
      // Past the reading's four fifths: the inserts are expanding.
      if (!loading || !loading->isVisible() || loading->value() <= 800 || seen >= 0) continue;
      seen = loading->value();
      label = loading->labelText();
      loading->cancel();
    }
  });
  poll.start();
  Start();
  poll.stop();
  EXPECT_GT(seen, 800);
  EXPECT_LT(seen, 1000);
  EXPECT_EQ(label, "Loading many.dxf");
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_NE(Prompter().Records()[0].text.find(drawing + ", cancelled"), std::string::npos)
      << Prompter().Records()[0].text;
  ASSERT_EQ(Frame().Digitized().Count(), 1u);
  EXPECT_TRUE(static_cast<DataBase::CDxf*>(Frame().Digitized().Item(0))->m_entities.empty());
}

}  // namespace
