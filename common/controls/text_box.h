// The display box: a short text in a large font with its own day, night,
// warning, error and alarm colours (through the colour palette), its look
// loaded from its look-and-feel file, and a right click that tells the main
// window (UM_TEXTBOX_SETUP_DATA).
#pragma once

#include <QLabel>

#include <cstdint>
#include <string>

#include "common/controls/look_and_feel.h"
#include "common/number_format.h"

class CTextBox : public QLabel {
  Q_OBJECT

 public:
  enum State { StateNormal = 0, StateWarning = 1, StateError = 2 };

  explicit CTextBox(QWidget* parent = nullptr);
  ~CTextBox() override;

  // The dialog's control id; set before PreSubclassWindow.
  void SetControlId(int id) { m_controlId = id; }
  int GetDlgCtrlID() const { return m_controlId; }

  // Attaches the box to its dialog: loads its look-and-feel file
  // ("<parent class>_CTextBox_<id>"), sets alignment and text, makes the font.
  void PreSubclassWindow();
  // Stores and shows the text (Windows-1252); in auto-size mode the font is
  // first scaled so that the text fills the box.
  void SetText(const std::string& text);
  void CreateBoxFont();
  // 0 left, 1 centred, 2 right: the alignment the box shows now.
  int GetAlignment() const;

  // Set by the owner, which then redraws the box.
  void SetAutoSize(bool on) { m_autoSize = on; }
  void SetNight(bool on) { m_night = on; update(); }
  void SetAlarm(bool on) { m_alarm = on; update(); }
  void SetState(int state) { m_state = state; update(); }
  // The font's cell height in pixels; the width follows the face again.
  void SetFontSize(int size);
  // 100 (thin) to 900 (black), 700 bold; the font is made again.
  void SetFontWeight(int weight);
  // Window style bits of a static: SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2 in
  // the low bits, SS_CENTERIMAGE (vertical centre), WS_BORDER and
  // WS_DISABLED; only the bits that changed are applied. Showing and hiding
  // stay with the owner (a style change alone never showed a window).
  enum StyleBits : uint32_t { kAlignMask = 0x3, kCentreImage = 0x200, kBorder = 0x00800000, kDisabled = 0x08000000 };
  void SetStyle(uint32_t style);
  uint32_t GetStyle() const { return m_style; }

  // The colours of the next paint, each through PaletteColour; `dcText` is
  // the text colour the painter has before the box sets one (a state outside
  // 0 to 2 leaves it).
  struct Colours {
    ColourRef text;
    ColourRef background;
  };
  Colours ControlColours(ColourRef dcText) const;

  // Members, readable for owners and tests.
  const std::string& Text() const { return m_text; }
  int FontWidth() const { return m_fontWidth; }
  int FontHeight() const { return m_fontHeight; }
  int FontWeight() const { return m_fontWeight; }
  bool Italics() const { return m_italics; }
  const std::string& FontName() const { return m_fontName; }
  int Alignment() const { return m_alignment; }
  int Length() const { return m_length; }
  int Decimals() const { return m_decimals; }
  bool Signed() const { return m_signed; }
  bool LeadingZeros() const { return m_leadingZeros; }
  const std::string& Units() const { return m_units; }
  int State() const { return m_state; }
  const CLookAndFeelFile& LookAndFeel() const { return m_lookAndFeel; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int32_t m_textColour;
  int32_t m_nightTextColour = 0x00FF00;
  int32_t m_warningTextColour = 0x0080FF;
  int32_t m_errorTextColour = 0x0000FF;
  int32_t m_backgroundColour;
  int32_t m_alarmBackgroundColour = 0x0000FF;
  int32_t m_fontWidth = 0;
  int32_t m_fontHeight = 16;
  int32_t m_fontWeight = 400;
  bool m_italics = false;
  std::string m_fontName = "Tahoma";
  int32_t m_alignment = 0;
  std::string m_text;
  bool m_autoSize = false;
  bool m_night = false;
  bool m_alarm = false;
  int32_t m_length = 10;
  int32_t m_decimals = -1;
  bool m_signed = false;
  bool m_leadingZeros = false;
  std::string m_units;
  int m_state = StateNormal;
  CLookAndFeelFile m_lookAndFeel;
  int m_controlId = 0;
  uint32_t m_style = 0;
};
