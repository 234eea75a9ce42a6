/*
 * Keeps one colour, draws it as the button's icon and passes a choice on to the parent. A click
 * runs Ask, which shows the colour dialog and hands an accepted colour to Choose; that one updates
 * the button and posts. SetColour alone changes the button silently.
 */
#include "outside/controls/colour_select.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "common/controls/control_support.h"
#include "common/number_format.h"
#include "platform/messages.h"
#include "platform/prompter.h"

CColourSelect::CColourSelect(QWidget* parent, int controlId, const QString& text)
    : QToolButton(parent), m_ControlId(controlId) {
  setText(text);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SetColour(0);
  connect(this, &QToolButton::clicked, this, &CColourSelect::OnClicked);
}

void CColourSelect::SetColour(uint32_t colour) {
  // Kept as given; only the swatch goes through PaletteColour.
  m_Colour = colour;
  QPixmap swatch(12, 12);
  swatch.fill(Controls::ToQColor(PaletteColour(colour)));
  // An outline reaches one pixel past its width and height, so 11 frames all 12 pixels. The
  // temporary painter ends with this statement, before the icon takes the pixmap.
  QPainter(&swatch).drawRect(0, 0, 11, 11);
  setIcon(QIcon(swatch));
}

void CColourSelect::Choose(uint32_t colour) {
  SetColour(colour);
  static const unsigned message = Platform::Messages::Register(kUmColourSelect);
  // The mask keeps the low word: an id of -1 arrives as 65535.
  Platform::Messages::Post(parent(), message, static_cast<quintptr>(m_ControlId) & 0xFFFF,
                           static_cast<qintptr>(colour));
}

bool CColourSelect::Ask() {
  // Through the prompter like every other question (form "ColourSelect").
  QColorDialog dialog(Controls::ToQColor(m_Colour), this);
  dialog.setObjectName(QStringLiteral("ColourSelect"));
  if (Platform::GetPrompter().ShowModal(&dialog, "ColourSelect") != QDialog::Accepted) return false;
  // The selected colour may be unset when the dialog was accepted by other means than its own OK;
  // the current colour then stands in.
  const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
  if (!chosen.isValid()) return false;
  Choose(Controls::FromQColor(chosen));
  return true;
}

void CColourSelect::OnClicked() { Ask(); }
