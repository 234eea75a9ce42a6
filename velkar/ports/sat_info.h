// The satellite status window: a sky diagram of the satellites in view placed
// by elevation and azimuth, a bar chart of their signal-to-noise ratios and
// the HDOP of the last GGA fix. Every constellation the receiver reports
// (one GSV table per talker) is drawn, each in a colour of its own, from the
// entries its sentences actually wrote.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <string>
#include <vector>

#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/ports/satellites.h"

class QImage;
class QLineEdit;

namespace Common {
class PictureBox;
}

namespace SatInfo {

// One satellite as drawn.
struct SatMark {
  std::string talker;  // "GP", "GL", ...
  Satellites::SatInfoRecord sat;
  QPointF label;  // top left corner of its number in the sky diagram, in pixels
  QRectF bar;     // its bar in the signal picture, in pixels
  QRectF barLabel;  // where its number is written on the bar
  QColor colour;    // of its constellation
  QColor labelColour;  // red when not tracked (SNR 0)
};

struct SatPlot {
  std::vector<SatMark> marks;
  int horizonRadius = 0;  // pixels
  double barWidth = 0;    // pixels
};

// The colour a constellation is drawn in (GPS black).
QColor TalkerColour(const std::string& talker);
// Where every satellite goes in a sky picture of w x h pixels and a signal
// picture of w2 x h2 pixels: the constellations in a fixed order (GPS,
// GLONASS, Galileo, BeiDou, QZSS, NavIC, then the others as they came), each
// with the satellites its GSV sentences wrote within its count in view.
SatPlot LayoutSatInfo(int w, int h, int w2, int h2);
// Draws the sky diagram and the signal bars into the two pictures.
SatPlot DrawSatPictures(QImage& sky, QImage& bars);
// The HDOP of the last GGA fix as the window shows it.
// Blank while it is not known.
std::string HdopText();

class FrmSatInfo : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmSatInfo(QWidget* parent = nullptr);
  Common::PictureBox* Picture1() const { return m_sky; }
  Common::PictureBox* Picture2() const { return m_bars; }
  QLineEdit* TxtHDOP() const { return m_hdop; }

 private:
  Common::PictureBox* m_sky;
  Common::PictureBox* m_bars;
  QLineEdit* m_hdop;
};

// The window while it is loaded, else nullptr.
FrmSatInfo* LoadedForm();
// True while the window is on screen.
bool SatInfoShown();
// Draws the satellites into the loaded window (nothing without one).
void DrawSatInfo();
// Loads the window, draws it, shows it modally and unloads it when closed.
void ShowSatInfo();
// Redraws the window while it is shown; called by the vessel update.
void RefreshSatInfo();

}  // namespace SatInfo
