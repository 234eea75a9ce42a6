// The geodetic selection lists on a temporary data folder filled through the
// model (user spheroid, projection and datum files), and the two datum
// dialogs built on them, driven as a user drives them.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/data_folders.h"
#include "common/settings.h"
#include "common_test.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/select_datum.h"
#include "geodetic/dialogs/selection_combos.h"
#include "outside/controls/edit_file_name_dlg.h"

namespace fs = std::filesystem;

namespace {

using DialogTest::Child;
using DialogTest::Leave;

class ComboTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    fs::create_directories(GetGlobalDataPath());
  }

  // A user spheroid file "<title>.SPD".
  static void SaveSpheroid(const char* title, const char* name, double a, double invf) {
    CSpheroid s;
    s.SetNames(name, "Test");
    s.SetAxisAndFlattening(a, invf);
    ASSERT_TRUE(s.SaveFile(title));
  }
  // A user Transverse Mercator file on `spheroid`.
  static void SaveTransverseMercator(const char* title, const char* name, CSpheroid& spheroid) {
    CProjection p;
    p.SetSpheroid(&spheroid);
    p.SetType(PROJ_TRANSVERSE_MERCATOR, 0);
    p.SetNames(name, "Test");
    p.SetParameters(0, 3, 500000, 0, 0.9996);
    ASSERT_TRUE(p.SaveFile(title));
  }
  // A user datum file of WGS 84 to E.D. 50 whose from-spheroid is `from`.
  void SaveDatum(int type, const char* title, int from, const char* description) {
    CDatum d;
    CSpheroid to;
    d.SetTo(&to, nullptr);
    ASSERT_TRUE(d.SetDatum(DATUM_WGS84, 2, 1));
    d.SetSpheroid(from);
    d.SetNames(from == 0 ? "WGS 84" : "Other", "E.D. 50", description);
    d.SetFileName(title);
    if (type == DATUM_USER) {
      ASSERT_TRUE(d.SaveHelmertFile());
    }
    if (type == DATUM_LATLON) {
      d.SetLatitudeShift(1.5);
      ASSERT_TRUE(d.SaveLatLonShiftFile());
    }
    if (type == DATUM_GRID) {
      d.SetGridShift(10, 20, 0.5, 1, 1);
      ASSERT_TRUE(d.SaveGridShiftFile());
    }
  }

  static std::vector<std::string> Entries(const CGeodeticCombo& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i) out.push_back(c.EntryText(i));
    return out;
  }
  static bool Lists(const CGeodeticCombo& c, const std::string& text) { return c.FindStringExact(text) >= 0; }
};

TEST_F(ComboTest, SpheroidListAndItsUserFiles) {
  SaveSpheroid("Zeta", "Zeta Ellipsoid", 6378000, 298.0);
  SaveSpheroid("Alpha", "Alpha Ellipsoid", 6377000, 299.0);
  CSpheroid s;
  s.SetSpheroid(5);
  CSpheroidCombo combo;
  combo.SetSpheroid(&s);
  ASSERT_EQ(combo.count(), kBuiltInSpheroids + 2);
  // The files follow the built-in rows in name order, numbered from 35.
  EXPECT_EQ(combo.EntryText(35), "Alpha Ellipsoid Test");
  EXPECT_EQ(combo.ItemData(35), 35);
  EXPECT_EQ(combo.ItemData(36), 36);
  EXPECT_EQ(combo.currentText().toStdString(), s.GetDisplayName());
  EXPECT_EQ(combo.GetReadOnly(), 0);

  // Chosen: the bound spheroid loads the file.
  ASSERT_TRUE(combo.Choose("Zeta Ellipsoid Test"));
  EXPECT_EQ(s.GetName(), "Zeta Ellipsoid");
  EXPECT_EQ(s.GetSemiMajorAxis(), 6378000);

  // A spheroid named in no entry (its file gone) is reset to WGS 84.
  s.SetNames("Gone", "Nowhere");
  combo.Refresh();
  EXPECT_EQ(s.GetName(), "WGS 84");
  EXPECT_EQ(combo.currentIndex(), 0);

  CSpheroidCombo restricted;
  restricted.m_Restricted = true;
  restricted.SetSpheroid(&s);
  EXPECT_EQ(restricted.count(), 2);

  // Read-only exactly when bound to a projection whose type is not U.T.M.
  CProjection p;
  p.SetSpheroid(&s);
  const std::pair<int, int> cases[] = {{PROJ_UTM, 0}, {PROJ_TRANSVERSE_MERCATOR, 1}, {PROJ_LAMBERT, 1}};
  for (const auto& [type, readOnly] : cases) {
    p.SetType(type, 0);
    combo.SetProjection(&p);
    EXPECT_EQ(combo.GetReadOnly(), readOnly) << type;
    EXPECT_EQ(combo.isEnabled(), readOnly == 0) << type;
  }
  combo.SetSpheroid(&s);
  EXPECT_EQ(combo.GetReadOnly(), 0);
}

TEST_F(ComboTest, ProjectionTypesAndProjections) {
  // A spheroid no built-in projection uses: only the local grid (which has
  // no spheroid of its own), U.T.M and the types of its user files are
  // offered when restricted.
  SaveSpheroid("Own", "Own Ellipsoid", 6378500, 297.5);
  CSpheroid own;
  ASSERT_TRUE(own.LoadFile("Own"));
  SaveTransverseMercator("Site Grid", "Site Grid", own);
  CSpheroid wgs;
  wgs.SetSpheroid(0);
  SaveTransverseMercator("A World Grid", "A World Grid", wgs);

  CProjection p;
  p.SetSpheroid(&own);
  p.SetUTM(30, 0);
  CProjectionTypeCombo types;
  types.SetProjection(&p, true);
  EXPECT_EQ(Entries(types), (std::vector<std::string>{"Local Grid", "U.T.M", "Transverse Mercator"}));
  CProjectionTypeCombo all;
  all.SetProjection(&p, false);
  EXPECT_EQ(all.count(), kProjectionTypes);

  // The first match of the type is a user file: choosing the type loads it.
  ASSERT_TRUE(types.Choose("Transverse Mercator"));
  EXPECT_EQ(p.GetType(), PROJ_TRANSVERSE_MERCATOR);
  EXPECT_EQ(p.GetName(), "Site Grid");
  EXPECT_EQ(p.GetFileTitle(), "Site Grid");

  // The projection list of the type: built-in rows, then the files numbered
  // after them in name order; the restriction keeps the own spheroid's.
  CProjectionCombo projections;
  projections.SetProjection(&p, false);
  const int builtIn = CProjection::GetBuiltInCount(PROJ_TRANSVERSE_MERCATOR);
  ASSERT_EQ(projections.count(), builtIn + 2);
  EXPECT_EQ(projections.EntryText(builtIn), "A World Grid Test");
  EXPECT_EQ(projections.ItemData(builtIn + 1), builtIn + 1);
  EXPECT_EQ(projections.currentText(), "Site Grid Test");
  CProjectionCombo restricted;
  restricted.SetProjection(&p, true);
  EXPECT_EQ(Entries(restricted), std::vector<std::string>{"Site Grid Test"});
  EXPECT_EQ(restricted.ItemData(0), builtIn + 1);  // its place in the listing

  // A user file chosen in the list is loaded; so is a built-in row.
  ASSERT_TRUE(projections.Choose("A World Grid Test"));
  EXPECT_EQ(p.GetName(), "A World Grid");
  EXPECT_EQ(p.GetIndex(), builtIn);
  ASSERT_TRUE(projections.Choose(projections.EntryText(0)));
  EXPECT_EQ(p.GetDisplayName(), projections.EntryText(0));

  // U.T.M: a name in no entry takes the middle entry.
  p.SetUTM(30, 0);
  p.SetNames("No Such Zone", "North of Equator");
  projections.SetProjection(&p, false);
  EXPECT_EQ(projections.currentIndex(), projections.count() / 2);
  EXPECT_EQ(p.GetName(), projections.currentText().toStdString());
  EXPECT_EQ(p.GetUTMZone(), projections.ItemData(projections.count() / 2));
}

TEST_F(ComboTest, ProjectionMethods) {
  CSpheroid wgs;
  wgs.SetSpheroid(0);
  CProjection p;
  p.SetSpheroid(&wgs);
  CProjectionMethodCombo methods;

  p.SetProjection(0, PROJ_MERCATOR, 0);
  p.SetType(PROJ_MERCATOR, 5);
  methods.SetProjection(&p);
  EXPECT_EQ(p.GetMethod(), 0);
  EXPECT_EQ(methods.currentText(), "Equator");
  EXPECT_EQ(methods.GetReadOnly(), 1);

  // The USA form of the Lambert: kept, not listed, nothing selected.
  p.SetProjection(0, PROJ_LAMBERT, 2);
  p.SetType(PROJ_LAMBERT, 2);
  methods.SetProjection(&p);
  EXPECT_EQ(p.GetMethod(), 2);
  EXPECT_EQ(methods.count(), 2);
  EXPECT_EQ(methods.currentIndex(), -1);
  ASSERT_TRUE(methods.Choose("Two Standard Parallel"));
  EXPECT_EQ(p.GetMethod(), 1);

  // Types without methods: "N/A", hidden, method 0.
  p.SetProjection(0, PROJ_CASSINI, 0);
  p.SetType(PROJ_CASSINI, 3);
  methods.SetProjection(&p);
  EXPECT_EQ(Entries(methods), std::vector<std::string>{"N/A"});
  EXPECT_TRUE(methods.isHidden());
  EXPECT_EQ(p.GetMethod(), 0);

  // U.T.M: the hemisphere is chosen through the table.
  p.SetUTM(31, 0);
  methods.SetProjection(&p);
  EXPECT_FALSE(methods.isHidden());
  EXPECT_EQ(methods.GetReadOnly(), 0);
  ASSERT_TRUE(methods.Choose("South of Equator"));
  EXPECT_EQ(p.GetFalseNorthing(), 10000000);
  EXPECT_EQ(p.GetUTMZone(), 31);
}

TEST_F(ComboTest, DatumTypesDirectionsAndUserDatums) {
  CDatum d;
  CSpheroid to;
  CProjection toProjection;
  toProjection.SetSpheroid(&to);
  d.SetTo(&to, &toProjection);
  ASSERT_TRUE(d.SetDatum(DATUM_WGS84, 2, 1));
  CDatumTypeCombo types;
  CDatumDirectionCombo directions;
  CDatumCombo datums;
  types.SetDatum(&d);
  EXPECT_FALSE(Lists(types, "Grid Shifts"));
  EXPECT_FALSE(Lists(types, "User Defined Shifts"));

  SaveDatum(DATUM_GRID, "Plant", 0, "Plant grid");
  SaveDatum(DATUM_USER, "B Other", 2, "Other based");
  SaveDatum(DATUM_USER, "A Wgs", 0, "WGS based");
  SaveDatum(DATUM_LATLON, "Shift", 0, "Shifted");
  types.Refresh();
  EXPECT_TRUE(Lists(types, "Grid Shifts"));
  EXPECT_TRUE(Lists(types, "User Defined Shifts"));
  EXPECT_TRUE(Lists(types, "Lat / Lon Shifts"));

  // A .GRD file chosen in the datum list is loaded; the direction hides.
  ASSERT_TRUE(types.Choose("Grid Shifts"));
  EXPECT_EQ(d.GetType(), DATUM_GRID);
  directions.SetDatum(&d);
  EXPECT_TRUE(directions.isHidden());
  datums.SetDatum(&d);
  ASSERT_TRUE(datums.Choose("WGS 84 to E.D. 50 (Plant grid)"));
  EXPECT_EQ(d.GetOriginNorthing(), 20);

  // .GEO and .DMF files too, by their place in the listing.
  ASSERT_TRUE(d.SetDatum(DATUM_USER, 0, 1));
  datums.Refresh();
  ASSERT_EQ(datums.count(), 2);
  ASSERT_TRUE(datums.Choose(datums.EntryText(1)));
  EXPECT_EQ(d.GetFileName(), "B Other");
  EXPECT_EQ(d.GetNumber(), 1);
  ASSERT_TRUE(d.SetDatum(DATUM_LATLON, 0, 1));
  d.SetLatitudeShift(0);
  datums.Refresh();
  ASSERT_TRUE(datums.Choose(datums.EntryText(0)));
  EXPECT_EQ(d.GetLatitudeShift(), 1.5);

  // Direction: hidden for no shift, Reverse chosen sets the datum reversed.
  ASSERT_TRUE(d.SetDatum(DATUM_NONE, 0, 1));
  directions.Refresh();
  EXPECT_TRUE(directions.isHidden());
  ASSERT_TRUE(d.SetDatum(DATUM_WGS84, 2, 1));
  directions.Refresh();
  EXPECT_FALSE(directions.isHidden());
  EXPECT_EQ(directions.currentText(), "Forward");
  ASSERT_TRUE(directions.Choose("Reverse"));
  EXPECT_EQ(d.GetDirection(), -1);
  EXPECT_EQ(d.GetDX(), -89.5);

  // WGS84 mode: only the user datums from WGS 84 or GRS80, no grid shifts.
  CDatumTypeCombo wgsTypes;
  wgsTypes.m_WGS84Mode = true;
  wgsTypes.SetDatum(&d);
  EXPECT_FALSE(Lists(wgsTypes, "Other Shifts"));
  EXPECT_FALSE(Lists(wgsTypes, "Grid Shifts"));
  EXPECT_TRUE(Lists(wgsTypes, "User Defined Shifts"));
  ASSERT_TRUE(d.SetDatum(DATUM_USER, 0, 1));
  CDatumCombo wgsDatums;
  wgsDatums.m_WGS84Mode = true;
  wgsDatums.SetDatum(&d);
  EXPECT_EQ(Entries(wgsDatums), std::vector<std::string>{"WGS 84 to E.D. 50 (WGS based)"});
  fs::remove(fs::path(GetGlobalDataPath()) / "A Wgs.DMF");
  wgsTypes.Refresh();
  EXPECT_FALSE(Lists(wgsTypes, "User Defined Shifts"));
  EXPECT_TRUE(Lists(wgsTypes, "Lat / Lon Shifts"));

  // A file that does not load keeps its place: the next one is still
  // listed, under the number that loads it.
  WriteFile("common/Global/0 Broken.GRD", "not a datum");
  ASSERT_TRUE(fs::exists(fs::path(GetGlobalDataPath()) / "0 Broken.GRD"));
  ASSERT_TRUE(d.SetDatum(DATUM_GRID, 1, 1));
  datums.Refresh();
  ASSERT_EQ(datums.count(), 1);
  EXPECT_EQ(datums.ItemData(0), 1);
  ASSERT_TRUE(d.SetDatum(DATUM_WGS84, 0, 1));
  ASSERT_TRUE(d.SetDatum(DATUM_GRID, 1, 1));
  ASSERT_TRUE(datums.Choose(datums.EntryText(0)));
  EXPECT_EQ(d.GetFileName(), "Plant");
}

// Unreadable user datum files (garbage, an empty file, a folder with the
// extension) offer no user type; beside a file that loads, choosing the type
// takes that file, not the first unreadable one.
TEST_F(ComboTest, UnreadableUserDatumFilesOfferNothing) {
  CDatum d;
  CSpheroid to;
  d.SetTo(&to, nullptr);
  ASSERT_TRUE(d.SetDatum(DATUM_WGS84, 2, 1));
  const fs::path global(GetGlobalDataPath());
  WriteFile("common/Global/0 Garbage.DMF", std::string("\x01\xff\x00garbage\n", 12));
  WriteFile("common/Global/0 Empty.GEO", "");
  fs::create_directories(global / "0 Folder.GRD");
  CDatumTypeCombo types;
  types.SetDatum(&d);
  for (const int type : {DATUM_USER, DATUM_LATLON, DATUM_GRID}) EXPECT_FALSE(Lists(types, CDatum::TypeName(type)));

  SaveDatum(DATUM_USER, "Mine", 0, "My datum");
  types.Refresh();
  ASSERT_TRUE(types.Choose(CDatum::TypeName(DATUM_USER)));
  EXPECT_EQ(d.GetType(), DATUM_USER);
  EXPECT_EQ(d.GetFileName(), "Mine");
  EXPECT_EQ(d.GetNumber(), 1);

  // The file gone bad before it is chosen: the datum stays and says so.
  ASSERT_TRUE(d.SetDatum(DATUM_WGS84, 2, 1));
  types.Refresh();
  WriteFile("common/Global/Mine.DMF", "broken");
  Prompter().QueueMsgBox(IDOK);
  EXPECT_TRUE(types.Choose(CDatum::TypeName(DATUM_USER)));
  EXPECT_EQ(Prompter().Last().kind, "MsgBox");
  EXPECT_EQ(d.GetType(), DATUM_WGS84);
  EXPECT_EQ(d.GetNumber(), 2);
  EXPECT_EQ(types.currentText().toStdString(), CDatum::TypeName(DATUM_WGS84));
}

// ---- the dialogs ----

class DatumDialogTest : public ComboTest {
 protected:
  void SetUp() override {
    ComboTest::SetUp();
    // Made in the temporary home, so it keeps its files there.
    m_datumObject = std::make_unique<CDatum>();
    m_toProjection.SetSpheroid(&m_to);
    Datum().SetTo(&m_to, &m_toProjection);
    ASSERT_TRUE(Datum().SetDatum(DATUM_WGS84, 2, 1));
    m_toProjection.SetUTM(31, 0);
  }
  static std::string Text(QDialog* d, int id) { return Child<QLabel>(d, id)->text().trimmed().toStdString(); }
  static void Save(QDialog* d, const char* name) {
    EXPECT_TRUE(d->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/" + name));
  }

  std::unique_ptr<CDatum> m_datumObject;
  CDatum& Datum() { return *m_datumObject; }
  CSpheroid m_to;
  CProjection m_toProjection;
};

TEST_F(DatumDialogTest, SelectDatumNoShiftReverseAndUnits) {
  CSettings::WriteInt("Units", "Units Preference", 2);  // international feet
  CSelectDatum dlg;
  dlg.SetDatum(&Datum());
  CSpheroid airy;
  airy.SetSpheroid(4);
  Prompter().QueueForm([&](QDialog* d) {
    // Feet: a and b in feet, the translations in metres.
    EXPECT_EQ(Text(d, 28277), "20925646.325");
    EXPECT_EQ(Text(d, 28015), "+89.500");
    EXPECT_EQ(Text(d, 28141), "Position Vector");

    // Reverse: negated parameters and the spheroids exchanged.
    EXPECT_TRUE(Child<CDatumDirectionCombo>(d, 28242)->Choose("Reverse"));
    EXPECT_EQ(Text(d, 28015), "-89.500");
    EXPECT_EQ(Text(d, 28021), "-0.15600");
    EXPECT_EQ(Text(d, 28150), "+1.2000");
    EXPECT_EQ(Text(d, 28067), "International");
    EXPECT_EQ(Text(d, 28189), "WGS 84");
    // Zero rotations reversed show no minus.
    for (const int id : {28019, 28020}) EXPECT_EQ(Text(d, id), "+0.00000") << id;

    // The grid shifts have no Helmert parameters: their statics are empty.
    auto* types = Child<CDatumTypeCombo>(d, 28241);
    for (const int type : {DATUM_OSGB, DATUM_NADCON, DATUM_NTV2}) {
      EXPECT_TRUE(types->Choose(CDatum::TypeName(type))) << type;
      for (const int id : {28015, 28016, 28017, 28019, 28020, 28021, 28150}) EXPECT_EQ(Text(d, id), "") << id;
    }

    // No shift: the spheroid list in place of the names, no direction, one entry.
    EXPECT_TRUE(types->Choose("No datum Shift"));
    auto* spheroids = Child<CSpheroidCombo>(d, 28240);
    EXPECT_FALSE(spheroids->isHidden());
    EXPECT_TRUE(Child<QLabel>(d, 28067)->isHidden());
    EXPECT_TRUE(Child<CDatumDirectionCombo>(d, 28242)->isHidden());
    EXPECT_EQ(Entries(*Child<CDatumCombo>(d, 28243)), std::vector<std::string>{"Grid To Grid"});
    EXPECT_TRUE(spheroids->Choose(airy.GetDisplayName()));
    Save(d, "select_datum.png");
    return static_cast<int>(QDialog::Accepted);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The to-spheroid is the chosen one in every figure.
  EXPECT_EQ(Datum().GetType(), DATUM_NONE);
  EXPECT_EQ(m_to.GetName(), Datum().GetName());
  EXPECT_EQ(m_to.GetCountry(), Datum().GetCountry());
  EXPECT_EQ(m_to.GetSemiMajorAxis(), Datum().GetSemiMajorAxis());
  EXPECT_EQ(m_to.GetSemiMinorAxis(), Datum().GetSemiMinorAxis());
  EXPECT_EQ(m_to.GetInverseFlattening(), Datum().GetInverseFlattening());
  EXPECT_EQ(m_to.GetE2(), Datum().GetE2());
  EXPECT_EQ(m_to.GetSecondE2(), Datum().GetSecondE2());
  EXPECT_EQ(Datum().GetName(), airy.GetName());
}

TEST_F(DatumDialogTest, SelectDatumLoadsUserFilesAndCancelPutsBack) {
  SaveDatum(DATUM_USER, "Mine", 0, "My datum");
  Datum().SetDX(1.25);  // the caller's own value, in no table or file
  CSelectDatum dlg;
  dlg.SetDatum(&Datum());
  Prompter().QueueForm([&](QDialog* d) {
    EXPECT_TRUE(Child<CDatumTypeCombo>(d, 28241)->Choose("User Defined Shifts"));
    EXPECT_TRUE(Child<CDatumCombo>(d, 28243)->Choose("WGS 84 to E.D. 50 (My datum)"));
    EXPECT_EQ(Datum().GetFileName(), "Mine");
    EXPECT_EQ(Datum().GetType(), DATUM_USER);
    EXPECT_TRUE(Child<CDatumTypeCombo>(d, 28241)->Choose("No datum Shift"));
    d->reject();  // Escape or the close box
    return d->result();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Datum().GetType(), DATUM_WGS84);
  EXPECT_EQ(Datum().GetNumber(), 2);
  EXPECT_EQ(Datum().GetDirection(), 1);
  EXPECT_EQ(Datum().GetDX(), 1.25);
  EXPECT_EQ(Datum().GetDZ(), 123.1);
  EXPECT_EQ(Datum().GetRZ(), 0.156);
  EXPECT_EQ(Datum().GetScaleFactor(), -1.2);
  EXPECT_EQ(Datum().GetDescription(), "UKOOA Recommended");
  EXPECT_EQ(Datum().GetName(), "WGS 84");
  EXPECT_EQ(Datum().GetFileName(), "Default");
  EXPECT_EQ(m_to.GetName(), "International");
  EXPECT_EQ(m_toProjection.GetUTMZone(), 31);
}

TEST_F(DatumDialogTest, Wgs84SetupFollowsTheDatumAndCancelPutsBack) {
  CWGS84Setup dlg;
  dlg.SetDatum(&Datum());
  const std::string zone = m_toProjection.GetName();
  Prompter().QueueForm([&](QDialog* d) {
    EXPECT_EQ(Text(d, 28187), "International (Hayford 1910)");
    EXPECT_TRUE(Child<CDatumCombo>(d, 28243)->isVisibleTo(d));
    EXPECT_FALSE(Child<CSpheroidCombo>(d, 28240)->isVisibleTo(d));
    // Another datum from WGS 84: the to-spheroid follows at once.
    auto* datums = Child<CDatumCombo>(d, 28243);
    CDatum other;
    CSpheroid otherTo;
    other.SetTo(&otherTo, nullptr);
    EXPECT_TRUE(other.SetDatum(DATUM_WGS84, 5, 1));  // Nord Sahara, Clarke 1880 (RGS)
    EXPECT_TRUE(datums->Choose(other.GetDisplayName()));
    EXPECT_EQ(Text(d, 28187), otherTo.GetDisplayName());
    // No shift: only WGS 84 and GRS80 offered.
    EXPECT_TRUE(Child<CDatumTypeCombo>(d, 28241)->Choose("No datum Shift"));
    auto* spheroids = Child<CSpheroidCombo>(d, 28240);
    EXPECT_TRUE(spheroids->isVisibleTo(d));
    EXPECT_EQ(spheroids->count(), 2);
    EXPECT_TRUE(spheroids->Choose(spheroids->EntryText(1)));
    EXPECT_EQ(Text(d, 28187), spheroids->EntryText(1));
    Save(d, "wgs84_setup.png");
    d->reject();
    return d->result();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Datum().GetType(), DATUM_WGS84);
  EXPECT_EQ(Datum().GetNumber(), 2);
  EXPECT_EQ(Datum().GetName(), "WGS 84");
  EXPECT_EQ(m_to.GetName(), "International");
  EXPECT_EQ(m_toProjection.GetName(), zone);
}

}  // namespace
