/*
 * Lays the shown groups out as an even grid of cells, paints it into an off-screen image that is
 * then copied to the window, and turns left clicks on button cells into a message to the owner.
 * CountLines derives m_Lines and m_CharsPerLine from the groups and m_Options. Font, row height
 * and graph area are divided from these two, so it has to run again after either changes. Painting
 * and hit testing share Layout and ButtonRect, which makes a button react exactly where it is
 * drawn. The trend graph occupies the last five lines.
 */
#include "plenara/datawindows/alpha_wnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/messages.h"
#include "platform/text.h"

namespace {

QColor Adjusted(COLORREF colour) {
  const COLORREF c = GetPaletteAdjustedColour(colour);
  return QColor(Platform::RedOf(c), Platform::GreenOf(c), Platform::BlueOf(c));
}

QColor AdjustedSystem(QPalette::ColorGroup group, QPalette::ColorRole role) {
  const QColor c = QApplication::palette().color(group, role);
  return Adjusted(Platform::Rgb(c.red(), c.green(), c.blue()));
}

// DrawText's horizontal alignment of a cell: 0 left, 1 centre, 2 right.
Qt::Alignment Horizontal(int align) {
  // The low two bits decide, so 5 centres just as 1 does, and 3 falls through to left.
  switch (align & 3) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

// A square of side `side` in `r`: left (0), right (2) or centred.
int PlaceSquare(const QRect& r, int side, int align) {
  // In a rectangle 100 wide, a side of 20 starts 80 from the left when right aligned and 40 when
  // centred.
  if (align == 0) return r.left();
  if (align == 2) return r.left() + r.width() - side;
  return r.left() + (r.width() - side) / 2;
}

// Options of 5 show groups 0 and 2. Indexes from 31 up count as hidden, which keeps the shift
// inside the width of an int.
bool Bit(int options, size_t index) { return index < 31 && ((options >> index) & 1); }

}  // namespace

CAlphaWnd::CAlphaWnd() {
  // The names follow the DC_ indexes 0 to 5; the last two of the eight colours get none.
  m_ColourNames = {"Background", "Warning", "Title", "Text", "Data", "Seperator"};
  m_Style = 0x00CE0000u;  // an overlapped window without a maximize box
  // Width 0 makes the height tenths of a point, so this is an 8 point font until the first fit to
  // the cells.
  FitFont(m_CellFont, 80, 0);
}

CAlphaWnd::~CAlphaWnd() = default;

bool CAlphaWnd::Create(QWidget* owner, unsigned iconId, const char* section) {
  m_IconId = iconId;
  // Null keeps the stored section. Taking a copy first lets the caller pass a pointer into
  // m_Section itself, which the next line assigns.
  const std::string name = section ? section : m_Section;
  m_Section = name;
  if (!CreateDisplay(owner, iconId, name.c_str())) return false;
  // Counting has to wait for CreateDisplay, which reads m_Options from the settings, and fitting
  // needs the line count.
  CountLines();
  FitWindow();
  return true;
}

bool CAlphaWnd::Create(QWidget* owner, const char* section) { return Create(owner, m_IconId, section); }

bool CAlphaWnd::Create(QWidget* owner) { return Create(owner, m_IconId, nullptr); }

void CAlphaWnd::CountLines() {
  m_Lines = 0;
  m_CharsPerLine = 0;
  for (size_t i = 0; i < m_Groups.size(); ++i) {
    if (!Bit(m_Options, i)) continue;
    // A negative line count adds nothing, in step with Layout, whose loop then runs zero times.
    m_Lines += std::max(0, m_Groups[i].lines);
    m_CharsPerLine = std::max(m_CharsPerLine, m_Groups[i].charsPerLine);
  }
  if (GraphShown()) m_Lines += 5;
}

// The graph's bit moves with the number of groups: with three groups it is bit 3, value 8, and
// adding a fourth makes it bit 4.
bool CAlphaWnd::GraphShown() const { return m_pGraph && Bit(m_Options, m_Groups.size()); }

void CAlphaWnd::FitWindow() {
  // Without shown lines there is no row height to divide out, so the font and the window size stay
  // as they are.
  if (m_Lines < 1) return;
  const FrameMetrics& fm = GetFrameMetrics();
  const QSize client = ClientArea()->size();
  const QRect area = CellArea(client);
  // A cell area 204 high with a frame of 2 and 10 lines gives rows of 20 pixels. DrawArea repeats
  // this division at paint time, so the two must stay alike.
  const int cellH = (area.height() - 2 * fm.cyFrame) / m_Lines;
  const int cellW = m_CharsPerLine > 0 ? (area.width() - 2 * fm.cxFrame) / m_CharsPerLine : 0;
  FitFont(m_CellFont, m_FontHeight ? m_FontHeight : std::max(1, cellH), m_FontWidth ? m_FontWidth : cellW);
  m_TrackSize[2] = fm.cyCaption;
  ApplyTrackingSizes();
  int w = width(), h = height();
  // A window that already has a width keeps it; the text width is just the fallback for one that
  // has none.
  if (w <= 0) w = (m_CharsPerLine + 2) * QFontMetrics(m_CellFont).averageCharWidth() + 2 * fm.cyFrame;
  if (h < fm.cyCaption) h = fm.cyCaption;
  if (w != width() || h != height()) resize(w, h);
}

// Extends the base handler, which only repaints. The count comes first because fitting divides by
// it.
void CAlphaWnd::OnWindowOptions() {
  CountLines();
  FitWindow();
  raise();
  update();
}

void CAlphaWnd::FitFont(QFont& font, int h, int w) const {
  QFont fitted("Verdana");
  fitted.setWeight(QFont::Black);
  fitted.setStyleStrategy(QFont::PreferQuality);
  if (w == 0) {
    fitted.setPointSizeF(std::max(1, h) / 10.0);
  } else {
    fitted.setPixelSize(std::max(1, h));
    // The width is reached by stretching: a wanted width of 6 against a natural average of 12
    // gives 50 percent. The clamp holds the factor in the range setStretch accepts.
    const int average = QFontMetrics(fitted).averageCharWidth();
    if (average > 0) fitted.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * w / average)), 1, 4000));
  }
  if (fitted != font) font = fitted;
}

bool CAlphaWnd::ShowsTitleBar() const {
  // WS_CAPTION consists of two bits, so the whole mask is compared; a style with just one of them,
  // such as a plain border, still counts as having no caption.
  return (GetStyle() & WS_CAPTION) != WS_CAPTION && m_ShowTitle == 1 && !m_Section.empty();
}

QRect CAlphaWnd::CellArea(QSize size) const {
  QRect area(QPoint(0, 0), size);
  // setTop leaves the bottom edge in place, so a client 300 high with a caption of 20 keeps 280
  // for the cells.
  if (ShowsTitleBar()) area.setTop(GetFrameMetrics().cyCaption);
  return area;
}

// The returned places point into m_Groups. They hold until the groups, their rows or their cells
// are replaced or resized, so use them at once and do not store them.
std::vector<CAlphaWnd::CellPlace> CAlphaWnd::Layout(QSize size) {
  std::vector<CellPlace> places;
  if (m_Lines < 1) return places;
  const FrameMetrics& fm = GetFrameMetrics();
  const QRect area = CellArea(size);
  const int drawW = area.width() - 2 * fm.cxFrame, drawH = area.height() - 2 * fm.cyFrame;
  const int lineH = drawH / m_Lines;
  int r = 0;
  for (size_t g = 0; g < m_Groups.size(); ++g) {
    if (!Bit(m_Options, g)) continue;
    AlphaGroup& group = m_Groups[g];
    for (int line = 0; line < group.lines; ++line, ++r) {
      // A line the group declares but has no row for stays blank. The loop header still advances
      // r, so the groups below keep their position.
      if (static_cast<size_t>(line) >= group.rows.size()) continue;
      std::vector<AlphaCell>& cells = group.rows[static_cast<size_t>(line)].cells;
      const int n = static_cast<int>(cells.size());
      for (int j = 0; j < n; ++j) {
        // The cells of a row share its width evenly, whatever the other rows hold: three cells in
        // 100 pixels get 33 each and the last pixel stays empty.
        const QRect rect(area.left() + fm.cxFrame + j * (drawW / n), area.top() + fm.cyFrame + r * lineH, drawW / n,
                         lineH);
        places.push_back({&cells[static_cast<size_t>(j)], rect});
      }
    }
  }
  return places;
}

QRect CAlphaWnd::GraphRect(QSize size) {
  if (!GraphShown() || m_Lines < 1) return {};
  const FrameMetrics& fm = GetFrameMetrics();
  const QRect area = CellArea(size);
  const int drawW = area.width() - 2 * fm.cxFrame, drawH = area.height() - 2 * fm.cyFrame;
  const int lineH = drawH / m_Lines;
  // Relies on CountLines having added the five graph lines. With 12 lines in total the graph
  // starts at row 7 and ends with the grid.
  const int r = m_Lines - 5;
  return QRect(area.left() + fm.cxFrame, area.top() + fm.cyFrame + r * lineH, drawW, 5 * lineH);
}

// The button is twice as wide as high and centred vertically. A cell 28 high leaves an inner
// height of 24, giving a button 24 wide and 12 high that starts 6 above the centre.
QRect CAlphaWnd::ButtonRect(const AlphaCell& cell, const QRect& cellRect) {
  const QRect inner = cellRect.adjusted(2, 2, -2, -2);
  const int side = inner.height();
  const int centre = inner.top() + inner.height() / 2;
  return QRect(PlaceSquare(inner, side, cell.align), centre - side / 4, side, side / 4 * 2);
}

QImage CAlphaWnd::Render(QSize size) {
  // At least one pixel each way, because a painter cannot work on a null image.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  DrawArea(image);
  return image;
}

void CAlphaWnd::paintEvent(QPaintEvent* event) {
  UpdateCaption();
  setWindowTitle(Platform::Text::FromCp1252(m_Section));
  // The frame paints first so that the client image lands on top of it.
  CMyFrameWnd::paintEvent(event);
  const QRect client = ClientArea()->geometry();
  if (client.isEmpty()) return;
  const QImage image = Render(client.size());
  QPainter painter(this);
  painter.drawImage(client.topLeft(), image);
}

void CAlphaWnd::DrawArea(QImage& image) {
  const CPaletteSnapshot palette;
  QPainter painter(&image);
  painter.fillRect(image.rect(), Adjusted(BackgroundColour()));
  const QRect area = CellArea(image.size());

  if (ShowsTitleBar()) {
    const QRect bar(0, 0, image.width(), area.top());
    painter.fillRect(bar, AdjustedSystem(QPalette::Active, QPalette::Highlight));
    const int h = bar.height() - 4;
    const int w = bar.width() - 4;
    if (h > 0 && w > 0) {
      // Assumes at least four characters more than the name, and enough that no letter is wider
      // than high. A 300 by 20 space with the name "GPS" gives the larger of 7 and 15, so letters
      // are fitted 20 wide.
      const int chars = std::max(static_cast<int>(m_Section.size()) + 4, w / h);
      QFont font;
      FitFont(font, h, std::max(1, w / std::max(1, chars)));
      painter.setFont(font);
      painter.setPen(AdjustedSystem(QPalette::Active, QPalette::HighlightedText));
      painter.drawText(bar, Qt::AlignCenter, Platform::Text::FromCp1252(m_Section));
    }
    // A raised bump: light outside, dark inside the outer line.
    const QColor light = AdjustedSystem(QPalette::Active, QPalette::Light);
    const QColor dark = AdjustedSystem(QPalette::Active, QPalette::Dark);
    const QRect outer = bar.adjusted(0, 0, -1, -1), innerEdge = bar.adjusted(1, 1, -2, -2);
    for (const auto& [r, topLeft, bottomRight] : {std::tuple{outer, light, dark}, std::tuple{innerEdge, dark, light}}) {
      painter.setPen(topLeft);
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      painter.setPen(bottomRight);
      painter.drawLine(r.bottomLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomRight());
    }
  }
  if (m_Lines < 1) return;

  const FrameMetrics& fm = GetFrameMetrics();
  const int drawW = area.width() - 2 * fm.cxFrame, drawH = area.height() - 2 * fm.cyFrame;
  const int cellW = m_CharsPerLine > 0 ? drawW / m_CharsPerLine : 0;
  // Refitted on each paint because Render accepts any size, not just that of the window. A nonzero
  // m_FontHeight or m_FontWidth overrides the fit.
  FitFont(m_CellFont, m_FontHeight ? m_FontHeight : std::max(1, drawH / m_Lines), m_FontWidth ? m_FontWidth : cellW);
  painter.setFont(m_CellFont);
  for (const CellPlace& place : Layout(image.size())) DrawCell(painter, *place.cell, place.rect);

  if (GraphShown()) {
    // The window's m_GraphMin and m_GraphMax are the lasting range. They go to the graph before
    // AdjustRange, and a shifted range is stored back; otherwise the next paint would undo the
    // shift. A range set directly on the graph is overwritten here.
    if (m_pGraph->m_Min != m_GraphMin || m_pGraph->m_Max != m_GraphMax) {
      m_pGraph->m_Min = m_GraphMin;
      m_pGraph->m_Max = m_GraphMax;
    }
    if (m_pGraph->AdjustRange()) {
      m_GraphMin = m_pGraph->m_Min;
      m_GraphMax = m_pGraph->m_Max;
    }
    m_pGraph->Draw(painter, GraphRect(image.size()));
  }
}

void CAlphaWnd::DrawCell(QPainter& painter, const AlphaCell& cell, const QRect& rect) {
  const int code = cell.code;
  if (cell.IsSeparator()) {
    const int y = rect.top() + rect.height() / 2 - 1;
    painter.fillRect(QRect(rect.left(), y, rect.width(), 2), Adjusted(m_Colours[DC_SEPARATOR]));
    return;
  }
  if (cell.IsText()) {
    COLORREF colour = m_Colours[DC_DATA];
    // Both bits of a mask must be set: 0x100 alone gets the data colour. The title test comes
    // first, so a code of 0x119 is drawn as a title.
    if ((code & 0x101) == 0x101)
      colour = m_Colours[DC_TITLE];
    else if ((code & 0x18) == 0x18)
      colour = m_Colours[DC_TEXT];
    painter.setPen(Adjusted(colour));
    painter.drawText(rect, Horizontal(cell.align) | Qt::AlignTop | Qt::TextDontClip,
                     Platform::Text::FromCp1252(AlphaCellText(cell, m_Latitude)));
    return;
  }
  if (cell.IsLamp()) {
    const QRect inner = rect.adjusted(2, 2, -2, -2);
    const int side = inner.height();
    if (side <= 0) return;
    const QRect square(PlaceSquare(inner, side, cell.align), inner.top(), side, side);
    // Save and restore keep the lamp's antialiasing, pen and brush from leaking into the cells
    // drawn after it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Adjusted(m_Colours[DC_SEPARATOR]), 2));
    painter.setBrush(Adjusted(AlphaLampGreen(cell) ? Platform::Rgb(0, 255, 0) : Platform::Rgb(255, 0, 0)));
    painter.drawEllipse(square.adjusted(1, 1, -1, -1));
    painter.restore();
    return;
  }
  if (cell.IsButton()) {
    const QRect button = ButtonRect(cell, rect);
    if (button.height() <= 0) return;
    const bool pressed = cell.pressed == 1;
    painter.fillRect(button, pressed ? AdjustedSystem(QPalette::Active, QPalette::Light)
                                     : AdjustedSystem(QPalette::Active, QPalette::Button));
    painter.setPen(pressed ? Adjusted(Platform::Rgb(128, 128, 128))
                           : AdjustedSystem(QPalette::Active, QPalette::ButtonText));
    const std::string* text = std::get_if<std::string>(&cell.value);
    const std::string label = text ? *text : std::string();
    QFont font;
    // One character more than the label leaves a margin: five letters on a button 48 wide get 8
    // pixels each.
    FitFont(font, std::max(1, button.height() * 3 / 4), std::max(1, button.width() / (static_cast<int>(label.size()) + 1)));
    painter.setFont(font);
    painter.drawText(button, Qt::AlignCenter | Qt::TextDontClip, Platform::Text::FromCp1252(label));
    // Text cells draw with whatever font the painter holds, so the cell font must be put back.
    painter.setFont(m_CellFont);
  }
}

AlphaCell* CAlphaWnd::ButtonAt(QPoint point) {
  for (const CellPlace& place : Layout(ClientArea()->size()))
    if (place.cell->IsButton() && ButtonRect(*place.cell, place.rect).contains(point)) return place.cell;
  return nullptr;
}

void CAlphaWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Mouse positions are relative to the window while the layout is relative to the client area,
    // hence the subtraction.
    if (AlphaCell* button = ButtonAt(event->position().toPoint() - ClientArea()->pos())) {
      button->pressed = 1;
      update();
    }
  }
  CDisplayWnd::mousePressEvent(event);
}

void CAlphaWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    AlphaCell* button = ButtonAt(event->position().toPoint() - ClientArea()->pos());
    if (button) {
      button->pressed = 0;
      Platform::Messages::Post(m_pOwner.data(), UmAlphaButton(), 0, button->buttonId, this);
    }
    // A press that ends outside its button lets go of it too.
    for (const CellPlace& place : Layout(ClientArea()->size()))
      if (place.cell->IsButton()) place.cell->pressed = 0;
    update();
  }
  CDisplayWnd::mouseReleaseEvent(event);
}

// Setting the section here lets the Create form without a section read the settings of "GPS".
CAlphaGps::CAlphaGps() { m_Section = "GPS"; }
// Defined here, so that the window's virtual table is the library's own.
CAlphaGps::~CAlphaGps() = default;
