#include "portutils/common/screen_shot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace PortUtils {

bool SaveScreen(const QString& file) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
  return !shot.isNull() && shot.save(file, "PNG");
}

}  // namespace PortUtils
