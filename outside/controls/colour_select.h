// The colour button: shows its colour beside its text; a colour the user
// chooses becomes the button's and reaches the parent as UM_COLOUR_SELECT
// (wParam the button's control id in the low word, lParam the colour).
#pragma once

#include <QToolButton>
#include <cstdint>

inline constexpr const char* kUmColourSelect = "UM_COLOUR_SELECT-{5998EEFA-A169-4B72-8DF6-D60806A9D1DA}";

class CColourSelect : public QToolButton {
  Q_OBJECT

 public:
  CColourSelect(QWidget* parent, int controlId, const QString& text);

  int GetControlId() const { return m_ControlId; }
  void SetColour(uint32_t colour);  // 0x00BBGGRR
  uint32_t GetColour() const { return m_Colour; }
  // A choice made: the colour is shown and posted to the parent.
  void Choose(uint32_t colour);
  // What a click does: the colour dialog through the prompter; true when a
  // colour was chosen.
  bool Ask();

 private:
  void OnClicked();
  int m_ControlId;
  uint32_t m_Colour = 0;
};
