/*
 * Turns the report code's drawing calls into painter calls on a print device. Positions and
 * lengths arrive in the current scale and are converted to device pixels through UnitsPerInch;
 * measured sizes come back the same way. Drawing goes through Painter and measuring through
 * EnsurePage, and whichever comes first opens the document and its first page. After EndDoc or
 * KillDoc the next such call opens a new document.
 */
#include "velkar/foundation/ui/printer_object.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "platform/text.h"

namespace Printout {

namespace {

constexpr const char* kDocumentName = "Velkar";

[[noreturn]] void PrinterError() { Platform::Raise(482, "Printer error"); }

QColor Colour(Platform::ColourRef c) {
  return QColor(Platform::RedOf(c), Platform::GreenOf(c), Platform::BlueOf(c));
}

}  // namespace

PrinterObject::PrinterObject(std::shared_ptr<Platform::PrintDevice> device)
    : m_device(std::move(device)) {}

PrinterObject::~PrinterObject() {
  // An unfinished document is aborted rather than ended, since the device is shared and may
  // outlive this object.
  if (InDoc()) m_device->Abort();
}

void PrinterObject::SetDevice(std::shared_ptr<Platform::PrintDevice> device) {
  m_device = std::move(device);
  // The cached capabilities belong to the old device. Font, scale, colour and current position are
  // kept.
  m_capsKnown = false;
  m_page = 1;
  m_clipped = false;
}

Platform::DeviceCaps PrinterObject::Caps() const {
  if (!m_device) PrinterError();
  // The cache is used only while a document is open. Outside one the device is asked each time,
  // because its settings may still change.
  if (!m_capsKnown || !m_device->InDoc()) {
    m_caps = m_device->Caps();
    m_capsKnown = true;
  }
  return m_caps;
}

void PrinterObject::SetOrientation(int orientation) {
  if (orientation != Portrait && orientation != Landscape) Platform::Raise(380);
  m_orientation = orientation;
  if (!m_device || m_device->InDoc()) return;
  if (auto* printer = dynamic_cast<Platform::Printer*>(m_device.get())) {
    Platform::PrintSettings s = printer->Settings();
    s.orientation = orientation;
    printer->SetSettings(s);
  } else if (auto* fake = dynamic_cast<Platform::FakePrintDevice*>(m_device.get())) {
    Platform::DeviceCaps& c = fake->caps;
    const bool landscape = c.pageWidth > c.pageHeight;
    // Swaps only when the page does not already have the wanted shape, so asking twice for
    // landscape does not turn it back. A page of 2000 by 3000 becomes 3000 by 2000.
    if (landscape != (orientation == Landscape)) {
      std::swap(c.pageWidth, c.pageHeight);
      std::swap(c.paperWidth, c.paperHeight);
      std::swap(c.widthMm, c.heightMm);
      std::swap(c.offsetX, c.offsetY);
      std::swap(c.dpiX, c.dpiY);
    }
  }
  m_capsKnown = false;
}

// ---- scale ----

void PrinterObject::SetScaleMode(int mode) {
  // Changes only how later numbers are read: CurrentX and CurrentY are not converted, so set them
  // again after a change of scale.
  if (mode < User || mode > Centimeters) Platform::Raise(380);
  m_scaleMode = mode;
}

// Every conversion rests on this: pixels = value * dpi / units per inch. At 600 dpi, 720 twips
// give 720 * 600 / 1440 = 300 pixels. The two directions differ for pixels, where the dpi may
// differ, and for characters, which are 12 to the inch across and 6 down.
double PrinterObject::UnitsPerInch(bool vertical) const {
  switch (m_scaleMode) {
    case Points: return 72.0;
    case Pixels: return vertical ? Caps().dpiY : Caps().dpiX;
    case Characters: return vertical ? 1440.0 / 240.0 : 1440.0 / 120.0;
    case Inches: return 1.0;
    case Millimeters: return 25.4;
    case Centimeters: return 2.54;
    default: return 1440.0;  // twips, and a user scale that was never set
  }
}

double PrinterObject::ToPixelsX(double v) const { return v * Caps().dpiX / UnitsPerInch(false); }
double PrinterObject::ToPixelsY(double v) const { return v * Caps().dpiY / UnitsPerInch(true); }
double PrinterObject::FromPixelsX(double px) const { return px * UnitsPerInch(false) / Caps().dpiX; }
double PrinterObject::FromPixelsY(double px) const { return px * UnitsPerInch(true) / Caps().dpiY; }

double PrinterObject::ScaleWidth() const { return FromPixelsX(Caps().pageWidth); }
double PrinterObject::ScaleHeight() const { return FromPixelsY(Caps().pageHeight); }
// Independent of the scale mode: 5100 pixels at 600 dpi give 5100 * 1440 / 600 = 12240 twips.
double PrinterObject::Width() const { return Caps().paperWidth * 1440.0 / Caps().dpiX; }
double PrinterObject::Height() const { return Caps().paperHeight * 1440.0 / Caps().dpiY; }

// ---- document ----

void PrinterObject::EnsurePage() {
  if (!m_device) PrinterError();
  // A page is already open, so repeated calls cost nothing and keep the page count and clip.
  if (m_device->InDoc() && m_device->GetDc()) return;
  if (!m_device->InDoc()) {
    m_capsKnown = false;
    if (!m_device->StartDoc(kDocumentName)) PrinterError();
    m_page = 1;
    m_clipped = false;
  }
  if (!m_device->StartPage()) {
    // Aborted before the error is raised, so that a document without a page is not left open.
    m_device->Abort();
    PrinterError();
  }
  m_caps = m_device->Caps();
  m_capsKnown = true;
}

// Sets the clip again on each call, because it is kept in this object and not in the painter. A
// box given to ClipDevice before the page exists, or on an earlier page, therefore still holds. It
// is applied before the callers' save, so their restore does not undo it.
QPainter& PrinterObject::Painter() {
  EnsurePage();
  Platform::Dc* dc = m_device->GetDc();
  if (!dc || !dc->Painter()) PrinterError();
  QPainter& p = *dc->Painter();
  if (m_clipped)
    p.setClipRect(m_clip);
  else
    p.setClipping(false);
  return p;
}

void PrinterObject::NewPage() {
  // With no document open this starts one, so the call leaves page 1 blank and goes on to page 2.
  EnsurePage();
  if (!m_device->EndPage() || !m_device->StartPage()) {
    m_device->Abort();
    PrinterError();
  }
  ++m_page;
  CurrentX = 0;
  CurrentY = 0;
}

void PrinterObject::EndDoc() {
  // Reset before the device is touched, so the next document starts clean even when this one fails
  // to finish or none is open.
  m_page = 1;
  CurrentX = 0;
  CurrentY = 0;
  m_clipped = false;
  if (!m_device || !m_device->InDoc()) return;
  const bool pageEnded = m_device->EndPage();
  // Called even when EndPage failed, so the document is still ended; the error is raised only
  // afterwards.
  const bool docEnded = m_device->EndDoc();
  m_capsKnown = false;
  if (!pageEnded || !docEnded) PrinterError();
}

void PrinterObject::KillDoc() {
  // Unlike EndDoc this leaves CurrentX and CurrentY where they are.
  if (m_device && m_device->InDoc()) m_device->Abort();
  m_page = 1;
  m_capsKnown = false;
  m_clipped = false;
}

// ---- text and drawing ----

QFont PrinterObject::CurrentFont() const {
  QFont font(QString::fromStdString(m_fontName));
  // QFont does not accept a size of zero or less, so 10 points is used instead.
  font.setPointSizeF(m_fontSize > 0 ? m_fontSize : 10.0);
  font.setBold(m_fontBold);
  return font;
}

// The lines of a text as the runtime measures them: CR LF, CR or LF end a line.
static QStringList MeasuredLines(const std::string& text) {
  QString q = Platform::Text::FromCp1252(text);
  // The pair is replaced first, or CR LF would count as two line ends. An empty text still gives
  // one line, and so has the height of one.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  return q.split('\n');
}

double PrinterObject::TextWidth(const std::string& text) {
  // The page must exist first, because the metrics are taken from its device.
  EnsurePage();
  const QFontMetricsF metrics(CurrentFont(), m_device->GetDc()->Device());
  double widest = 0;
  for (const QString& line : MeasuredLines(text)) widest = std::max(widest, metrics.horizontalAdvance(line));
  return FromPixelsX(widest);
}

double PrinterObject::TextHeight(const std::string& text) {
  EnsurePage();
  const QFontMetricsF metrics(CurrentFont(), m_device->GetDc()->Device());
  return FromPixelsY(metrics.height() * MeasuredLines(text).size());
}

void PrinterObject::Print(const std::string& text, bool endLine) {
  QPainter& p = Painter();
  const QFont font(CurrentFont(), m_device->GetDc()->Device());
  const QFontMetricsF metrics(font, m_device->GetDc()->Device());
  const QString q = Platform::Text::FromCp1252(text);
  p.save();
  p.setFont(font);
  p.setPen(Colour(ForeColor));
  // drawText takes the baseline, so the ascent is added to make CurrentY the top of the text.
  p.drawText(QPointF(ToPixelsX(CurrentX), ToPixelsY(CurrentY) + metrics.ascent()), q);
  p.restore();
  if (endLine) {
    CurrentX = 0;
    // Moves down by one line height whatever the text holds, so longer texts are split into lines
    // before they come here.
    CurrentY += FromPixelsY(metrics.height());
  } else {
    CurrentX += FromPixelsX(metrics.horizontalAdvance(q));
  }
}

void PrinterObject::Line(double x1, double y1, double x2, double y2) {
  Line(x1, y1, x2, y2, ForeColor);
}

void PrinterObject::Line(double x1, double y1, double x2, double y2, Platform::ColourRef colour) {
  QPainter& p = Painter();
  p.save();
  QPen pen(Colour(colour));
  // The width is in device pixels and does not follow the scale mode.
  pen.setWidthF(m_drawWidth);
  // Flat ends stop exactly at the end points, so a thick rule does not stick out.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QPointF(ToPixelsX(x1), ToPixelsY(y1)), QPointF(ToPixelsX(x2), ToPixelsY(y2)));
  p.restore();
  CurrentX = x2;
  CurrentY = y2;
}

void PrinterObject::PaintPicture(const QImage& picture, double x, double y, double width,
                                 double height) {
  // Checked before Painter is called, so a null picture does not start a document.
  if (picture.isNull()) Platform::Raise(481);  // invalid picture
  QPainter& p = Painter();
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(QRectF(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height)), picture);
  p.restore();
}

void PrinterObject::ClipDevice(int left, int top, int right, int bottom) {
  // This QRect constructor includes both corners, while right and bottom are meant as exclusive.
  // The box 1, 1, 100, 50 covers columns 1 to 99 and rows 1 to 49.
  m_clip = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  m_clipped = true;
}

// ---- the program's printer ----

PrinterObject& Printer() {
  // Made on first use and shared by all callers, so font, scale and position carry over from one
  // report function to the next.
  static PrinterObject printer;
  return printer;
}

}  // namespace Printout
