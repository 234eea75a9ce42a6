#include "common/frame/screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace Frame {
namespace {

std::vector<QRect>& Fixed() {
  static std::vector<QRect> screens;
  return screens;
}

}  // namespace

std::vector<QRect> Screens() {
  if (!Fixed().empty()) return Fixed();
  std::vector<QRect> out;
  if (auto* primary = QGuiApplication::primaryScreen()) out.push_back(primary->geometry());
  for (auto* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) out.push_back(screen->geometry());
  if (out.empty()) out.emplace_back(0, 0, 640, 480);
  return out;
}

void SetScreens(std::vector<QRect> screens) { Fixed() = std::move(screens); }

QSize PrimaryScreenSize() { return Screens().front().size(); }

QRect VirtualScreen() {
  QRect all;
  for (const QRect& r : Screens()) all = all.united(r);
  return all;
}

}  // namespace Frame
