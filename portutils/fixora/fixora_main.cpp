/*
 * Runs the dialog and, when FIXORA_SCREENSHOT names a file, watches it through onChanged until the
 * search leaves Searching, then saves the screen and closes it. The status is 1 if saving fails or
 * the time limit comes first.
 */
#include "portutils/fixora/fixora_main.h"

#include <QApplication>
#include <QTimer>

#include "portutils/common/screen_shot.h"
#include "portutils/fixora/fixora_art.h"
#include "portutils/fixora/fixora_finder_dlg.h"

int FixoraMain() {
  QApplication::setApplicationName("Fixora");
  QApplication::setWindowIcon(FixoraArt::ProgramIcon());

  CFixoraFinderDlg dialog;
  int status = 0;
  const QString shotFile = qEnvironmentVariable("FIXORA_SCREENSHOT");
  if (!shotFile.isEmpty()) {
    // Screenshot mode: the result shown (a moment to paint it), the screen saved, the dialog closed.
    bool saved = false;
    auto finish = [&](bool result) {
      if (saved) return;
      saved = true;
      QTimer::singleShot(700, &dialog, [&, result] {
        if (!PortUtils::SaveScreen(shotFile) || !result) status = 1;
        dialog.accept();
      });
    };
    dialog.onChanged = [&] {
      if (dialog.Search().GetState() != FixoraSearch::Searching) finish(true);
    };
    // With no ports the search ended in the constructor, before onChanged was set.
    if (dialog.Search().GetState() != FixoraSearch::Searching) finish(true);
    // Unset or not a number reads as 0, which gives 120 seconds.
    int limit = qEnvironmentVariableIntValue("FIXORA_SCREENSHOT_LIMIT");
    QTimer::singleShot((limit > 0 ? limit : 120) * 1000, &dialog, [&] { finish(false); });
  }
  dialog.exec();
  return status;
}
