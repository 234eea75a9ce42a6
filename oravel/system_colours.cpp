#include "oravel/system_colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

#include "oravel/oravel.h"

namespace Oravel {

namespace {

// QPalette role of each system colour, or NoRole.
constexpr QPalette::ColorRole kRoles[kSystemColours] = {
    QPalette::NoRole,           // 0 scroll bar
    QPalette::NoRole,           // 1 desktop
    QPalette::NoRole,           // 2 active caption
    QPalette::NoRole,           // 3 inactive caption
    QPalette::NoRole,           // 4 menu
    QPalette::Base,             // 5 window
    QPalette::NoRole,           // 6 window frame
    QPalette::NoRole,           // 7 menu text
    QPalette::Text,             // 8 window text
    QPalette::NoRole,           // 9 caption text
    QPalette::NoRole,           // 10 active border
    QPalette::NoRole,           // 11 inactive border
    QPalette::NoRole,           // 12 application workspace
    QPalette::Highlight,        // 13 highlight
    QPalette::HighlightedText,  // 14 highlight text
    QPalette::Button,           // 15 button face
    QPalette::Dark,             // 16 button shadow
    QPalette::PlaceholderText,  // 17 grey text
    QPalette::ButtonText,       // 18 button text
    QPalette::NoRole,           // 19 inactive caption text
    QPalette::Light,            // 20 button highlight
    QPalette::Shadow,           // 21 dark shadow
    QPalette::Midlight,         // 22 light
    QPalette::ToolTipText,      // 23 tooltip text
    QPalette::ToolTipBase,      // 24 tooltip background
};

// Colours of the roles without a QPalette counterpart, as a light theme has them.
constexpr QRgb kDefaults[kSystemColours] = {
    0xFFC8C8C8, 0xFF000000, 0xFF99B4D1, 0xFFBFCDDB, 0xFFF0F0F0, 0xFFFFFFFF, 0xFF646464,
    0xFF000000, 0xFF000000, 0xFF000000, 0xFFB4B4B4, 0xFFF4F7FC, 0xFFABABAB, 0xFF0078D7,
    0xFFFFFFFF, 0xFFF0F0F0, 0xFFA0A0A0, 0xFF6D6D6D, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
    0xFF696969, 0xFFE3E3E3, 0xFF000000, 0xFFFFFFE1};

struct Table {
  std::array<QRgb, kSystemColours> current{};
  std::array<QRgb, kSystemColours> disabled{};  // the desktop's disabled colours
  std::optional<std::array<QRgb, kSystemColours>> saved;
  bool loaded = false;
};

Table& TheTable() {
  static Table table;
  return table;
}

bool HaveApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

void Load(Table& t) {
  if (t.loaded) return;
  t.loaded = true;
  QPalette palette = HaveApplication() ? QGuiApplication::palette() : QPalette();
  for (int i = 0; i < kSystemColours; ++i) {
    const bool role = kRoles[i] != QPalette::NoRole;
    t.current[static_cast<size_t>(i)] = role ? palette.color(QPalette::Active, kRoles[i]).rgb() : kDefaults[i];
    t.disabled[static_cast<size_t>(i)] = role ? palette.color(QPalette::Disabled, kRoles[i]).rgb() : kDefaults[i];
  }
}

QRgb Dim(QRgb c, int factor) { return qRgb(qRed(c) * factor / 3, qGreen(c) * factor / 3, qBlue(c) * factor / 3); }

// Sets the colours of enabled controls; disabled ones keep the desktop's
// disabled colours, dimmed by the same factor (3 of 3: as they are), so that
// they still look disabled.
void Apply(const std::array<QRgb, kSystemColours>& colours, int factor = 3) {
  Table& t = TheTable();
  t.current = colours;
  if (!HaveApplication()) return;
  QPalette palette = QGuiApplication::palette();
  for (int i = 0; i < kSystemColours; ++i) {
    if (kRoles[i] == QPalette::NoRole) continue;
    const QColor colour = QColor::fromRgb(colours[static_cast<size_t>(i)]);
    palette.setColor(QPalette::Active, kRoles[i], colour);
    palette.setColor(QPalette::Inactive, kRoles[i], colour);
    palette.setColor(QPalette::Disabled, kRoles[i], QColor::fromRgb(Dim(t.disabled[static_cast<size_t>(i)], factor)));
  }
  QGuiApplication::setPalette(palette);
}

}  // namespace

QRgb SystemColour(int index) {
  if (index < 0 || index >= kSystemColours) return 0xFF000000u;
  Table& t = TheTable();
  Load(t);
  return t.current[static_cast<size_t>(index)];
}

void SetSystemColour(int index, QRgb colour) {
  if (index < 0 || index >= kSystemColours) return;
  Table& t = TheTable();
  Load(t);
  std::array<QRgb, kSystemColours> colours = t.current;
  colours[static_cast<size_t>(index)] = colour | 0xFF000000u;
  Apply(colours);
}

void ResetSystemColours() {
  Table& t = TheTable();
  t.loaded = false;
  t.saved.reset();
  Load(t);
}

void SaveSystemColours() {
  Table& t = TheTable();
  Load(t);
  t.saved = t.current;
}

bool RestoreSystemColours() {
  Table& t = TheTable();
  if (!t.saved) return false;
  Apply(*t.saved);
  return true;
}

bool ModifySystemColours(int mode) {
  Table& t = TheTable();
  // Without a saved copy the colours in use are kept as the one to dim and
  // restore (never a table of black).
  if (!t.saved) SaveSystemColours();
  if (mode != 1 && mode != 2) {
    Apply(*t.saved);
    return true;
  }
  const int factor = mode == 1 ? 2 : 1;
  std::array<QRgb, kSystemColours> dimmed{};
  for (size_t i = 0; i < dimmed.size(); ++i) dimmed[i] = Dim((*t.saved)[i], factor);
  Apply(dimmed, factor);
  return true;
}

}  // namespace Oravel

extern "C" ORAVEL_API void SaveSystemPalette(void) { Oravel::SaveSystemColours(); }

extern "C" ORAVEL_API int32_t RestoreSystemPalette(void) {
  return Oravel::RestoreSystemColours() ? 1 : 0;
}

extern "C" ORAVEL_API int32_t ModifySystemPalette(int16_t mode) {
  return Oravel::ModifySystemColours(mode) ? 1 : 0;
}
