/*
 * Paints a short text in its own font and colours, held in members that a look-and-feel file can
 * set. PreSubclassWindow registers those members, loads the file and only then applies alignment,
 * text and font, so the control id has to be set before it. SetText may fit the font to the box,
 * and the font setters go through CreateBoxFont. paintEvent asks ControlColours again at each
 * paint, so a change of night, alarm or state needs just a repaint.
 */
#include "common/controls/text_box.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "common/controls/control_support.h"
#include "common/controls/registered_messages.h"
#include "platform/text.h"

static const unsigned UM_TEXTBOX_SETUP_DATA = Platform::Messages::Register(kUmTextboxSetupData);

namespace {

// The constructor reads the palette once, so a later change of the application palette does not
// reach the box. ControlColours casts the signed value back to a ColourRef.
int32_t SystemColour(QPalette::ColorRole role) {
  return static_cast<int32_t>(Controls::FromQColor(QApplication::palette().color(role)));
}

// Lines of a text: its line feeds, plus one unless it ends with one.
int CountLines(const std::string& text) {
  if (text.empty()) return 0;
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  return text.back() == '\n' ? lines : lines + 1;
}

// The longest line, a run of carriage returns and line feeds being one break.
int LongestLine(const std::string& text) {
  // For AB, CR, LF, CDEF the first pass measures 2, the search skips both break characters to
  // index 4, and the second pass measures 8 - 4 = 4. A text that ends in a break stops the loop
  // there, and an empty text gives 0.
  size_t longest = 0, start = 0;
  while (start <= text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    const size_t length = (end == std::string::npos ? text.size() : end) - start;
    longest = std::max(longest, length);
    if (end == std::string::npos) break;
    start = text.find_first_not_of("\r\n", end);
    if (start == std::string::npos) break;
  }
  return static_cast<int>(longest);
}

}  // namespace

CTextBox::CTextBox(QWidget* parent)
    : QLabel(parent),
      m_textColour(SystemColour(QPalette::ButtonText)),
      m_backgroundColour(SystemColour(QPalette::Button)) {}

CTextBox::~CTextBox() = default;

void CTextBox::PreSubclassWindow() {
  m_lookAndFeel.UseLookAndFeelFolder();
  m_lookAndFeel.AddLong("Text Colour", &m_textColour);
  m_lookAndFeel.AddLong("Night Text Colour", &m_nightTextColour);
  m_lookAndFeel.AddLong("Warning Text Colour", &m_warningTextColour);
  m_lookAndFeel.AddLong("Error Text Colour", &m_errorTextColour);
  m_lookAndFeel.AddLong("Background Colour", &m_backgroundColour);
  m_lookAndFeel.AddLong("Alarm Background Colour", &m_alarmBackgroundColour);
  m_lookAndFeel.AddInt("Font Weight", &m_fontWeight);
  m_lookAndFeel.AddBool("Italics", &m_italics);
  m_lookAndFeel.AddText("Font Name", &m_fontName);
  m_lookAndFeel.AddLong("Font Pt Size", &m_fontHeight);
  m_lookAndFeel.AddInt("Align Text", &m_alignment);
  m_lookAndFeel.AddText("Text", &m_text);
  m_lookAndFeel.AddInt("Length", &m_length);
  m_lookAndFeel.AddInt("NoDps", &m_decimals);
  m_lookAndFeel.AddBool("Signed", &m_signed);
  m_lookAndFeel.AddBool("Leading Zeros", &m_leadingZeros);
  m_lookAndFeel.AddText("Units", &m_units);

  m_lookAndFeel.Load(Controls::ControlFileTitle(*this, "%s_%s_%d", m_controlId).c_str());

  Qt::Alignment horizontal = Qt::AlignLeft;
  if (m_alignment == 1) horizontal = Qt::AlignHCenter;
  if (m_alignment == 2) horizontal = Qt::AlignRight;
  setAlignment(horizontal | Qt::AlignTop);
  setWordWrap(true);

  // With no text set by now, the label's own text stays and is copied to m_text, without auto-size
  // scaling.
  if (!m_text.empty())
    SetText(m_text);
  else
    m_text = Platform::Text::ToCp1252(text());
  // Needed even after SetText, which makes the font only in auto-size mode and only when the cell
  // size changes; the loaded name, weight and italics would otherwise not show.
  CreateBoxFont();
}

int CTextBox::GetAlignment() const {
  const Qt::Alignment a = alignment();
  if (a & Qt::AlignHCenter) return 1;
  if (a & Qt::AlignRight) return 2;
  return 0;
}

void CTextBox::SetText(const std::string& text) {
  if (m_autoSize) {
    const int lines = CountLines(text);
    const int longest = LongestLine(text);
    int height = 0, width = 0;
    // An empty text has 0 lines, so this test also guards the division. A box 120 wide and 200
    // high with the lines AB and CDEF gets height 200 / 2 = 100 and width 120 / (4 + 2) = 20.
    if (lines > 0 && longest > 0) {
      height = this->height() / lines;
      width = this->width() / (longest + 2);
    }
    if (height != m_fontHeight || width != m_fontWidth) {
      m_fontHeight = height;
      m_fontWidth = width;
      CreateBoxFont();
    }
  }
  m_text = text;
  setText(Platform::Text::FromCp1252(text));
}

void CTextBox::SetFontSize(int size) {
  m_fontHeight = size;
  m_fontWidth = 0;
  CreateBoxFont();
}

void CTextBox::SetFontWeight(int weight) {
  m_fontWeight = weight;
  CreateBoxFont();
}

void CTextBox::SetStyle(uint32_t style) {
  // Only differences from the last SetStyle count. m_style starts at 0 and does not know the
  // alignment loaded from the file, so SetStyle(0) on a new box leaves that alignment as it is.
  const uint32_t changed = m_style ^ style;
  m_style = style;
  if (changed & (kAlignMask | kCentreImage)) {
    Qt::Alignment horizontal = Qt::AlignLeft;
    if ((style & kAlignMask) == 1) horizontal = Qt::AlignHCenter;
    if ((style & kAlignMask) == 2) horizontal = Qt::AlignRight;
    setAlignment(horizontal | ((style & kCentreImage) ? Qt::AlignVCenter : Qt::AlignTop));
  }
  if (changed & kBorder) setFrameStyle((style & kBorder) ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  if (changed & kDisabled) setEnabled(!(style & kDisabled));
  update();
}

void CTextBox::CreateBoxFont() {
  setFont(Controls::MakeControlFont(m_fontName, m_fontHeight, m_fontWidth, m_fontWeight, m_italics));
  update();
}

CTextBox::Colours CTextBox::ControlColours(ColourRef dcText) const {
  // Alarm wins over night for the background and leaves the text alone: a normal box with both set
  // shows the night text colour on the alarm background. Warning and error text is the same by day
  // and night.
  Colours c{dcText, 0};
  if (m_alarm)
    c.background = PaletteColour(static_cast<ColourRef>(m_alarmBackgroundColour));
  else if (m_night)
    c.background = PaletteColour(0);
  else
    c.background = PaletteColour(static_cast<ColourRef>(m_backgroundColour));
  switch (m_state) {
    case StateNormal:
      c.text = PaletteColour(static_cast<ColourRef>(m_night ? m_nightTextColour : m_textColour));
      break;
    case StateWarning: c.text = PaletteColour(static_cast<ColourRef>(m_warningTextColour)); break;
    case StateError: c.text = PaletteColour(static_cast<ColourRef>(m_errorTextColour)); break;
    default: break;
  }
  return c;
}

void CTextBox::paintEvent(QPaintEvent*) {
  const Colours colours = ControlColours(Controls::FromQColor(palette().color(QPalette::WindowText)));
  QPainter painter(this);
  painter.fillRect(rect(), Controls::ToQColor(colours.background));
  painter.setPen(Controls::ToQColor(colours.text));
  painter.setFont(font());
  painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap, text());
}

void CTextBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The receiver gets a weak reference: null when the box has gone by then.
    QWidget* main = Platform::Messages::MainWindow();
    // Without a main window the box's own top-level window is told.
    Platform::Messages::Post(main ? main : window(), UM_TEXTBOX_SETUP_DATA,
                             static_cast<quintptr>(m_controlId), 0, this);
  }
  QLabel::mousePressEvent(event);
}
