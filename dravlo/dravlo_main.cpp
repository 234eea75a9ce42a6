// Dravlo, the DXF import program: the drawings of its digitised file set in
// a grid view, and their exports to GDD overlays, route databases and
// grid-shifted copies through the geodetic set-up of its tool bars.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "dravlo/main_frame.h"
#include "dravlo/valdrin_app.h"
#include "platform/application.h"
#include "portutils/common/screen_shot.h"

namespace {

constexpr const char* kUsage =
    "usage: dravlo [--help]\n"
    "Shows the digitised data files of its list (DXF drawings, DIG and CSV point\n"
    "files, XYZ terrain models) in a grid view, zoomed to their extents. The\n"
    "Guidance tool bar adds files to the list, zooms to the extents, finds a\n"
    "position and exports each drawing as a GDD overlay, as a route database of\n"
    "the main program, or as a grid-shifted copy; the General tool bar sets the\n"
    "datum from WGS84 and the FROM and TO projections. The settings are kept under\n"
    "Software\\Vostrel Technology Limited\\dravlo.\n"
    "\n"
    "DRAVLO_SCREENSHOT=FILE saves a PNG of the screen two seconds in, or once the\n"
    "drawings have loaded when that takes longer (DRAVLO_SCREENSHOT_AFTER=MS for\n"
    "another wait), and ends.\n";

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = PortUtils::CheckStart(argc, argv, "dravlo", kUsage)) return *status;
  Platform::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Dravlo"));
  // The screenshot is timed from before the start-up, which waits on a
  // message box when a listed file can't be read: the picture is taken with
  // the box showing, then that box and any later one are closed and the
  // program ends. A drawing still loading (its progress lets the timer fire)
  // holds the picture until it has loaded and been drawn.
  const QString shot = qEnvironmentVariable("DRAVLO_SCREENSHOT");
  int shotStatus = -1;  // not taken yet
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->done(QDialog::Rejected);
  });
  const int after = qEnvironmentVariableIntValue("DRAVLO_SCREENSHOT_AFTER");
  if (!shot.isEmpty())
    PortUtils::WhenSettled(&app, after > 0 ? after : 2000, [&] {
      shotStatus = PortUtils::SaveScreen(shot) ? 0 : 1;
      closer.start(20);
      QCoreApplication::exit(shotStatus);
    });
  Dravlo::CValdrinApp program;
  if (!program.InitInstance()) return 1;
  if (shotStatus >= 0) return shotStatus;
  const int status = QApplication::exec();
  return shotStatus >= 0 ? shotStatus : status;
}
