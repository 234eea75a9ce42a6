// geodemo: opens one exported dialog of the Geodetic library on a sample
// set-up (WGS 84 to E.D. 50 "UKOOA Recommended", U.T.M zone 31 on both
// sides, a point at 52N 3E or 5E) in a temporary home and data folder, as a
// host program would. With --screenshot FILE the dialog is rendered off
// screen into FILE and the program ends; --fields also prints the text of
// each edit and result static ("id=text"), for tests and scripts.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/settings.h"
#include "geodetic/dialogs/bearing_options_page.h"
#include "geodetic/dialogs/datum_editor.h"
#include "geodetic/dialogs/datum_properties.h"
#include "geodetic/dialogs/datum_shift_editor.h"
#include "geodetic/dialogs/datum_shift.h"
#include "geodetic/dialogs/grid_geog.h"
#include "geodetic/dialogs/grid_to_geogs.h"
#include "geodetic/dialogs/projection_dialogs.h"
#include "geodetic/dialogs/projection_editor.h"
#include "geodetic/dialogs/select_datum.h"
#include "geodetic/dialogs/spheroid_editor.h"
#include "platform/application.h"
#include "platform/display.h"
#include "outside/controls/property_sheet.h"
#include "platform/prompter.h"

namespace {

// Checks the command line against a table of dialog names, points the settings and data folders at
// a temporary folder through the environment, then builds one sample data set and opens the chosen
// dialog on it. The order matters: the platform choice and the environment come before the
// application object, and the prompter is installed before a dialog runs. In screenshot mode that
// prompter answers the dialog with a queued function, which grabs the picture, prints the fields
// if asked and rejects the dialog, so nobody has to press a button.
const char* const kDialogs[] = {"datumshift",      "gridgeog",       "gridtogeogs", "bearing",    "selectdatum",
                                "wgs84setup",      "spheroideditor", "editprojection", "editlambert", "editmercator",
                                "projectioneditor", "selectprojection", "projectionproperties", "datumeditor", "datumshifteditor",
                                "datumproperties"};

void Usage(std::FILE* to) {
  std::fputs(
      "Usage: geodemo <dialog> [--screenshot FILE] [--fields]\n"
      "Dialogs: datumshift, gridgeog, gridtogeogs, bearing, selectdatum, wgs84setup,\n"
      "         spheroideditor, editprojection, editlambert, editmercator,\n"
      "         projectioneditor, selectprojection, projectionproperties, datumeditor,\n"
      "         datumshifteditor, datumproperties\n"
      "  --screenshot FILE   render the dialog off screen into FILE (PNG) and end\n"
      "  --fields            with --screenshot: print each field as id=text\n",
      to);
}

// The sample set-up every dialog works on.
struct Sample {
  CSpheroid to;
  CProjection toProjection;
  // Members are destroyed in reverse order, so the datum goes before the spheroid and projection
  // whose addresses the constructor hands it. Keep those two declared above it.
  std::unique_ptr<CDatum> datum = std::make_unique<CDatum>();
  CSpheroid wgs;
  CProjection utm;
  CCoords a, b, point;
  Sample() {
    toProjection.SetSpheroid(&to);
    datum->SetTo(&to, &toProjection);
    datum->SetDatum(DATUM_WGS84, 2, 1);
    // The source projection is reached through the datum, while the target one is the member set
    // on the next line. Both get the same zone, so the two sides differ by datum and not by grid.
    datum->GetFromProjection()->SetUTM(31, 0);
    toProjection.SetUTM(31, 0);
    a.SetProjection(datum->GetFromProjection());
    b.SetProjection(&toProjection);
    b.SetGeographicalsByDegrees(52, 3, 0);
    wgs.SetSpheroid(0);
    utm.SetSpheroid(&wgs);
    utm.SetUTM(31, 0);
    point.SetProjection(&utm);
    // 5E lies two degrees east of zone 31's central meridian (3E), so this point's easting is not
    // the round 500000 that a point on the meridian has.
    point.SetGeographicalsByDegrees(52, 5, 10);
  }
};

// Takes only widgets whose object name is a whole number, the control's id; toInt reports failure
// for other names and they are skipped. The map puts the output in id order, whatever order Qt
// finds the widgets in.
void PrintFields(QWidget* dialog) {
  std::map<int, std::string> fields;
  for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
    bool numbered = false;
    const int id = edit->objectName().toInt(&numbered);
    if (numbered) fields[id] = edit->text().trimmed().toStdString();
  }
  // Labels come second, so a label with text replaces an edit of the same id. Empty labels are
  // left out, whereas an empty edit still prints as "id=".
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    bool numbered = false;
    const int id = label->objectName().toInt(&numbered);
    if (numbered && !label->text().isEmpty()) fields[id] = label->text().trimmed().toStdString();
  }
  for (const auto& [id, text] : fields) std::printf("%d=%s\n", id, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is not read when it is absent. Help that was asked for
  // goes to stdout with status 0, a missing dialog name to stderr with 2.
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    Usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string dialog = argv[1];
  std::string screenshot;
  bool fields = false;
  for (int i = 2; i < argc; ++i) {
    // A file name must follow: in "geodemo bearing --screenshot" i is 2 and argc 3, so the test
    // fails and the option ends in the usage with status 2.
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (!std::strcmp(argv[i], "--fields")) {
      fields = true;
    } else {
      Usage(stderr);
      return 2;
    }
  }
  bool known = false;
  // The dialog name is a std::string, so this compares text and not pointers. A name in the table
  // also needs a branch below, or it falls through to the bearing page.
  for (const char* d : kDialogs) known = known || dialog == d;
  if (!known) {
    Usage(stderr);
    return 2;
  }
  if (!screenshot.empty()) {
    // Has to precede the application object, since Qt loads its platform plugin when that is
    // constructed.
    Platform::UseOffscreenPlatform();
  } else if (!Platform::HasDisplay()) {
    std::fputs("geodemo: no display; use --screenshot FILE to render the dialog off screen\n", stderr);
    return 2;
  }

  // A home of its own: the settings and the geodetic data folder are the demo's.
  QTemporaryDir home;
  if (!home.isValid()) {
    std::fputs("geodemo: cannot make a temporary folder\n", stderr);
    return 1;
  }
  const QByteArray root = home.path().toLocal8Bit();
  // Set before the application and settings are first used, so that they find these folders and
  // not the user's own. QTemporaryDir deletes the whole tree when main returns.
  qputenv("XDG_CONFIG_HOME", root + "/config");
  qputenv("XDG_DATA_HOME", root + "/data");
  qputenv("SUITE_COMMON_DATA", root + "/common");
  qputenv("SUITE_PROGRAM_DIR", root + "/program");
  Platform::Application app(argc, argv);
  SetRegistryKey(std::string(kCompanyVostrel));

  int result = 0;
  if (!screenshot.empty()) {
    auto prompter = std::make_shared<Platform::ScriptedPrompter>();
    // Captures main's locals by reference, so it may run only while main does. A failed save
    // leaves its mark in result, which becomes the exit status; the fields are printed either way.
    prompter->QueueForm([&](QDialog* d) {
      // Gives the dialog the size its contents ask for, so the picture is not cut off.
      d->adjustSize();
      if (!d->grab().save(QString::fromLocal8Bit(screenshot.c_str()), "PNG")) result = 1;
      if (fields) PrintFields(d);
      return static_cast<int>(QDialog::Rejected);
    });
    Platform::SetPrompter(prompter);
  }

  Sample sample;
  if (dialog == "datumshift") {
    CDatumShift dlg;
    dlg.SetDatum(sample.datum.get());
    dlg.SetCoords(&sample.a, &sample.b);
    dlg.DoModal();
  } else if (dialog == "gridgeog") {
    CGridGeog dlg;
    dlg.SetProjection(&sample.utm);
    // The grid position of 52N 3E on WGS 84: 500000 is the false easting on zone 31's central
    // meridian, and the northing is the scaled distance from the equator.
    dlg.SetGrid(500000.0, 5761038.213);
    dlg.DoModal();
  } else if (dialog == "gridtogeogs") {
    CGridToGeogs dlg;
    dlg.SetData(&sample.wgs, &sample.utm, &sample.point, true);
    dlg.DoModal();
  } else if (dialog == "selectdatum") {
    CSelectDatum dlg;
    dlg.SetDatum(sample.datum.get());
    dlg.DoModal();
  } else if (dialog == "wgs84setup") {
    CWGS84Setup dlg;
    dlg.SetDatum(sample.datum.get());
    dlg.DoModal();
  } else if (dialog == "spheroideditor") {
    CSpheroidEditor dlg;
    dlg.DoModal();
  } else if (dialog == "editprojection") {
    CEditProjection dlg;
    dlg.DoModal();
  } else if (dialog == "editlambert") {
    CEditLambert dlg;
    dlg.DoModal();
  } else if (dialog == "projectioneditor") {
    CProjectionEditor dlg;
    dlg.DoModal();
  } else if (dialog == "selectprojection") {
    CSelectProjection dlg;
    dlg.SetProjection(&sample.utm);
    dlg.DoModal();
  } else if (dialog == "projectionproperties") {
    ProjectionProperties(&sample.utm, true);
  } else if (dialog == "datumeditor") {
    CDatumEditor dlg;
    dlg.DoModal();
  } else if (dialog == "datumshifteditor") {
    CDatumShiftEditor dlg;
    dlg.DoModal();
  } else if (dialog == "datumproperties") {
    DatumProperties(sample.datum.get(), false);
  } else if (dialog == "editmercator") {
    CEditMercator dlg;
    dlg.DoModal();
  } else {
    // The page in a sheet, as the DXF import program adds it to its options.
    CMyPropertySheet sheet("Options", 1, nullptr, 0);
    // Only "bearing" gets here, as unknown names were refused earlier. The sheet is given the
    // page's address, so the page must last until DoModal returns.
    CProgramOptionsBearingPP page;
    page.OnInitDialog();
    sheet.AddPage(&page);
    sheet.DoModal();
  }
  // Drops the prompter while the locals its queued function refers to still exist.
  Platform::SetPrompter(nullptr);
  // Goes to stderr so that stdout carries nothing but the id=text lines.
  if (!screenshot.empty() && result == 0) std::fprintf(stderr, "geodemo: %s written\n", screenshot.c_str());
  return result;
}
