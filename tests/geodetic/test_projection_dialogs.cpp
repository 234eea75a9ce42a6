// The three projection editing dialogs and the Lambert and Mercator pages on
// a temporary folder: a new projection's start and title, the fields each
// type derives (Mercator's and Lambert's scale factor checked against PROJ's
// point scale), the Lambert method layout, the units preference, and the
// file written where the editor lists it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>

#include "common/controls/registered_messages.h"
#include "common/data_folders.h"
#include "common/settings.h"
#include "common_test.h"
#include "dialog_test_support.h"
#include "geodetic/dialogs/projection_dialogs.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/fs.h"
#include "platform/messages.h"

namespace fs = std::filesystem;

namespace {

using DialogTest::Child;
using DialogTest::Leave;
using DialogTest::Type;
using DialogTest::TypeDegrees;

// Fixture that gives each test its own temporary folder and drives a modal dialog from inside.
// DoModal blocks the test, so everything that happens in a dialog is queued with Prompter
// beforehand: first the body that acts on the dialog, then, within that body, an answer for each
// window the next click will open. An answer queued after the click would come too late.
class ProjectionDialogTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path().toStdString() + "/";
  }
  // PROJ's parallel scale at (0, lat) for `definition` on WGS 84.
  static double ProjScale(const QString& definition, double lat) {
    // Cuts at every single space, so a definition must be plain space-separated parameters with no
    // space inside a value.
    QStringList args = definition.split(' ');
    args.prepend("-V");
    args << "+ellps=WGS84";
    // This is the base class's Run, which starts a program with arguments and standard input. The
    // template Run of this class would hide it, hence the using-declaration further down. The
    // input is longitude, then latitude, and longitude 0 is the central meridian as long as the
    // definition sets no other.
    const std::string out = Run("proj", args, "0 " + QString::number(lat, 'f', 12).toStdString() + "\n");
    const auto m = QRegularExpression(R"(Parallel scale \(k\) : ([0-9.]+))").match(QString::fromStdString(out));
    EXPECT_TRUE(m.hasMatch()) << out;
    // Without a match the captured text is empty and this gives 0, so the comparison in the caller
    // fails as well as the check above.
    return m.captured(1).toDouble();
  }
  // Runs the dialog with `body` acting on it; the dialog's result is body's.
  template <class D>
  int Run(D& dlg, const std::function<int(QDialog*)>& body) {
    dlg.m_Folder = m_folder;
    // Has to precede DoModal, which runs the body while the dialog is open and returns only when
    // it has closed. A body ends by returning a result, and Rejected reaches the test as IDCANCEL.
    Prompter().QueueForm(body);
    return dlg.DoModal();
  }
  // Clicks the button with id 1 (IDOK) and reads the result at once. If the dialog refuses to
  // close, the result is something other than Accepted, which is how the tests tell a refusal from
  // a save.
  static int Ok(QDialog* d) {
    Child<QPushButton>(d, 1)->click();
    return d->result();
  }
  // Uses isHidden rather than isVisible, as it tells whether the control itself was hidden,
  // whatever the state of its parent window.
  static bool Shown(QDialog* d, int id) { return !Child<QWidget>(d, id)->isHidden(); }
  static bool ReadOnly(QDialog* d, int id) { return Child<QLineEdit>(d, id)->isReadOnly(); }
  // Searches all the records and not just the last one, so a title prompt followed by a message
  // box is still found.
  bool AskedForTitle() {
    for (const auto& r : Prompter().Records())
      if (r.text == "CEditFileNameDlg") return true;
    return false;
  }
  // A failed load is reported but does not stop the test; the caller then gets the projection as
  // LoadFile left it.
  CProjection Load(const char* title, int type) const {
    CProjection p;
    p.SetFolder(m_folder);
    EXPECT_EQ(p.LoadFile(title, type), 1) << title;
    return p;
  }
  // The picture is for looking at: only the writing of it is checked, not its contents.
  static void SaveImage(QWidget* w, const char* name) {
    EXPECT_TRUE(w->grab().toImage().save(QString::fromLatin1(TEST_BINARY_DIR) + "/" + name));
  }
  using CommonTest::Run;
  QTemporaryDir m_dir;
  std::string m_folder;
};

TEST_F(ProjectionDialogTest, NewProjectionStartsAsLocalGridAndIsSavedUnderItsNamesWithItsType) {
  // The folder has to exist for the check at the end to mean something: the list is then empty
  // because nothing was saved there, not because there is no folder.
  fs::create_directories(GetGlobalDataPath());
  // No type is set, so this covers the dialog's own default, which the load below finds as type 2.
  CEditProjection dlg;
  EXPECT_EQ(Run(dlg, [&](QDialog* d) {
              EXPECT_EQ(Child<CTextEdit>(d, 28116)->text(), "Local Grid");
              EXPECT_EQ(Child<CTextEdit>(d, 28115)->text(), "");
              EXPECT_EQ(Child<CAngleEdit>(d, 28112)->Angle().Radians(), 0.0);
              EXPECT_EQ(Child<CAngleEdit>(d, 28113)->Angle().Radians(), 0.0);
              EXPECT_EQ(Child<CDistanceEdit>(d, 28109)->GetDistance(), 0.0);
              EXPECT_EQ(Child<CDistanceEdit>(d, 28110)->GetDistance(), 0.0);
              EXPECT_EQ(Child<CScaleFactorEdit>(d, 28117)->GetScaleFactor(), 1.0);
              EXPECT_FALSE(ReadOnly(d, 28117));
              SaveImage(d, "edit_projection.png");
              Type(Child<CTextEdit>(d, 28116), "Ordnance Survey");
              Type(Child<CTextEdit>(d, 28115), "National Grid");
              Type(Child<CDistanceEdit>(d, 28109), "400000");
              Type(Child<CScaleFactorEdit>(d, 28117), "0.9996012717");
              // Queued ahead of the click on OK, which opens the prompt and waits for it.
              Prompter().QueueForm([](QDialog* prompt) {
                EXPECT_EQ(prompt->windowTitle(), "Projection File Name");
                // The proposal joins the two names with an underscore and turns their spaces into
                // underscores.
                EXPECT_EQ(prompt->findChild<QLineEdit*>("FileName")->text(), "Ordnance_Survey_National_Grid");
                return static_cast<int>(QDialog::Accepted);
              });
              return Ok(d);
            }),
            IDOK);
  const CProjection p = Load("Ordnance_Survey_National_Grid", 2);
  EXPECT_EQ(p.GetType(), 2);
  EXPECT_EQ(p.GetName(), "Ordnance Survey");
  EXPECT_EQ(p.GetFalseEasting(), 400000.0);
  // Compared exactly, so the typed digits must survive the field, the file and the load without
  // any rounding.
  EXPECT_EQ(p.GetScaleFactor(), 0.9996012717);
  EXPECT_TRUE(Platform::Fs::List(GetGlobalDataPath(), "*").empty());
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

// The scale factor takes no minus: "-5" typed is 5 (a file holding a scale
// factor that is not positive is not loaded at all).
TEST_F(ProjectionDialogTest, ScaleFactorTakesNoMinus) {
  CEditProjection dlg;
  dlg.m_Type = PROJ_TRANSVERSE_MERCATOR;
  EXPECT_EQ(Run(dlg, [&](QDialog* d) {
              auto* scale = Child<CScaleFactorEdit>(d, 28117);
              Type(scale, "-5");
              EXPECT_EQ(scale->GetScaleFactor(), 5.0);
              // The dialog's projection follows the field as it is typed, before OK.
              EXPECT_EQ(dlg.Projection().GetScaleFactor(), 5.0);
              // The test leaves by Cancel, since OK refuses a scale factor of 5 on this type, as
              // the next test shows.
              return static_cast<int>(QDialog::Rejected);
            }),
            IDCANCEL);
}

// OK with a value no projection can use says which and why, keeps the
// dialog open and writes nothing: a scale factor of 5 on the Transverse
// Mercator, a scale of 0.001 on the one-parallel Lambert at 30 degrees, a
// pair of parallels that make no cone on the two-parallel Lambert.
TEST_F(ProjectionDialogTest, OkWithAValueNoProjectionCanUseSaysWhyAndStays) {
  // A null pointer means the field is left as the dialog starts it. A second parallel also selects
  // the two-parallel method, so a Lambert row without one stays on the one-parallel method.
  struct Case {
    bool lambert;
    const char* scale;           // typed in the scale factor, or none
    const char *first, *second;  // the parallels typed (the second: two of them), or none
    const char* named;
  };
  // Two parallels that make no cone: equal and opposite, both on the
  // equator, both at a pole.
  const Case cases[] = {{false, "5", nullptr, nullptr, "scale factor 5 is outside"},
                        {true, "0.001", "30", nullptr, "scale factor 0.001 is outside"},
                        {true, nullptr, "30", "3000000000S", "parallels give a cone constant of 0:"},  // 30N, 30S,
                        {true, nullptr, "00", "00", "parallels give a cone constant of 0:"},
                        {true, nullptr, "90", "90", "parallels give a cone constant of 1:"}};
  // The cone constant in the messages follows from the parallels. For equal ones it is the sine of
  // the latitude: sin 0 = 0 and sin 90 = 1. For 30N and 30S the two parallels have the same
  // radius, so the logarithm of their ratio, and with it the constant, is 0. A cone needs a value
  // strictly between 0 and 1 in size.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const auto body = [&](QDialog* d) {
      if (c.second) {
        // The method is chosen before any typing, because the field for the second parallel is
        // hidden in the one-parallel layout.
        EXPECT_TRUE(Child<CGeodeticCombo>(d, 28135)->Choose("Two Standard Parallel"));
      }
      if (c.first) TypeDegrees(Child<CAngleEdit>(d, 28050), c.first);
      if (c.second) TypeDegrees(Child<CAngleEdit>(d, 28153), c.second);
      if (c.scale) Type(Child<CScaleFactorEdit>(d, 28117), c.scale);
      // The message box opens within the click, so its answer must be waiting already.
      Prompter().QueueMsgBox(IDOK);
      EXPECT_NE(Ok(d), QDialog::Accepted);
      EXPECT_EQ(Prompter().Last().kind, "MsgBox");
      EXPECT_NE(Prompter().Last().text.find(c.named), std::string::npos) << Prompter().Last().text;
      return static_cast<int>(QDialog::Rejected);
    };
    if (c.lambert) {
      CEditLambert dlg;
      EXPECT_EQ(Run(dlg, body), IDCANCEL);
    } else {
      CEditProjection dlg;
      dlg.m_Type = PROJ_TRANSVERSE_MERCATOR;
      EXPECT_EQ(Run(dlg, body), IDCANCEL);
    }
    // The values are checked before a title is asked for, so a refused OK never gets as far as the
    // prompt.
    EXPECT_FALSE(AskedForTitle());
    EXPECT_EQ(Platform::Fs::List(m_folder, "*").size(), 0u);
    EXPECT_EQ(Prompter().Unanswered(), 0);
  }
}

TEST_F(ProjectionDialogTest, CancelInThePromptOrAFailedSaveKeepsTheDialogOpen) {
  CEditMercator dlg;
  // A directory occupies the very name that saving under "Blocked" would write to, which makes the
  // save fail without touching permissions.
  fs::create_directory(fs::path(m_folder) / "Blocked.~LM");
  EXPECT_EQ(Run(dlg, [&](QDialog* d) {
              // First refusal: the prompt is cancelled, and the same dialog must still be usable
              // for the second attempt below.
              Prompter().QueueForm([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
              EXPECT_NE(Ok(d), QDialog::Accepted);
              Prompter().QueueForm([](QDialog* prompt) {
                prompt->findChild<QLineEdit*>("FileName")->setText("Blocked");
                return static_cast<int>(QDialog::Accepted);
              });
              // Second refusal: the prompt is accepted, the write fails and a message box follows,
              // so two answers are queued in the order in which the windows open.
              Prompter().QueueMsgBox(IDOK);
              EXPECT_NE(Ok(d), QDialog::Accepted);
              EXPECT_NE(Prompter().Last().text.find("could not be written"), std::string::npos);
              return static_cast<int>(QDialog::Rejected);
            }),
            IDCANCEL);
  // The blocking directory is still there, so the expected 0 relies on List leaving directories
  // out.
  EXPECT_EQ(Platform::Fs::List(m_folder, "*").size(), 0u);
  EXPECT_EQ(Prompter().Unanswered(), 0);
}

TEST_F(ProjectionDialogTest, MercatorScaleFactorIsDerivedOffTheEquatorAsProjGivesIt) {
  CEditMercator dlg;
  Run(dlg, [&](QDialog* d) {
    auto* scale = Child<CScaleFactorEdit>(d, 28117);
    EXPECT_FALSE(ReadOnly(d, 28117));
    // The equator comes last on purpose: the field must become editable again after two latitudes
    // that locked it.
    for (const char* lat : {"30", "52", "00"}) {
      TypeDegrees(Child<CAngleEdit>(d, 28112), lat);
      const double degrees = Child<CAngleEdit>(d, 28112)->Angle().Degrees();
      EXPECT_NEAR(degrees, QString(lat).toDouble(), 1e-9);
      if (Child<CAngleEdit>(d, 28112)->Angle().Radians() == 0.0) {
        EXPECT_FALSE(ReadOnly(d, 28117));
      } else {
        EXPECT_TRUE(ReadOnly(d, 28117)) << lat;
        // The scale factor is the scale on the equator when the given parallel is true to scale,
        // so PROJ is asked at latitude 0. For 30 degrees it is cos 30 / sqrt(1 - e² sin² 30) =
        // 0.8660254 / 0.9991629, about 0.866751. The tolerance is half a unit in the eighth
        // decimal.
        EXPECT_NEAR(scale->GetScaleFactor(), ProjScale("+proj=merc +lat_ts=" + QString(lat), 0), 5e-9) << lat;
      }
    }
    SaveImage(d, "edit_mercator.png");
    return static_cast<int>(QDialog::Rejected);
  });
}

TEST_F(ProjectionDialogTest, LambertLayoutFollowsTheMethodAndTwoParallelsDeriveScaleAsProj) {
  CEditLambert dlg;
  Run(dlg, [&](QDialog* d) {
    // The controls that only the two-parallel method uses. Among them, 28153 takes the second
    // parallel and 28094 shows the origin latitude derived from the pair.
    const int twoParallel[] = {28153, 28154, 28094, 28095};
    for (int id : twoParallel) EXPECT_FALSE(Shown(d, id)) << id;
    EXPECT_FALSE(ReadOnly(d, 28117));
    EXPECT_TRUE(Child<CGeodeticCombo>(d, 28135)->Choose("Two Standard Parallel"));
    for (int id : twoParallel) EXPECT_TRUE(Shown(d, id)) << id;
    EXPECT_TRUE(ReadOnly(d, 28117));
    // Two pairs, the second that of the catalogue's China row.
    for (const auto& [first, second] : {std::pair{"33", "45"}, std::pair{"18", "24"}}) {
      TypeDegrees(Child<CAngleEdit>(d, 28050), first);
      TypeDegrees(Child<CAngleEdit>(d, 28153), second);
      // Read back from the dialog, not computed here. The test only requires it to lie between the
      // parallels, then asks PROJ for the scale at that latitude.
      const double origin = Child<CAngleEdit>(d, 28094)->Angle().Degrees();
      EXPECT_GT(origin, QString(first).toDouble());
      EXPECT_LT(origin, QString(second).toDouble());
      // The first arg call fills %1 and %2 together, and the second fills the %3 that is left.
      // Twelve decimals keep the origin's rounding far below the tolerance.
      const QString lcc = QString("+proj=lcc +lat_1=%1 +lat_2=%2 +lat_0=%3").arg(first, second).arg(origin, 0, 'f', 12);
      EXPECT_NEAR(Child<CScaleFactorEdit>(d, 28117)->GetScaleFactor(), ProjScale(lcc, origin), 5e-9) << first;
    }
    SaveImage(d, "edit_lambert.png");
    EXPECT_TRUE(Child<CGeodeticCombo>(d, 28135)->Choose("One Standard Parallel"));
    for (int id : twoParallel) EXPECT_FALSE(Shown(d, id)) << id;
    return static_cast<int>(QDialog::Rejected);
  });
}

TEST_F(ProjectionDialogTest, EditingAFileKeepsItsTitleAndShowsMethodTwoAsTwoParallels) {
  CSpheroid wgs;
  CProjection usa;
  usa.SetFolder(m_folder);
  usa.SetSpheroid(&wgs);
  // Method 2 is a further two-parallel method beside 0 (one parallel) and 1 (two parallels), the
  // ones the pages test uses.
  usa.SetType(PROJ_LAMBERT, 2);
  usa.SetNames("Old", "USA");
  usa.SetStandardParallels(33, 45);
  ASSERT_EQ(usa.SaveFile("Usa"), 1);
  CEditLambert dlg;
  // With a file title set, OK writes back to that file instead of asking for a name, even though
  // the projection's own name changes below.
  dlg.m_FileTitle = "Usa";
  EXPECT_EQ(Run(dlg, [&](QDialog* d) {
              // The combo has no entry for method 2, so nothing is selected, and the layout must
              // come from the projection's method rather than from the combo's index.
              EXPECT_EQ(Child<CGeodeticCombo>(d, 28135)->currentIndex(), -1);
              for (int id : {28153, 28154, 28094, 28095}) EXPECT_TRUE(Shown(d, id)) << id;
              EXPECT_NEAR(Child<CAngleEdit>(d, 28153)->Angle().Degrees(), 45.0, 1e-9);
              Type(Child<CTextEdit>(d, 28116), "New name");
              return Ok(d);
            }),
            IDOK);
  EXPECT_FALSE(AskedForTitle());
  const CProjection p = Load("Usa", PROJ_LAMBERT);
  EXPECT_EQ(p.GetName(), "New name");
  // Saving must not replace the method with one from the empty combo selection.
  EXPECT_EQ(p.GetMethod(), 2);
}

TEST_F(ProjectionDialogTest, PolyconicScaleIsReadOnlyAndItCannotBeSavedAsAFile) {
  CEditProjection dlg;
  dlg.m_Type = PROJ_POLYCONIC;
  EXPECT_EQ(Run(dlg, [&](QDialog* d) {
              EXPECT_TRUE(ReadOnly(d, 28117));
              EXPECT_FALSE(Shown(d, 28135));
              SaveImage(d, "edit_polyconic.png");
              // The refusal is a message box that comes before any title prompt, as the check
              // after the dialog confirms.
              Prompter().QueueMsgBox(IDOK);
              EXPECT_NE(Ok(d), QDialog::Accepted);
              EXPECT_NE(Prompter().Last().text.find("can not be saved"), std::string::npos);
              return static_cast<int>(QDialog::Rejected);
            }),
            IDCANCEL);
  EXPECT_FALSE(AskedForTitle());
  EXPECT_TRUE(Platform::Fs::List(m_folder, "*").empty());
}

TEST_F(ProjectionDialogTest, UnitsChangeReshowsTheFalseOriginWhileTheMetresStay) {
  CEditProjection dlg;
  dlg.m_Type = PROJ_CASSINI;
  EXPECT_EQ(Run(dlg, [&](QDialog* d) {
              EXPECT_FALSE(ReadOnly(d, 28117));
              auto* easting = Child<CDistanceEdit>(d, 28109);
              Type(easting, "1000");
              // Stored before the message goes out, so that the new unit is in place when the
              // dialog handles it.
              CSettings::WriteInt("Units", "Units Preference", 2);  // international feet
              Platform::Messages::Post(d, Platform::Messages::Register(kUmUnitsPreference), 0, 0);
              // The message is only posted, and the body is still running, so the queue is emptied
              // by hand. Otherwise the text would still be in metres at the next check.
              QCoreApplication::sendPostedEvents();
              // 1000 / 0.3048 is about 3280.84 feet.
              EXPECT_NEAR(easting->text().trimmed().toDouble(), 1000.0 / 0.3048, 0.01);
              // A pasted "/" goes from the proposed title.
              static_cast<QLineEdit*>(Child<CTextEdit>(d, 28116))->setText("Cass/One");
              Prompter().QueueForm([](QDialog* prompt) {
                // The slash becomes an underscore, and the last underscore is the separator before
                // the second name, which is empty.
                EXPECT_EQ(prompt->findChild<QLineEdit*>("FileName")->text(), "Cass_One_");
                return static_cast<int>(QDialog::Accepted);
              });
              return Ok(d);
            }),
            IDOK);
  const CProjection p = Load("Cass_One_", PROJ_CASSINI);
  EXPECT_EQ(p.GetType(), PROJ_CASSINI);
  // The stored metres must not be recomputed from the displayed text: 3280.84 feet read back would
  // be 1000.000032 m, well outside this tolerance.
  EXPECT_NEAR(p.GetFalseEasting(), 1000.0, 1e-9);
}

TEST_F(ProjectionDialogTest, PagesShowTheMethodInTheCaptionAndTheLayoutOfIt) {
  CSpheroid wgs;
  CProjection lambert;
  lambert.SetSpheroid(&wgs);
  lambert.SetType(PROJ_LAMBERT, 1);
  lambert.SetStandardParallels(33, 45);
  CLambertPP lambertPage;
  lambertPage.m_pProjection = &lambert;
  // The page is never shown, so the test calls this itself to have the page take its caption and
  // layout from the projection.
  lambertPage.OnSetActive();
  EXPECT_EQ(lambertPage.findChild<QGroupBox*>("28253")->title().toStdString(),
            CProjection::TypeNameOf(PROJ_LAMBERT) + " (Two Standard Parallel)");
  EXPECT_FALSE(lambertPage.findChild<QWidget*>("28153")->isHidden());
  SaveImage(&lambertPage, "lambert_page.png");
  // Changing the projection does not reach the page by itself; the next OnSetActive brings it up
  // to date.
  lambert.SetType(PROJ_LAMBERT, 0);
  lambertPage.OnSetActive();
  EXPECT_EQ(lambertPage.findChild<QGroupBox*>("28253")->title().toStdString(),
            CProjection::TypeNameOf(PROJ_LAMBERT) + " (One Standard Parallel)");
  for (const char* id : {"28153", "28154", "28095", "28093"}) EXPECT_TRUE(lambertPage.findChild<QWidget*>(id)->isHidden());

  CProjection mercator;
  mercator.SetSpheroid(&wgs);
  mercator.SetType(PROJ_MERCATOR, 1);
  // This setter takes radians, while SetStandardParallels above is given degrees.
  mercator.SetOriginLatitude(30 * kDegToRad);
  CMercatorPP mercatorPage;
  mercatorPage.m_pProjection = &mercator;
  mercatorPage.OnSetActive();
  EXPECT_EQ(mercatorPage.findChild<QGroupBox*>("28253")->title().toStdString(),
            CProjection::TypeNameOf(PROJ_MERCATOR) + " (Standard Parallel)");
  // Under this method the same latitude label names the standard parallel.
  EXPECT_EQ(mercatorPage.findChild<QLabel*>("28047")->text(), "Standard Parallel");
  SaveImage(&mercatorPage, "mercator_page.png");
}

}  // namespace
