// The datum property sheet: the datum page chosen by type (and the
// Norwegian number), the spheroid and projection pages and their titles by
// the flag, the grid-shift page in both forms, and the OSTN02 page's grid
// state before, during and after a load and after a failed one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "common_test.h"
#include "geodetic/dialogs/datum_properties.h"
#include "grid_files.h"
#include "outside/controls/preference_pages.h"
#include "outside/controls/property_sheet.h"
#include "platform/fs.h"

namespace {

// Checks what the datum dialogs show by running them without a user. One fixture datum is set to a
// type or given values, then either the whole sheet is opened through DatumProperties and its
// pages are recorded, or a single page is built alone and its labels are read. Labels are found by
// their number, which is also their object name. The grid-state test adds a loader working in the
// background, so there the order of starting, holding, showing and releasing decides what the page
// displays.
struct ShownPage {
  std::string name, title;
};

class DatumPropertiesTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    m_folder = MakeDir("datums").string() + "/";
    // The datum is handed the addresses of m_to and m_toProjection, so a later change to either
    // reaches it without another SetTo.
    m_toProjection.SetSpheroid(&m_to);
    m_datum.SetTo(&m_to, &m_toProjection);
    m_datum.SetFolder(m_folder);
  }
  // The geodetic pages of the sheet DatumProperties shows, in order (the
  // Controls library's preference pages left out).
  std::vector<ShownPage> Pages(bool flag) {
    std::vector<ShownPage> pages;
    // Queued before the call below because the sheet runs modally inside DatumProperties; the
    // lambda fills pages while the sheet is open, and Rejected then closes it.
    Prompter().QueueForm([&](QDialog* d) {
      auto* sheet = static_cast<CMyPropertySheet*>(d);
      for (int i = 0; i < sheet->GetPageCount(); ++i) {
        const CPropertyPage* page = sheet->GetPage(i);
        const std::string name = page->objectName().toStdString();
        // Object names carry the class name, so "CDatumPP" passes on its last two letters. The
        // length test comes first, which also keeps size() - 2 from wrapping round on an empty
        // name.
        if (name.size() > 3 && name.substr(name.size() - 2) == "PP") pages.push_back({name, page->Title()});
      }
      return static_cast<int>(QDialog::Rejected);
    });
    DatumProperties(&m_datum, flag);
    return pages;
  }
  // A page on its own, filled and shown as the sheet shows it.
  template <class Page>
  static void Fill(Page& page, CDatum* datum) {
    // The datum goes in before the two calls that fill the page from it.
    page.m_pDatum = datum;
    page.OnInitDialog();
    page.OnSetActive();
  }
  static std::string Text(QWidget* page, int id) {
    // The id must belong to a label on this page, as the result of findChild is used without a
    // null check. Trimming lets callers compare values without their padding.
    return page->findChild<QLabel*>(QString::number(id))->text().trimmed().toStdString();
  }
  static void Save(QWidget* page, const char* name) {
    // Only the writing of the picture is tested, not its content.
    EXPECT_TRUE(page->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/" + name + ".png")) << name;
  }

  std::string m_folder;
  CSpheroid m_to;
  CProjection m_toProjection;
  // Declared last, so it is destroyed before the spheroid and projection it was pointed at.
  CDatum m_datum;
};

TEST_F(DatumPropertiesTest, DatumPageByTypeAndPageTitlesByFlag) {
  // One definition is saved in all three file forms, in the folder m_datum also uses, so the user,
  // latitude/longitude and grid cases below have a file there.
  CDatum file;
  file.SetTo(&m_to, nullptr);
  file.SetFolder(m_folder);
  file.SetNames("A", "B", "C");
  file.SetFileName("User");
  ASSERT_TRUE(file.SaveHelmertFile());
  ASSERT_TRUE(file.SaveLatLonShiftFile());
  ASSERT_TRUE(file.SaveGridShiftFile());

  struct Case {
    int type, number;
    const char* page;  // "" for none
  } cases[] = {
      {DATUM_NONE, 0, ""},           {DATUM_WGS84, 0, "CDatumPP"},        {DATUM_OSGB, 0, "COSTN02PP"},
      {DATUM_NORWEGIAN, 0, "CStatensKartverkPP"}, {DATUM_NORWEGIAN, 1, "CDatumPP"}, {DATUM_NADCON, 0, "CNadconPP"},
      {DATUM_NTV2, 0, "CNTv2PP"},    {DATUM_OTHER, 0, "CDatumPP"},        {DATUM_USER, 0, "CDatumPP"},
      {DATUM_LATLON, 0, "CGeogShiftPP"}, {DATUM_GRID, 0, "CGridShiftPP"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(m_datum.SetDatum(c.type, c.number, 1)) << c.type;
    for (const bool flag : {false, true}) {
      // The expected list is built in sheet order. DATUM_WGS84 with the flag false gives five
      // pages: Datum, From Spheroid, To Spheroid, From Projection, To Projection. DATUM_NONE with
      // it true gives three, having neither a datum page nor a from projection.
      std::vector<ShownPage> expected;
      if (*c.page) expected.push_back({c.page, "Datum"});
      expected.push_back({"CSpheroidPP", flag ? "Spheroid" : "From Spheroid"});
      expected.push_back({"CSpheroidPP", flag ? "Target Spheroid" : "To Spheroid"});
      if (!flag) expected.push_back({"CProjectionPP", "From Projection"});
      expected.push_back({"CProjectionPP", flag ? "Projection" : "To Projection"});
      const std::vector<ShownPage> shown = Pages(flag);
      // Stops here on a different count, since the loop indexes both lists by the same i.
      ASSERT_EQ(shown.size(), expected.size()) << c.type << " " << c.number << " " << flag;
      for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].name, expected[i].name) << c.type << " " << c.number << " " << flag << " " << i;
        EXPECT_EQ(shown[i].title, expected[i].title) << c.type << " " << c.number << " " << flag << " " << i;
      }
    }
  }
  // The projection page follows the projection: a Lambert to-projection gets its own page.
  m_toProjection.SetType(PROJ_LAMBERT, 0);
  // The to projection's page comes last under either flag, so back() finds it.
  EXPECT_EQ(Pages(true).back().name, "CLambertPP");
}

TEST_F(DatumPropertiesTest, GridShiftPageShowsEitherForm) {
  m_datum.SetNames("Site", "Grid", "Plant");
  // A rotation of 90 degrees makes the sine 1 and the cosine 0, so a mix-up of the two labels
  // would show.
  m_datum.SetGridShift(1000, -500, 90, 1.5, 0);
  // The number picks the form: 0 for rotation and scale, 1 for the coefficients A to D.
  m_datum.SetNumber(0);
  {
    CGridShiftPP page;
    Fill(page, &m_datum);
    const std::pair<int, const char*> single[] = {{28003, "R ="}, {28006, "sin(R) ="}, {28008, "SF ="},
                                                  {28014, "cos(R) ="}, {28002, "+90.0000000"},
                                                  {28005, "+1.000000000"}, {28007, "1.500000000"},
                                                  {28013, "+0.000000000"}, {28023, "+1000.000"}};
    for (const auto& [id, text] : single) EXPECT_EQ(Text(&page, id), text) << id;
    EXPECT_EQ(Text(&page, 32155), "Site to Grid (Plant)");
    Save(&page, "datum_page_grid_single");
  }
  // The same labels now carry the other form: 28007 showed the scale 1.5 and must now show C,
  // -0.125.
  m_datum.SetNumber(1);
  m_datum.SetC(-0.125);
  CGridShiftPP page;
  Fill(page, &m_datum);
  const std::pair<int, const char*> complex[] = {{28003, "A ="}, {28006, "B ="}, {28008, "C ="}, {28014, "D ="},
                                                 {28007, "-0.125000000"}};
  for (const auto& [id, text] : complex) EXPECT_EQ(Text(&page, id), text) << id;
  Save(&page, "datum_page_grid_complex");

  // The other pages, as pictures to look at.
  m_datum.SetLatitudeShift(1.5);
  CGeogShiftPP geog;
  Fill(geog, &m_datum);
  EXPECT_EQ(Text(&geog, 32324), "+1.5000");
  Save(&geog, "datum_page_geog");
  ASSERT_TRUE(m_datum.SetDatum(DATUM_NADCON, 0, 1));
  CNadconPP nadcon;
  Fill(nadcon, &m_datum);
  Save(&nadcon, "datum_page_nadcon");
  ASSERT_TRUE(m_datum.SetDatum(DATUM_NORWEGIAN, 0, 1));
  CStatensKartverkPP norwegian;
  Fill(norwegian, &m_datum);
  Save(&norwegian, "datum_page_norwegian");
  CNTv2PP ntv2;
  // This page gets no datum and no OnSetActive; its notice is filled by OnInitDialog alone.
  ntv2.OnInitDialog();
  const QString notice = ntv2.findChild<QPlainTextEdit*>("32050")->toPlainText();
  EXPECT_TRUE(notice.contains("licence")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("designed by the Geodetic Survey Division")) << notice.toStdString();
  Save(&ntv2, "datum_page_ntv2");
}

TEST_F(DatumPropertiesTest, OsgbPageShowsTheGridStateAsItIs) {
  ASSERT_TRUE(m_datum.SetDatum(DATUM_OSGB, 0, 1));
  COSTN02PP page;
  Fill(page, &m_datum);
  auto* state = page.findChild<QLabel*>("32288");
  // Reads the palette afresh at each call, so it follows the label's changes.
  auto colour = [&] { return state->palette().color(QPalette::Window); };
  const QColor pink(255, 153, 204), green(204, 255, 204), yellow(255, 255, 153);
  EXPECT_EQ(state->text(), "\n1Km Grid Cell Data\nNOT Loaded");
  EXPECT_EQ(colour(), pink);
  Save(&page, "datum_page_osgb");

  // A folder without the grid: the load fails and the page stays pink.
  std::atomic<bool> running{false};
  COsgbGrid& grid = m_datum.GetOsgbGrid();
  ASSERT_TRUE(StartOsgbLoader(grid, MakeDir("empty").string() + "/", &running));
  GridFiles::WaitCleared(running);
  // The page has not been shown yet, so the test asks for the refresh itself.
  page.ShowGridState();
  EXPECT_EQ(state->text(), "\n1Km Grid Cell Data\nNOT Loaded");
  EXPECT_EQ(colour(), pink);

  // A crafted grid held half-way, then let go while the page is shown.
  const std::string folder = MakeDir("grid").string() + "/";
  std::string text = "Point_ID,ETRS89_Easting,ETRS89_Northing,ETRS_OSGB_Shift_E,ETRS_OSGB_Shift_N,Geoid,Flag\r\n";
  // Four neighbouring cells on northing 0: points 401 to 404 at eastings 400000 to 403000, all
  // with the same shifts and geoid value.
  for (int i = 0; i < 4; ++i) text += GridFiles::OsgbTextLine(400 + i + 1, (400 + i) * 1000, 0, 95, -80, 50);
  Platform::Fs::AtomicWrite(folder + std::string(kOsgbBaseName) + ".txt", text);
  GridFiles::LoaderGate gate(2);
  ASSERT_TRUE(StartOsgbLoader(grid, folder, &running, gate.Progress()));
  // Once the loader is held it cannot finish, so the yellow state below stays put while it is
  // checked.
  ASSERT_TRUE(gate.WaitHeld());
  page.show();
  // 26 characters cover the line break, the 16-letter grid name, the second break and "Loading ";
  // the progress text after them is left open.
  EXPECT_EQ(state->text().toStdString().substr(0, 26), "\nOSTN02_OSGM02_GB\nLoading ");
  EXPECT_EQ(colour(), yellow);
  EXPECT_FALSE(grid.IsLoaded());
  gate.Open();
  // qWaitFor keeps events running, so the shown page can update itself; a plain sleep would block
  // that. It returns as soon as the text matches, or fails after 10 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return state->text().endsWith("File Loaded"); }, 10000));
  EXPECT_TRUE(grid.IsLoaded());
  EXPECT_EQ(state->text(), "\nOSTN02_OSGM02_GB\nFile Loaded");
  EXPECT_EQ(colour(), green);
  page.hide();
}

}  // namespace
