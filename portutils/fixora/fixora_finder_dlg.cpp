/*
 * Shows a FixoraSearch and drives it from a 500 ms timer. The constructor builds the controls,
 * starts the search and fills the port list once; after that OnTimer and OnReset advance or
 * restart the search, and ShowState brings the widgets into line with its state. The trial and
 * result statics hold no text of their own: their draw functions read m_search at each paint, so
 * ShowState only has to ask for a repaint. The heard list is a copy, extended by SyncHeard and
 * cleared when a new trial begins.
 */
#include "portutils/fixora/fixora_finder_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "platform/dc.h"
#include "platform/text.h"
#include "portutils/fixora/fixora_art.h"

namespace {

// Dialog units of the dialog's 8-point font to pixels.
QRect Dlu(int x, int y, int w, int h) {
  // The factors stand for a font 6 pixels wide and 13 high: a unit is a quarter of the width and
  // an eighth of the height. Division drops the fraction, so 307 by 190 units give 460 by 308
  // pixels.
  return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

const Platform::FontChoice& FinderFont() {
  static const Platform::FontChoice font = [] {
    Platform::FontChoice verdana;
    verdana.face = "Verdana";
    verdana.height = 40;  // cell height in pixels
    verdana.weight = 400;
    return verdana;
  }();
  return font;
}

}  // namespace

// A static drawn by the dialog into a back buffer; paintEvent only copies it.
class CFixoraFinderDlg::PaintedStatic : public QWidget {
 public:
  PaintedStatic(QWidget* parent, std::function<void(Platform::Dc&, const QSize&)> draw)
      : QWidget(parent), m_draw(std::move(draw)) {}
  QImage Render() const {
    // At least one pixel each way, because a QImage of zero size is null and can't be painted on.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    Platform::Dc dc(&image);
    if (dc.IsValid()) m_draw(dc, image.size());
    return image;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
  }

 private:
  std::function<void(Platform::Dc&, const QSize&)> m_draw;
};

CFixoraFinderDlg::CFixoraFinderDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Fixora"));
  setWindowIcon(FixoraArt::ProgramIcon());
  setFixedSize(Dlu(0, 0, 307, 190).size());

  const QRect pictureBox = Dlu(0, 0, 307, 36);
  m_picture = new QLabel(this);
  m_picture->setGeometry(pictureBox);
  m_picture->setPixmap(QPixmap::fromImage(FixoraArt::Banner(pictureBox.width(), pictureBox.height())));

  auto* group = new QGroupBox(QStringLiteral("Available Com Ports"), this);
  group->setGeometry(Dlu(6, 40, 82, 143));
  m_ports = new QListWidget(this);
  // Object names are the control ids as text, the same numbers Control() takes.
  m_ports->setObjectName(QStringLiteral("1000"));
  m_ports->setGeometry(Dlu(12, 54, 70, 122));

  m_heard = new QListWidget(this);
  m_heard->setObjectName(QStringLiteral("1003"));
  m_heard->setGeometry(Dlu(94, 42, 206, 64));

  m_trial = new PaintedStatic(this, [this](Platform::Dc& dc, const QSize& size) {
    if (m_search.GetState() != FixoraSearch::Searching) return;
    dc.SetFont(FinderFont());
    dc.SetTextColour(Platform::Rgb(255, 0, 255));
    dc.SetBackMode(Platform::BackMode::Transparent);
    Platform::Rect top{0, 0, size.width(), size.height()};
    dc.DrawText(Platform::Text::Utf8ToCp1252(m_search.CheckingText()), top,
                Platform::Dt::Center | Platform::Dt::Top | Platform::Dt::SingleLine);
    // The static is 84 pixels high, so the setting starts at 42, just below the 40-pixel line that
    // names the port.
    Platform::Rect middle{0, size.height() / 2, size.width(), size.height()};
    dc.DrawText(m_search.SettingText(), middle, Platform::Dt::Center | Platform::Dt::Top | Platform::Dt::SingleLine);
  });
  m_trial->setObjectName(QStringLiteral("1008"));
  m_trial->setGeometry(Dlu(94, 110, 206, 52));

  m_result = new PaintedStatic(this, [this](Platform::Dc& dc, const QSize& size) {
    const auto lines = m_search.ResultLines();
    // While searching there are no lines, and the division below must not meet a zero. The 195
    // pixels of height give bands of 97, 65 or 48 for two, three or four lines.
    if (lines.empty()) return;
    Platform::ColourRef colour = Platform::Rgb(255, 0, 0);
    if (m_search.GetState() == FixoraSearch::DataNoNmea) colour = Platform::Rgb(0, 0, 255);
    if (m_search.GetState() == FixoraSearch::NmeaFound) colour = Platform::Rgb(0, 128, 0);
    dc.SetFont(FinderFont());
    dc.SetTextColour(colour);
    dc.SetBackMode(Platform::BackMode::Transparent);
    const int band = size.height() / static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      Platform::Rect rect{0, static_cast<int>(i) * band, size.width(), static_cast<int>(i + 1) * band};
      dc.DrawText(lines[i], rect, Platform::Dt::Center | Platform::Dt::VCenter | Platform::Dt::SingleLine);
    }
  });
  m_result->setObjectName(QStringLiteral("1007"));
  // Covers the area of the heard list and the trial static together, so ShowState shows either
  // those two or the result.
  m_result->setGeometry(Dlu(94, 42, 206, 120));

  m_reset = new QPushButton(QStringLiteral("Reset"), this);
  m_reset->setObjectName(QStringLiteral("1004"));
  m_reset->setGeometry(Dlu(170, 168, 60, 15));
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("1"));
  m_ok->setGeometry(Dlu(240, 168, 60, 15));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });

  m_timer.setInterval(500);
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });

  // Initialisation: the ports, then the first trial, or "NO Com Ports !".
  const bool run = m_search.Start();
  for (const std::string& line : m_search.PortListLines()) m_ports->addItem(QString::fromStdString(line));
  // Without a port the timer is left stopped, and ShowState hides Reset for that state.
  if (run) m_timer.start();
  ShowState();
}

QWidget* CFixoraFinderDlg::Control(int id) const {
  switch (id) {
    case PortList: return m_ports;
    case HeardList: return m_heard;
    case ResetButton: return m_reset;
    case ResultStatic: return m_result;
    case TrialStatic: return m_trial;
    case 1: return m_ok;
    default: return nullptr;
  }
}

QImage CFixoraFinderDlg::RenderTrial() const { return m_trial->Render(); }
QImage CFixoraFinderDlg::RenderResult() const { return m_result->Render(); }

void CFixoraFinderDlg::SyncHeard() {
  const auto& heard = m_search.Heard();
  // Adds just the lines past those already listed, which is right only while the list is a leading
  // part of Heard(); a new trial must therefore clear it first.
  for (size_t i = static_cast<size_t>(m_heard->count()); i < heard.size(); ++i)
    m_heard->addItem(QString::fromStdString(heard[i]));
}

void CFixoraFinderDlg::ShowState() {
  const FixoraSearch::State state = m_search.GetState();
  const bool searching = state == FixoraSearch::Searching;
  m_trial->setVisible(searching);
  m_heard->setVisible(searching);
  m_result->setVisible(!searching);
  m_reset->setVisible(state != FixoraSearch::NoComPorts && state != FixoraSearch::NmeaFound);
  SyncHeard();
  m_trial->update();
  m_result->update();
}

void CFixoraFinderDlg::OnTimer() {
  // Tick may start a new trial and read its first bytes in one call, so the count of trials, not
  // the length of Heard(), shows that the old lines must go.
  const int trial = m_search.TrialsStarted();
  if (!m_search.Tick()) m_timer.stop();
  if (trial != m_search.TrialsStarted()) m_heard->clear();  // a new trial starts with an empty list
  ShowState();
  if (onChanged) onChanged();
}

void CFixoraFinderDlg::OnReset() {
  m_timer.stop();
  m_search.Reset();
  m_heard->clear();
  // FixoraSearch::Reset always returns true, so the timer starts unchecked, a full 500 ms before
  // the first tick.
  m_timer.start();
  ShowState();
  if (onChanged) onChanged();
}
