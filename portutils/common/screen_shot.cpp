#include "portutils/common/screen_shot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/application.h"
#include "platform/display.h"

namespace PortUtils {

std::optional<int> CheckStart(int argc, char** argv, const char* program, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      return 0;
    }
    std::fprintf(stderr, "%s: unknown argument \"%s\"\n%s", program, argv[i], usage);
    return 2;
  }
  if (!Platform::HasDisplay()) {
    std::fprintf(stderr,
                 "%s: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                 "Run it on a desktop, or without one: scripts/run --screenshot shot.png %s\n",
                 program, program);
    return 2;
  }
  return std::nullopt;
}

bool SaveScreen(const QString& file) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
  return !shot.isNull() && shot.save(file, "PNG");
}

namespace {

struct Settling {
  QObject* context;
  std::function<void()> take;
};

// The work runs inside the event loop (a load's progress lets the window
// repaint), so the timer fires during it: polled until no work is under
// way on two rounds running, the second letting the window paint what the
// work made.
void Poll(const std::shared_ptr<Settling>& s, bool idleBefore) {
  const bool idle = !Platform::BusyScope::Any();
  if (idle && idleBefore) {
    s->take();
    return;
  }
  QTimer::singleShot(50, s->context, [s, idle] { Poll(s, idle); });
}

}  // namespace

void WhenSettled(QObject* context, int ms, std::function<void()> take) {
  auto s = std::make_shared<Settling>(Settling{context, std::move(take)});
  QTimer::singleShot(ms, context, [s] { Poll(s, false); });
}

int ExecWithScreenshot(QWidget* window, const QString& file) {
  int status = 0;
  if (!file.isEmpty()) {
    WhenSettled(window, 2000, [&status, window, file] {
      if (!SaveScreen(file)) status = 1;
      window->close();
    });
  }
  const int code = QApplication::exec();
  return status != 0 ? status : code;
}

}  // namespace PortUtils
