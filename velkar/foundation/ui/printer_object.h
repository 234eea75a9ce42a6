// The printer as the report code sees it: a current position, a scale
// (twips, pixels, ...), a font, a line width and the text, line, picture,
// new-page and end-of-document calls, over a print device of the platform.
// The document starts with the first thing that needs the page (drawing or
// measuring text), so the orientation can be chosen until then.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "platform/dc.h"
#include "platform/printer.h"

class QPainter;
class QFont;

namespace Printout {

class PrinterObject {
 public:
  // Scale modes, numbered as the forms runtime numbers them.
  enum ScaleModes : int {
    User = 0, Twips = 1, Points = 2, Pixels = 3, Characters = 4, Inches = 5, Millimeters = 6,
    Centimeters = 7
  };
  enum Orientations : int { Portrait = 1, Landscape = 2 };

  explicit PrinterObject(std::shared_ptr<Platform::PrintDevice> device = nullptr);
  ~PrinterObject();

  // The device printed on; a new device ends nothing of the old one's document.
  void SetDevice(std::shared_ptr<Platform::PrintDevice> device);
  Platform::PrintDevice* Device() const { return m_device.get(); }
  Platform::DeviceCaps Caps() const;
  bool InDoc() const { return m_device && m_device->InDoc(); }

  int ScaleMode() const { return m_scaleMode; }
  void SetScaleMode(int mode);
  // The printable area in the current scale.
  double ScaleWidth() const;
  double ScaleHeight() const;
  // The whole sheet in twips.
  double Width() const;
  double Height() const;

  double CurrentX = 0;
  double CurrentY = 0;

  const std::string& FontName() const { return m_fontName; }
  void SetFontName(const std::string& name) { m_fontName = name; }
  double FontSize() const { return m_fontSize; }
  void SetFontSize(double points) { m_fontSize = points; }
  bool FontBold() const { return m_fontBold; }
  void SetFontBold(bool bold) { m_fontBold = bold; }
  int DrawWidth() const { return m_drawWidth; }
  void SetDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }
  Platform::ColourRef ForeColor = 0;

  int Orientation() const { return m_orientation; }
  // Takes effect on the next document.
  void SetOrientation(int orientation);

  // The page being printed, from 1.
  int Page() const { return m_page; }

  // Text width and height in the current font and scale; a text of several
  // lines is as wide as its widest line and as high as all its lines.
  double TextWidth(const std::string& text);
  double TextHeight(const std::string& text);
  // Prints at the current position (top left of the text). With endLine the
  // position goes to the start of the next line, else it stays on the line
  // after the text.
  void Print(const std::string& text, bool endLine = true);
  // A line in the fore colour (or `colour`) and the draw width; the current
  // position moves to its end.
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, Platform::ColourRef colour);
  // A picture scaled into the box (current scale).
  void PaintPicture(const QImage& picture, double x, double y, double width, double height);
  // Limits drawing to a box in device pixels (left, top, right, bottom).
  void ClipDevice(int left, int top, int right, int bottom);

  void NewPage();
  // Ends the document; the page count starts again at 1. A device that
  // cannot finish the document raises error 482.
  void EndDoc();
  // Throws the document away.
  void KillDoc();

  // Scale conversions: a length in the current scale to device pixels and back.
  double ToPixelsX(double v) const;
  double ToPixelsY(double v) const;
  double FromPixelsX(double px) const;
  double FromPixelsY(double px) const;

 private:
  void EnsurePage();
  QPainter& Painter();
  QFont CurrentFont() const;
  double UnitsPerInch(bool vertical) const;

  std::shared_ptr<Platform::PrintDevice> m_device;
  mutable Platform::DeviceCaps m_caps;
  mutable bool m_capsKnown = false;
  int m_scaleMode = Twips;
  std::string m_fontName = "Arial";
  double m_fontSize = 10.0;
  bool m_fontBold = false;
  int m_drawWidth = 1;
  int m_orientation = Portrait;
  int m_page = 1;
  bool m_clipped = false;
  QRect m_clip;
};

// The printer the reports use. Its device is the program's printer unless a
// test or the caller set another.
PrinterObject& Printer();

}  // namespace Printout
