/*
 * Supplies screen rectangles from one of two sources: a fixed list held in function-local statics,
 * or the screens QGuiApplication reports at the moment of the call. Each query chooses the source
 * afresh, so a list given to SetScreens takes effect at once.
 */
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

// One rectangle of each of the application's screens, primary first.
std::vector<QRect> OfApplication(QRect (QScreen::*rectangle)() const) {
  std::vector<QRect> out;
  if (auto* primary = QGuiApplication::primaryScreen()) out.push_back((primary->*rectangle)());
  for (auto* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) out.push_back((screen->*rectangle)());
  // Keeps the result non-empty, which PrimaryScreenSize needs because it calls front() unchecked.
  if (out.empty()) out.emplace_back(0, 0, 640, 480);
  return out;
}

}  // namespace

std::vector<QRect> Screens() {
  if (!Fixed().empty()) return Fixed();
  return OfApplication(&QScreen::geometry);
}

std::vector<QRect> WorkAreas() {
  if (!Fixed().empty()) return FixedWorkAreas();
  return OfApplication(&QScreen::availableGeometry);
}

void SetScreens(std::vector<QRect> screens, std::vector<QRect> workAreas) {
  // A count mismatch drops the given work areas altogether, so index i means the same screen in
  // both lists.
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
