#include "common/frame/screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace Frame {
namespace {

std::vector<QRect>& Fixed() {
  static std::vector<QRect> screens;
  return screens;
}

std::vector<QRect>& FixedWorkAreas() {
  static std::vector<QRect> areas;
  return areas;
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

std::vector<QRect> WorkAreas() {
  if (!Fixed().empty()) return FixedWorkAreas();
  std::vector<QRect> out;
  if (auto* primary = QGuiApplication::primaryScreen()) out.push_back(primary->availableGeometry());
  for (auto* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) out.push_back(screen->availableGeometry());
  if (out.empty()) out.emplace_back(0, 0, 640, 480);
  return out;
}

void SetScreens(std::vector<QRect> screens, std::vector<QRect> workAreas) {
  if (workAreas.size() != screens.size()) workAreas = screens;
  Fixed() = std::move(screens);
  FixedWorkAreas() = std::move(workAreas);
}

QSize PrimaryScreenSize() { return Screens().front().size(); }

QRect VirtualScreen() {
  QRect all;
  for (const QRect& r : Screens()) all = all.united(r);
  return all;
}

}  // namespace Frame
