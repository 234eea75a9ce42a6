/*
 * Asks which overlays and label mode a chart printout gets, and keeps the answer as one integer of
 * bits in the settings. ShowChartPrintOptions reads the stored word, sets the form's controls from
 * it and runs the form modally; after Accept it rebuilds the word from the controls and stores it.
 * The form does not touch the setting itself: it hides and leaves "OK" or an empty tag for the
 * caller to read. One table gives each check box its name, caption and bit, and layout, loading
 * and storing all follow its list.
 */
#include "velkar/chartdisplay/chart_print_option.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"

namespace ChartPrintOptions {

namespace {

// The name becomes the box's object name and is the key Box() searches by. Renaming an entry needs
// the same change in the literals used by the constructor and ShowChartPrintOptions.
struct BoxSpec {
  const char* name;
  const char* caption;
  int32_t bit;
};

// In the dialog's order; the two target boxes share a place and bit 18.
const BoxSpec kBoxes[] = {
    {"Waypoints", "Waypoints", Waypoints},
    {"Routes", "Routes", Routes},
    {"RouteIcons", "Route Icons", RouteIcons},
    {"Boundaries", "Boundaries", Boundaries},
    {"VesselTrack", "Vessel Track", VesselTrack},
    {"Dividers", "Dividers", Dividers},
    {"AnchorAlarms", "Anchor Alarms", AnchorAlarms},
    {"Vessel", "Vessel", Vessel},
    {"ManOverboard", "Man Overboard", ManOverboard},
    {"CoastData", "Coast Data", CoastData},
    {"SeafishData", "Seafish Data", SeafishData},
    {"VarnholtData", "Varnholt Data", VarnholtData},
    {"TervikData", "Tervik Data", TervikData},
    {"DDEObjects", "DDE Objects", DDEObjects},
    {"ARPATargets", "ARPA Targets", Targets},
    {"VesselTargets", "Vessel Tracking", Targets},
};

}  // namespace

int32_t GetChartPrintOptions() {
  const double v = Vb::Val(Registry::ReadSetting(Registry::Setting::ChartPrintOptions));
  // The range is tested before the cast because converting a double that does not fit an int32_t
  // is undefined.
  if (!std::isfinite(v) || v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<int32_t>(std::nearbyint(v));
}

FrmChartPrintOption::FrmChartPrintOption(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmChartPrintOption"));
  setWindowTitle(QStringLiteral("Chart Printing Options"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(7440, 6600);

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  frame1->setGeometry(Twips(120, 60, 7200, 600));
  auto* labels = new QLabel(QStringLiteral("Labels"), frame1);
  labels->setGeometry(Twips(120, 180, 1200, 300));
  m_labelMode = new QComboBox(frame1);
  m_labelMode->setObjectName(QStringLiteral("LabelMode"));
  m_labelMode->setGeometry(Twips(1380, 150, 2400, 330));
  m_labelMode->addItems({QStringLiteral("Defaults"), QStringLiteral("All Labels"), QStringLiteral("No Labels")});

  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  frame2->setGeometry(Twips(120, 720, 7200, 2760));
  int slot = 0;
  for (const BoxSpec& b : kBoxes) {
    auto* box = new QCheckBox(QString::fromLatin1(b.caption), frame2);
    box->setObjectName(QString::fromLatin1(b.name));
    const bool second = std::string(b.name) == "VesselTargets";
    // VesselTargets must directly follow ARPATargets in the table: ARPATargets takes place 14 and
    // moves slot to 15, then VesselTargets goes back to 15 - 1 = 14.
    const int place = second ? slot - 1 : slot++;
    // Three columns, filled row by row: place 14 is column 2, row 4, so left is 120 + 2 * 2360 =
    // 4840 and top is 180 + 4 * 420 = 1860.
    box->setGeometry(Twips(120 + (place % 3) * 2360, 180 + (place / 3) * 420, 2280, 330));
    // The list only points to the boxes; frame2 owns them as their parent, so the pointers last as
    // long as the form.
    m_boxes.push_back({box, b.bit});
  }

  auto* frame3 = new QGroupBox(this);
  frame3->setObjectName(QStringLiteral("Frame3"));
  frame3->setGeometry(Twips(120, 3540, 7200, 2340));
  auto* heading = new QLabel(QStringLiteral("Licence Acceptance for Printing"), frame3);
  QFont headingFont(QStringLiteral("Arial"));
  headingFont.setPointSizeF(14.25);
  headingFont.setBold(true);
  headingFont.setUnderline(true);
  heading->setFont(headingFont);
  heading->setAlignment(Qt::AlignCenter);
  heading->setGeometry(Twips(120, 180, 6960, 450));
  auto* notice = new QLabel(
      QStringLiteral("The image you are about to print is only for personal use and is not to be used for navigation."),
      frame3);
  QFont noticeFont(QStringLiteral("Arial"));
  noticeFont.setPointSizeF(14.25);
  notice->setFont(noticeFont);
  notice->setWordWrap(true);
  notice->setAlignment(Qt::AlignCenter);
  notice->setGeometry(Twips(120, 720, 6960, 1500));

  m_accept = new QPushButton(QStringLiteral("Accept"), this);
  m_accept->setObjectName(QStringLiteral("Accept"));
  m_accept->setGeometry(Twips(4800, 6000, 1200, 375));
  m_accept->setDefault(true);
  m_decline = new QPushButton(QStringLiteral("Decline"), this);
  m_decline->setObjectName(QStringLiteral("Decline"));
  m_decline->setGeometry(Twips(6120, 6000, 1200, 375));
  m_decline->setAutoDefault(false);
  // Hides rather than closes: a close would run closeEvent, which declines and clears the tag.
  connect(m_accept, &QPushButton::clicked, this, [this] {
    SetTag("OK");
    hide();
  });
  connect(m_decline, &QPushButton::clicked, this, [this] { DoDecline(); });

  // Centred across the screen, a quarter of its height left free above.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->availableGeometry();
    // The offsets are added because the available area need not start at 0, for example with a
    // taskbar at the left or top.
    move(s.left() + (s.width() - width()) / 2, s.top() + s.height() / 4);
  }
  setWindowIcon(Common::ProgramIcon());
}

QCheckBox* FrmChartPrintOption::Box(const std::string& name) const {
  for (const BoxBit& b : m_boxes)
    if (b.box->objectName().toStdString() == name) return b.box;
  return nullptr;
}

void FrmChartPrintOption::DoDecline() {
  // Takes off one override cursor, if one is set, before the form disappears.
  if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  SetTag("");
  hide();
}

// Escape in a Qt dialog arrives here, so it counts as Decline.
void FrmChartPrintOption::reject() { DoDecline(); }

void FrmChartPrintOption::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window itself; DoDecline hides it, and the caller
  // can still read the tag.
  event->ignore();
  DoDecline();
}

bool ShowChartPrintOptions() {
  const int32_t options = GetChartPrintOptions();
  bool arpa = false, ais = false, tracking = false, dde = false;
  MainWindowServices::FeatureSwitches(arpa, ais, tracking, dde);

  FrmChartPrintOption form;
  const int mode = options & LabelModeMask;
  // The mask also lets 3 through, which is no mode; it shows as an empty selection and is stored
  // as 0 on Accept.
  form.LabelMode()->setCurrentIndex(mode <= 2 ? mode : -1);
  for (const auto& b : form.Boxes()) b.box->setChecked(false);
  for (const auto& b : form.Boxes()) {
    // Two boxes carry this bit, so setting them from it would check both; the active source
    // decides below.
    if (b.bit == Targets) continue;
    b.box->setChecked((options & b.bit) != 0);
  }
  // ARPA goes before tracking. With neither on, no box is checked and Accept stores the word
  // without this bit.
  if (options & Targets) {
    if (arpa)
      form.Box("ARPATargets")->setChecked(true);
    else if (tracking)
      form.Box("VesselTargets")->setChecked(true);
  }
  // Hiding does not uncheck a box, so a stored DDE bit survives Accept even while its box is
  // hidden.
  form.Box("DDEObjects")->setHidden(!dde);
  form.Box("ARPATargets")->setHidden(!arpa);
  // The two boxes share one place: with both sources on, ARPA's alone shows.
  form.Box("VesselTargets")->setHidden(!tracking || arpa);

  Platform::GetPrompter().ShowModal(&form, "FrmChartPrintOption");
  if (form.Tag() != "OK") return false;

  // The word is built anew, so a stored bit that has no box is dropped. Mode 1 with Waypoints and
  // Routes gives 1 + 32 + 64 = 97.
  int32_t chosen = std::max(0, form.LabelMode()->currentIndex());
  for (const auto& b : form.Boxes())
    if (b.box->isChecked()) chosen |= b.bit;
  Registry::WriteSetting(Registry::Setting::ChartPrintOptions, Vb::Str(chosen));
  return true;
}

}  // namespace ChartPrintOptions
