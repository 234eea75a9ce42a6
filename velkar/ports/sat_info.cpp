/*
 * Shows the satellites in view as numbers on a sky diagram and as signal bars. LayoutSatInfo works
 * out positions and colours from the satellite tables without painting, DrawSatPictures paints
 * that plan into two images, and DrawSatInfo does so for the loaded window and adds the HDOP.
 * ShowSatInfo owns the window for as long as it is open, while a shared record lets the refresh
 * from the vessel update find it.
 */
#include "velkar/ports/sat_info.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/ports/gps_fix.h"

namespace SatInfo {

namespace {

// Degrees to radians.
constexpr double kRad = 0.017453292519944444;

// The constellations in the order they are drawn; others follow as they came.
constexpr const char* kTalkerOrder[] = {"GP", "GL", "GA", "GB", "BD", "GQ", "GI"};

// Unlisted talkers all get rank 7, one past the list, so they sort behind the others and tie among
// themselves.
int TalkerRank(const std::string& talker) {
  for (size_t i = 0; i < std::size(kTalkerOrder); ++i) {
    if (talker == kTalkerOrder[i]) return static_cast<int>(i);
  }
  return static_cast<int>(std::size(kTalkerOrder));
}

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string TwoDigits(int16_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// `form` does not own the window; ShowSatInfo does, and it clears this record before the window is
// destroyed.
struct Window {
  FrmSatInfo* form = nullptr;
  bool shown = false;
};
Window& W() {
  static Window w;
  return w;
}

}  // namespace

QColor TalkerColour(const std::string& talker) {
  if (talker == "GP") return Qt::black;
  if (talker == "GL") return QColor(0, 0, 192);
  if (talker == "GA") return QColor(0, 120, 0);
  if (talker == "GB" || talker == "BD") return QColor(128, 0, 128);
  if (talker == "GQ") return QColor(150, 90, 0);
  return QColor(80, 80, 80);
}

SatPlot LayoutSatInfo(int w, int h, int w2, int h2) {
  SatPlot plot;
  std::vector<const Satellites::TalkerTable*> tables;
  for (const auto& t : Satellites::S().tables) tables.push_back(&t);
  // The sort must be stable: talkers of equal rank then keep the order of the tables.
  std::stable_sort(tables.begin(), tables.end(), [](const auto* a, const auto* b) {
    return TalkerRank(a->talker) < TalkerRank(b->talker);
  });
  for (const auto* t : tables) {
    for (const auto& sat : Satellites::InView(*t)) {
      SatMark m;
      m.talker = t->talker;
      m.sat = sat;
      plot.marks.push_back(m);
    }
  }

  // Sky diagram: origin at the centre, y upward; the horizon circle of radius R.
  const double halfW = w / 2.0;
  const double halfH = h / 2.0;
  // Four pixels stay free above and below the circle: a picture 268 high gives a radius of 130.
  plot.horizonRadius = static_cast<int>(Vb::RoundEven(halfH - 4));
  // Signal bars: twelve fill the width, a gap of half a bar before each;
  // more satellites make the bars narrower so that every one of them shows.
  const size_t barSlots = std::max<size_t>(12, plot.marks.size());
  // n bars and n + 1 half-bar gaps make 1.5n + 0.5 bar widths. A picture 287 wide gives 15.5
  // pixels for up to twelve satellites and 9.4 for twenty.
  plot.barWidth = w2 / (1.5 * static_cast<double>(barSlots) + 0.5);
  const double bw = plot.barWidth;
  for (size_t i = 0; i < plot.marks.size(); ++i) {
    SatMark& m = plot.marks[i];
    const double b = GenFuncs::BearingToAngle(m.sat.Azimuth) * kRad;
    // Elevation 0 lies on the horizon circle, 60 at half the radius and 90 at the centre.
    const float r = static_cast<float>(plot.horizonRadius * std::cos(m.sat.Elevation * kRad));
    // Pixel rows grow downward, hence the minus on the sine.
    m.label = QPointF(halfW + r * std::cos(b), halfH - r * std::sin(b));
    m.colour = TalkerColour(m.talker);
    m.labelColour = m.sat.SNR == 0 ? QColor(Qt::red) : m.colour;
    const double s = 1.5 * static_cast<double>(i);
    const double snr = std::clamp<double>(m.sat.SNR, 0, 99);
    // The clamp keeps the bar inside the picture. In a picture 73 high, an SNR of 33 fills a
    // third, so the top lies at about 48.7.
    const double top = h2 - snr / 99.0 * h2;
    // Bar 0 runs from 0.5 to 1.5 bar widths, bar 1 from 2 to 3.
    m.bar = QRectF(QPointF(bw * (s + 0.5), top), QPointF(bw * (s + 1.5), h2));
    // The number gets the lowest fifth of the picture and 20 pixels more than the bar's width, so
    // a narrow bar does not cut it off.
    m.barLabel = QRectF(bw * (s + 0.5), h2 - 0.2 * h2, bw + 20, h2);
  }
  return plot;
}

SatPlot DrawSatPictures(QImage& sky, QImage& bars) {
  const int w = sky.width();
  const int h = sky.height();
  const int w2 = bars.width();
  const int h2 = bars.height();
  SatPlot plot = LayoutSatInfo(w, h, w2, h2);
  sky.fill(Qt::white);
  bars.fill(Qt::white);

  QPainter dc(&sky);
  dc.setRenderHint(QPainter::Antialiasing);
  QFont bold(QStringLiteral("Arial"), 8);
  bold.setBold(true);
  dc.setFont(bold);
  dc.setPen(Qt::black);
  const QPointF centre(w / 2.0, h / 2.0);
  const double r = plot.horizonRadius;
  dc.drawEllipse(centre, r, r);
  const double r45 = h / 2.0 * 0.7071 - 4;
  dc.drawEllipse(centre, r45, r45);
  for (int a = 0; a <= 360; a += 30) {
    // Spokes follow compass bearings: sine for x and minus cosine for y put 0 at the top and 90 at
    // the right.
    dc.drawLine(centre, centre + QPointF(r * std::sin(a * kRad), -r * std::cos(a * kRad)));
  }
  const QRectF anywhere(0, 0, w, h);
  auto text = [&dc, &anywhere](QPointF topLeft, const std::string& s) {
    // The whole picture's rectangle is moved so that its corner lies on the given point; the text
    // starts there and is not centred on it.
    dc.drawText(anywhere.translated(topLeft), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(s));
  };
  text(QPointF(w / 2.0, 5), "000 T");
  text(QPointF(w / 2.0, h - 20.0), "180 T");
  for (const SatMark& m : plot.marks) {
    dc.setPen(m.labelColour);
    text(m.label, TwoDigits(m.sat.PRN));
  }
  dc.end();

  QPainter bc(&bars);
  QFont barFont(QStringLiteral("Arial"), 8);
  bc.setFont(barFont);
  // Bars too narrow for their numbers (more than twelve satellites) carry
  // them upright, in a font no higher than the bar is wide.
  const bool upright = bc.fontMetrics().horizontalAdvance(QStringLiteral("00")) > plot.barWidth;
  if (upright) {
    barFont.setPixelSize(std::max(6, static_cast<int>(plot.barWidth) + 1));
    bc.setFont(barFont);
  }
  for (const SatMark& m : plot.marks) {
    bc.fillRect(m.bar, m.colour);
    bc.setPen(Qt::white);
    const QString number = QString::fromStdString(TwoDigits(m.sat.PRN));
    if (!upright) {
      bc.drawText(m.barLabel, Qt::AlignLeft | Qt::AlignTop, number);
      continue;
    }
    bc.save();
    // Moves the origin to the foot of the bar. After the turn by -90 degrees x runs up the bar and
    // y across it, so the rectangle's width is the picture height and its height the bar width.
    // save and restore keep the turn from reaching the next bar.
    bc.translate(m.bar.left(), h2 - 1);
    bc.rotate(-90);
    bc.drawText(QRectF(0, 0, h2, plot.barWidth + 2), Qt::AlignLeft | Qt::AlignVCenter, number);
    bc.restore();
  }
  bc.end();
  return plot;
}

std::string HdopText() {
  const double hdop = GpsFix::S().HDOP;
  return std::isnan(hdop) ? std::string() : Vb::CStr(hdop);  // blank: not known
}

FrmSatInfo::FrmSatInfo(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmSatInfo"));
  setWindowTitle(QStringLiteral("Satellite Status"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The widgets below sit at fixed pixel positions, so the window cannot be resized. They are
  // children of the form, which deletes them.
  setFixedSize(300, 433);
  m_bars = new Common::PictureBox(this);
  m_bars->setObjectName(QStringLiteral("Picture2"));
  m_bars->setGeometry(6, 8, 287, 73);
  auto* label = new QLabel(QStringLiteral("Signal to Noise Ratio"), this);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(6, 84, 287, 16);
  m_sky = new Common::PictureBox(this);
  m_sky->setObjectName(QStringLiteral("Picture1"));
  m_sky->setGeometry(6, 103, 287, 267);
  auto* hdopLabel = new QLabel(QStringLiteral("HDOP"), this);
  hdopLabel->setGeometry(10, 389, 40, 20);
  m_hdop = new QLineEdit(this);
  m_hdop->setObjectName(QStringLiteral("TxtHDOP"));
  m_hdop->setGeometry(52, 386, 70, 24);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ComOK"));
  ok->setDefault(true);
  ok->setGeometry(200, 384, 90, 28);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  StandardLoad();
}

FrmSatInfo* LoadedForm() { return W().form; }
bool SatInfoShown() { return W().shown; }

void DrawSatInfo() {
  FrmSatInfo* form = W().form;
  // The vessel data may be drawn without a window; then nothing happens.
  if (!form) return;
  Platform::ErrorTail("Draw Sat Info", [form] {
    DrawSatPictures(form->Picture1()->Image(), form->Picture2()->Image());
    form->Picture1()->Refresh();
    form->Picture2()->Refresh();
    form->TxtHDOP()->setText(QString::fromStdString(HdopText()));
  });
}

void ShowSatInfo() {
  auto form = std::make_unique<FrmSatInfo>();
  // Registered before the first drawing, because DrawSatInfo finds the form through W().
  W().form = form.get();
  // Declared after `form`, so it runs first on every way out and the shared pointer is gone before
  // the window is.
  Platform::ScopeGuard unload([] { W() = Window{}; });
  DrawSatInfo();
  // Set after the first drawing, so RefreshSatInfo stays idle until then.
  W().shown = true;
  Platform::GetPrompter().ShowModal(form.get(), "FrmSatInfo");
}

void RefreshSatInfo() {
  if (W().shown) DrawSatInfo();
}

}  // namespace SatInfo
