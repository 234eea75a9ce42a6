/*
 * Builds the four port settings dialogs and the autopilot sentence dialog, and carries values
 * between their controls, the settings in memory and the registry. A port dialog is driven by its
 * list of bindings, made once in Build: Fill, CheckNumbers, CopyBack and WriteSettings walk that
 * list, so a new setting mostly needs a new binding. The dialogs answer through their tag: "OK"
 * lets the show function copy and store, and an empty tag drops the input. Port dialogs are kept
 * between showings, while the autopilot dialog is built anew and packs its choices into one number
 * of bits.
 */
#include "velkar/ports/frm_port_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <memory>

#include "outside/communications/binding/communications_binding.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/ports/frm_comm_test.h"
#include "velkar/ports/ports_hooks.h"

namespace Comm {

namespace Set = Registry::Setting;

// The hooks start out empty, so code that uses one tests first whether it is set.
DialogHooks& DH() {
  static DialogHooks hooks;
  return hooks;
}

void ResetDialogHooks() { DH() = DialogHooks{}; }

namespace {

// The kind decides how a control is read, checked, filled and copied. A new kind needs its own
// case in Number, Fill and CopyBack; in Number the default case would leave it as "does not fit".
enum class BindKind {
  Port,        // 16-bit port number, 0 to 32767
  Baud,        // 32-bit baud rate the serial layer can set
  Whole32,     // 32-bit whole number of seconds
  Seconds,     // seconds with a fraction
  FlagMinus1,  // 16-bit, -1 ticked, 0 not
  Flag1,       // 16-bit, 1 ticked, 0 not
  Bool,        // ticked box or selected option
  ListIndex,   // position in a fixed list, -1 for none
};

// These are suggestions: the box is editable, and Number accepts any rate within the limits, such
// as 300.
const QStringList& BaudList() {
  static const QStringList list{"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
  return list;
}

// Where a dialog stands: centred across the screen, its top at a quarter of
// the free height.
void PlaceDialog(QWidget* form) {
  // The size must be settled first, because the position below is worked out from the width and
  // height.
  form->adjustSize();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  form->move(area.left() + (area.width() - form->width()) / 2,
             area.top() + (area.height() - form->height()) / 4);
}

void Warn(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
}

// A number typed into a box: whether it is one, and whether the field can hold it.
struct BoxNumber {
  // Text that is no number leaves both flags false. Callers tell the cases apart: not numeric may
  // be let through, but numeric without fitting brings the range message.
  bool numeric = false;
  bool fits = false;
  double value = 0;  // absolute, rounded where the field is whole
};

}  // namespace

// Ties one control to one CommSettings field and one registry setting. Exactly one of the four
// member pointers is set, and it must suit the kind: i16 for Port, both flags and ListIndex, i32
// for Baud and Whole32, dbl for Seconds, flag for Bool. Fill and CopyBack use the pointer their
// kind implies without testing it.
struct FrmPortSettings::Binding {
  BindKind kind;
  QWidget* control;
  Registry::SettingIndex setting;
  std::string label;
  int16_t CommSettings::*i16 = nullptr;
  int32_t CommSettings::*i32 = nullptr;
  double CommSettings::*dbl = nullptr;
  bool CommSettings::*flag = nullptr;

  std::string Text() const {
    if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->currentText().toStdString();
    return {};
  }

  BoxNumber Number() const {
    BoxNumber n;
    const std::string text = Text();
    n.numeric = Vb::IsNumeric(text);
    if (!n.numeric) return n;
    // The sign is dropped, so "-3" counts as 3. That is why most of the cases below test an upper
    // limit alone.
    const double v = std::fabs(Vb::Val(text));
    switch (kind) {
      case BindKind::Port:
        n.value = Vb::RoundEven(v);
        // The rounded value is tested, not the typed one: 32767.2 becomes 32767 and fits, 32768
        // does not. CopyBack relies on this when it narrows the value to 16 bits.
        n.fits = n.value <= std::numeric_limits<int16_t>::max();
        break;
      case BindKind::Baud:
        n.value = Vb::RoundEven(v);
        // Baud has a lower limit too: 0 and 49 are refused, 50 is taken.
        n.fits = n.value >= kLowestBaudRate && n.value <= kHighestBaudRate;
        break;
      case BindKind::Whole32:
        n.value = Vb::RoundEven(v);
        n.fits = n.value <= std::numeric_limits<int32_t>::max();
        break;
      case BindKind::Seconds:
        n.value = v;
        n.fits = std::isfinite(v);
        break;
      default:
        break;
    }
    return n;
  }

  std::string RangeMessage() const {
    switch (kind) {
      case BindKind::Port:
        return "\"" + label + "\" takes a port number from 0 to 32767.";
      case BindKind::Baud:
        return "\"" + label + "\" takes a rate from " + std::to_string(kLowestBaudRate) + " to " +
               std::to_string(kHighestBaudRate) + ".";
      // CheckNumbers brings Whole32 and Seconds here; both can fail only by being too large, since
      // their sign is already gone.
      default:
        return "\"" + label + "\" is too large.";
    }
  }

  bool Ticked() const {
    auto* button = qobject_cast<QAbstractButton*>(control);
    return button && button->isChecked();
  }
  void Tick(bool on) const {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setChecked(on);
  }
  void SetText(const std::string& text) const {
    if (auto* box = qobject_cast<QLineEdit*>(control)) box->setText(QString::fromStdString(text));
    // Setting the edit text rather than an index lets a rate that is not among the suggestions
    // appear as stored.
    if (auto* list = qobject_cast<QComboBox*>(control)) list->setEditText(QString::fromStdString(text));
  }
};

FrmPortSettings::FrmPortSettings(PortDialogKind kind, QWidget* parent) : DialogForm(parent), m_kind(kind) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(Common::ProgramIcon());
  Build();
}

FrmPortSettings::~FrmPortSettings() = default;

// The case for each kind must call both port and rate: they set m_port and m_baud, which other
// methods use without a test, and they add the Port and Baud bindings that OnTestPort looks for.
void FrmPortSettings::Build() {
  // Bindings are handed out by pointer while the dialog is built.
  m_bindings.reserve(32);
  auto* outer = new QVBoxLayout(this);
  auto form = [](QWidget* parent) {
    auto* f = new QFormLayout(parent);
    return f;
  };
  QFormLayout* top = form(nullptr);
  outer->addLayout(top);

  // The caller sets the matching member pointer through the returned address, which holds only
  // while the vector does not grow past its reserve. The GPS dialog, the longest, makes 12
  // bindings. The GPS case also keeps one such address while it adds others.
  auto bind = [this](BindKind k, QWidget* control, Registry::SettingIndex setting, const std::string& label) {
    Binding b{k, control, setting, label};
    m_bindings.push_back(b);
    return &m_bindings.back();
  };
  auto line = [](const char* name, QWidget* parent = nullptr) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  auto baud = [](const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(true);
    list->addItems(BaudList());
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
  };
  auto check = [](const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  auto option = [](const char* name, const char* caption) {
    auto* o = new QRadioButton(QString::fromLatin1(caption));
    o->setObjectName(QString::fromLatin1(name));
    return o;
  };
  auto port = [&](const char* name, const char* label, Registry::SettingIndex setting, int16_t CommSettings::*field,
                  QFormLayout* where) {
    m_port = line(name);
    Common::SelectAllOnFocus(m_port);
    where->addRow(QString::fromLatin1(label), m_port);
    bind(BindKind::Port, m_port, setting, label)->i16 = field;
  };
  auto rate = [&](const char* name, Registry::SettingIndex setting, int32_t CommSettings::*field, QFormLayout* where) {
    m_baud = baud(name);
    where->addRow(QStringLiteral("Baud Rate"), m_baud);
    bind(BindKind::Baud, m_baud, setting, "Baud Rate")->i32 = field;
  };
  // The control's name takes part in the choice: a Bool whose name starts with a capital "O"
  // becomes an option button, anything else a tick box. "OptGGA" is an option, while
  // "chkChecksums" is a tick box although it is also a Bool. Renaming a control can therefore
  // change its type.
  auto tick = [&](BindKind k, const char* name, const char* caption, Registry::SettingIndex setting, QLayout* where) {
    QAbstractButton* b = (k == BindKind::Bool && name[0] == 'O') ? static_cast<QAbstractButton*>(option(name, caption))
                                                                 : static_cast<QAbstractButton*>(check(name, caption));
    where->addWidget(b);
    return bind(k, b, setting, caption);
  };

  const char* okName = "ComOK";
  const char* cancelName = "ComCancel";
  switch (m_kind) {
    case PortDialogKind::Gps: {
      setObjectName(QStringLiteral("FrmComm"));
      setWindowTitle(QStringLiteral("Navigator\\GPS Settings"));
      port("TxtFixora", "Comm Port for GPS", Set::Fixora, &CommSettings::Fixora, top);
      rate("TxtGPSBaudRate", Set::GPSBaudRate, &CommSettings::GPSBaudRate, top);
      auto* boxes = new QVBoxLayout;
      outer->addLayout(boxes);
      tick(BindKind::FlagMinus1, "ChkDiffGPS", "Differential GPS", Set::DiffGPS, boxes)->i16 = &CommSettings::DiffGPS;
      Binding* autopilot = tick(BindKind::FlagMinus1, "ChkAutoPilot", "Output to AutoPilot", Set::AutopilotActive, boxes);
      autopilot->i16 = &CommSettings::AutopilotActive;
      tick(BindKind::FlagMinus1, "ChkAutoAdvance", "Auto waypoint advance", Set::AutopilotAdvance, boxes)->i16 =
          &CommSettings::AutopilotAdvance;
      // Qt makes option buttons with the same parent exclude each other, so the group box keeps
      // the four sentence choices to one at a time.
      auto* frame = new QGroupBox(QStringLiteral("Navigator\\GPS Settings"));
      auto* frameLayout = new QVBoxLayout(frame);
      outer->addWidget(frame);
      tick(BindKind::Bool, "OptGGA", "GGA / VTG", Set::NMEA_GGA, frameLayout)->flag = &CommSettings::NMEA_GGA;
      tick(BindKind::Bool, "OptGLL", "GLL / VTG", Set::NMEA_GLL, frameLayout)->flag = &CommSettings::NMEA_GLL;
      tick(BindKind::Bool, "OptRMC", "RMC", Set::NMEA_RMC, frameLayout)->flag = &CommSettings::NMEA_RMC;
      tick(BindKind::Bool, "OptAIVDO", "AIVDO (AIS)", Set::NMEA_AIVDO, frameLayout)->flag = &CommSettings::NMEA_AIVDO;
      auto* more = new QVBoxLayout;
      outer->addLayout(more);
      tick(BindKind::Bool, "chkChecksums", "Enable Checksums", Set::Checksums, more)->flag = &CommSettings::Checksums;
      QFormLayout* lower = form(nullptr);
      outer->addLayout(lower);
      QLineEdit* delay = line("TxtGPSDelay");
      auto* delayLabel = new QLabel(QStringLiteral("Timeout (Seconds)"));
      delayLabel->setObjectName(QStringLiteral("LabGPSDelay"));
      lower->addRow(delayLabel, delay);
      bind(BindKind::Whole32, delay, Set::GPSDelay, "Timeout (Seconds)")->i32 = &CommSettings::GPSDelay;
      auto* wpMode = new QComboBox;
      wpMode->setObjectName(QStringLiteral("TxtWPMode"));
      // The position in this list is the stored value: MAGELLAN stands at 2, which is
      // kWpModeMagellan. Changing the order would change the meaning of settings already saved.
      wpMode->addItems({"NMEA 0183", "FURUNO", "MAGELLAN", "LEICA"});
      lower->addRow(QStringLiteral("Waypoint Output Format"), wpMode);
      bind(BindKind::ListIndex, wpMode, Set::WPMode, "Waypoint Output Format")->i16 = &CommSettings::WPMode;
      // Steering output switched on while a waypoint is active may turn the
      // vessel at once: the user confirms it.
      auto* box = static_cast<QCheckBox*>(autopilot->control);
      // The clicked signal comes from the user's click and not from setChecked, so Fill can tick
      // the box from a stored setting without raising the question.
      connect(box, &QCheckBox::clicked, this, [box](bool checked) {
        if (!checked) return;
        // Without a hook the kind counts as 0, no active waypoint, and the tick stands without a
        // question.
        const int16_t kind = DH().GetActiveWaypointKind ? DH().GetActiveWaypointKind() : 0;
        if (kind == 0) return;
        int answer = Platform::GetPrompter().MsgBox(
            "There is an active waypoint.\r\nActivating autopilot output may cause a significant course change.\r\n"
            "Are you sure you wish to continue.",
            Platform::Mb::YesNo | Platform::Mb::Question, Globals::S().ProgramTitle);
        if (answer == Platform::Mb::No) box->setChecked(false);
      });
      break;
    }
    case PortDialogKind::Ais: {
      setObjectName(QStringLiteral("FrmCommAIS"));
      setWindowTitle(QStringLiteral("AIS Settings"));
      okName = "OKButton";
      cancelName = "CancelButton";
      auto* boxes = new QVBoxLayout;
      // The port rows were put into the outer layout first; inserting at 0 places these boxes
      // above them.
      outer->insertLayout(0, boxes);
      tick(BindKind::Bool, "ChkAISUseFixora", "Use AIS data from GPS port", Set::AISUseFixora, boxes)->flag =
          &CommSettings::AISUseFixora;
      tick(BindKind::FlagMinus1, "ChkAISEnable", "Enable AIS Input", Set::AISEnable, boxes)->i16 =
          &CommSettings::AISEnable;
      port("TxtAISPort", "Comm Port for AIS", Set::AISPort, &CommSettings::AISPort, top);
      rate("TxtAISBaudRate", Set::AISBaudRate, &CommSettings::AISBaudRate, top);
      auto* more = new QVBoxLayout;
      outer->addLayout(more);
      tick(BindKind::Bool, "chkChecksums", "Enable Checksums", Set::AISChecksums, more)->flag =
          &CommSettings::AISChecksums;
      auto* frame = new QGroupBox(QStringLiteral("Targets"));
      auto* frameLayout = new QVBoxLayout(frame);
      outer->addWidget(frame);
      QFormLayout* timeoutRow = form(nullptr);
      frameLayout->addLayout(timeoutRow);
      QLineEdit* timeout = line("TxtTargetTimeout");
      timeoutRow->addRow(QStringLiteral("Timeout (Seconds)"), timeout);
      bind(BindKind::Seconds, timeout, Set::AISTimeout, "Timeout (Seconds)")->dbl = &CommSettings::AISTimeout;
      tick(BindKind::Flag1, "ChkAISNames", "Display Names", Set::AISLabels, frameLayout)->i16 =
          &CommSettings::AISLabels;
      auto* clear = new QPushButton(QStringLiteral("Clear ALL"));
      clear->setObjectName(QStringLiteral("ClearTargets"));
      clear->setAutoDefault(false);
      frameLayout->addWidget(clear);
      // The targets are cleared at once, whatever button closes the dialog afterwards.
      connect(clear, &QPushButton::clicked, this, [] { Communications::ClearAis(); });
      // The box can be found by name because adding it to a layout of this dialog has made it the
      // dialog's child.
      auto* useGps = findChild<QCheckBox*>(QStringLiteral("ChkAISUseFixora"));
      connect(useGps, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
      break;
    }
    case PortDialogKind::Arpa: {
      setObjectName(QStringLiteral("FrmCommARPA"));
      setWindowTitle(QStringLiteral(" ARPA Settings"));
      auto* boxes = new QVBoxLayout;
      outer->insertLayout(0, boxes);
      tick(BindKind::FlagMinus1, "ChkARPAEnable", "Enable ARPA Input", Set::ARPAEnable, boxes)->i16 =
          &CommSettings::ARPAEnable;
      port("TxtARPAPort", "Comm Port for ARPA", Set::ARPAPort, &CommSettings::ARPAPort, top);
      rate("TxtARPABaudRate", Set::ARPABaudRate, &CommSettings::ARPABaudRate, top);
      QLineEdit* delay = line("TxtARPADelay");
      top->addRow(QStringLiteral("Timeout (Seconds)"), delay);
      bind(BindKind::Whole32, delay, Set::ARPADelay, "Timeout (Seconds)")->i32 = &CommSettings::ARPADelay;
      auto* more = new QVBoxLayout;
      outer->addLayout(more);
      tick(BindKind::Flag1, "ChkARPANames", "ARPA Target Names", Set::ARPALabels, more)->i16 =
          &CommSettings::ARPALabels;
      break;
    }
    case PortDialogKind::Gyro: {
      setObjectName(QStringLiteral("FrmCommGyro"));
      setWindowTitle(QStringLiteral("Gyro Settings"));
      auto* options = new QVBoxLayout;
      outer->insertLayout(0, options);
      tick(BindKind::Bool, "OptNoGyro", "No Gyro, use the Course Over Ground", Set::GyroUseCOG, options)->flag =
          &CommSettings::GyroUseCOG;
      tick(BindKind::Bool, "OptUseFixora", "Use Gyro data from GPS port, if available", Set::GyroUseFixora,
           options)
          ->flag = &CommSettings::GyroUseFixora;
      tick(BindKind::Bool, "OptUseGyroPort", "Use a seperate port for Gyro data", Set::GyroUseGyroPort, options)
          ->flag = &CommSettings::GyroUseGyroPort;
      auto* frame = new QGroupBox(QStringLiteral("Port Settings"));
      auto* frameLayout = new QFormLayout(frame);
      // The gyro rows go into the group box instead, so the empty form layout is taken out of the
      // outer layout before it is deleted.
      outer->removeItem(top);
      delete top;
      top = nullptr;
      outer->addWidget(frame);
      port("TxtGyroPort", "Comm Port for Gyro", Set::GyroPort, &CommSettings::GyroPort, frameLayout);
      rate("TxtGyroBaudRate", Set::GyroBaudRate, &CommSettings::GyroBaudRate, frameLayout);
      for (const char* name : {"OptNoGyro", "OptUseFixora", "OptUseGyroPort"}) {
        auto* o = findChild<QRadioButton*>(QString::fromLatin1(name));
        connect(o, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
      }
      break;
    }
  }

  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  m_test = new QPushButton(QStringLiteral("Test Port Settings"));
  m_test->setObjectName(QStringLiteral("ComTestPort"));
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QString::fromLatin1(okName));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QString::fromLatin1(cancelName));
  buttons->addWidget(m_test);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  // With auto-default off, a button that gets the focus does not take over from OK as the default
  // button.
  for (QPushButton* b : {m_test, ok, cancel}) b->setAutoDefault(false);
  if (m_kind != PortDialogKind::Ais) ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  // The empty tag makes ShowPortSettings return before it copies anything, so the settings stay as
  // they were.
  connect(cancel, &QPushButton::clicked, this, [this] {
    SetTag("");
    hide();
  });
  connect(m_test, &QPushButton::clicked, this, [this] { OnTestPort(); });
}

// The boxes for an own port are usable only while the dialog's choice asks for one; GPS and ARPA
// dialogs have no such choice and are left alone. A disabled box keeps its text, and CheckNumbers
// and CopyBack still take it into account.
void FrmPortSettings::UpdateEnabling() {
  if (m_kind == PortDialogKind::Ais) {
    const bool own = !findChild<QCheckBox*>(QStringLiteral("ChkAISUseFixora"))->isChecked();
    m_port->setEnabled(own);
    m_baud->setEnabled(own);
  } else if (m_kind == PortDialogKind::Gyro) {
    const bool own = findChild<QRadioButton*>(QStringLiteral("OptUseGyroPort"))->isChecked();
    m_port->setEnabled(own);
    m_baud->setEnabled(own);
    m_test->setEnabled(own);
  }
}

void FrmPortSettings::Fill(const CommSettings& settings) {
  // No option is selected unless a field says so; of several fields that are
  // True, the last one in the group's order stays selected.
  for (QRadioButton* o : findChildren<QRadioButton*>()) {
    // Qt does not let the selected button of an exclusive group be unchecked, so exclusion is
    // lifted for the moment it takes to clear it.
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
  for (const Binding& b : m_bindings) {
    switch (b.kind) {
      case BindKind::Port:
        b.SetText(std::to_string(settings.*b.i16));
        break;
      case BindKind::Baud:
      case BindKind::Whole32:
        b.SetText(std::to_string(settings.*b.i32));
        break;
      case BindKind::Seconds:
        b.SetText(Vb::CStr(settings.*b.dbl));
        break;
      case BindKind::FlagMinus1:
        // Only -1 counts as ticked here: a stored 1 shows as not ticked. The Flag1 case below is
        // the reverse.
        b.Tick(settings.*b.i16 == -1);
        break;
      case BindKind::Flag1:
        b.Tick(settings.*b.i16 == 1);
        break;
      case BindKind::Bool:
        if (settings.*b.flag) b.Tick(true);
        break;
      case BindKind::ListIndex: {
        auto* list = static_cast<QComboBox*>(b.control);
        const int16_t index = settings.*b.i16;
        // With four entries, 0 to 3 select one; a stored 4 or -2 shows no selection, the same as
        // -1.
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
        break;
      }
    }
  }
  // Changing the buttons from code sends no clicked signal, so the port boxes have to be brought
  // into line here.
  UpdateEnabling();
}

// Stops at the first number out of range and puts the focus on its box. Text that is not a number
// passes, because CopyBack then leaves that field at its old value.
bool FrmPortSettings::CheckNumbers() {
  for (const Binding& b : m_bindings) {
    if (b.kind != BindKind::Port && b.kind != BindKind::Baud && b.kind != BindKind::Whole32 &&
        b.kind != BindKind::Seconds) {
      continue;
    }
    const BoxNumber n = b.Number();
    if (n.numeric && !n.fits) {
      Warn(b.RangeMessage());
      b.control->setFocus();
      return false;
    }
  }
  return true;
}

void FrmPortSettings::OnOK() {
  // Without a port number the dialog simply stays open.
  if (!Vb::IsNumeric(m_port->text().toStdString())) return;
  if (!CheckNumbers()) return;
  // The tag has to be set before the dialog hides, since it is what the caller reads when the
  // modal run is over.
  SetTag("OK");
  hide();
}

// Tries the values standing in the boxes. They go into the request record alone, so a test changes
// neither the settings in memory nor the registry, even if the user then cancels.
void FrmPortSettings::OnTestPort() {
  const Binding* portBinding = nullptr;
  const Binding* baudBinding = nullptr;
  for (const Binding& b : m_bindings) {
    if (b.kind == BindKind::Port) portBinding = &b;
    if (b.kind == BindKind::Baud) baudBinding = &b;
  }
  const BoxNumber port = portBinding->Number();
  if (port.numeric && !port.fits) {
    Warn(portBinding->RangeMessage());
    return;
  }
  const BoxNumber baud = baudBinding->Number();
  // A rate that is not a number fails here too, as fits is then false. A port without a number was
  // let through above.
  if (!baud.fits) {
    Warn(baudBinding->RangeMessage());
    return;
  }
  PortTestRequestRecord& request = PortTestRequest();
  // A port box without a number asks for no port: the monitor says so.
  request.Port = port.numeric ? static_cast<int16_t>(port.value) : 0;
  request.BaudRate = static_cast<int32_t>(baud.value);
  ShowPortTest();
}

// Moves the controls' values into the settings record. A number that does not fit, or text that is
// none, leaves its field untouched: with 4800 in memory and "fast" in the rate box, 4800 remains.
void FrmPortSettings::CopyBack(CommSettings& settings) const {
  for (const Binding& b : m_bindings) {
    const BoxNumber n = b.Number();
    switch (b.kind) {
      case BindKind::Port:
        if (n.fits) settings.*b.i16 = static_cast<int16_t>(n.value);
        break;
      case BindKind::Baud:
      case BindKind::Whole32:
        if (n.fits) settings.*b.i32 = static_cast<int32_t>(n.value);
        break;
      case BindKind::Seconds:
        if (n.fits) settings.*b.dbl = n.value;
        break;
      case BindKind::FlagMinus1:
        // Ticked is stored as -1, the one value Fill shows as ticked for this kind.
        settings.*b.i16 = b.Ticked() ? -1 : 0;
        break;
      case BindKind::Flag1:
        settings.*b.i16 = b.Ticked() ? 1 : 0;
        break;
      case BindKind::Bool:
        settings.*b.flag = b.Ticked();
        break;
      case BindKind::ListIndex:
        settings.*b.i16 = static_cast<int16_t>(static_cast<QComboBox*>(b.control)->currentIndex());
        break;
    }
  }
}

// Writes from the settings record and not from the boxes, so a field that CopyBack left alone is
// stored with its old value and not with the rejected text. CopyBack must therefore run first. The
// one member pointer that is set picks the text form.
void FrmPortSettings::WriteSettings(const CommSettings& settings) const {
  for (const Binding& b : m_bindings) {
    std::string text;
    if (b.i16) text = std::to_string(settings.*b.i16);
    if (b.i32) text = std::to_string(settings.*b.i32);
    if (b.dbl) text = Vb::CStr(settings.*b.dbl);
    if (b.flag) text = Vb::BoolText(settings.*b.flag);
    Registry::WriteSetting(b.setting, text);
  }
}

// The close box and Escape leave the answer empty and keep the dialog.
void FrmPortSettings::closeEvent(QCloseEvent* event) {
  // An ignored close event keeps Qt from closing the window itself; hiding it below leaves the
  // object in place for the next showing.
  event->ignore();
  SetTag("");
  hide();
}

void FrmPortSettings::reject() {
  SetTag("");
  hide();
}

void FrmPortSettings::keyPressEvent(QKeyEvent* event) {
  // The AIS dialog has no cancel button: Escape does nothing there.
  if (m_kind == PortDialogKind::Ais && event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  DialogForm::keyPressEvent(event);
}

namespace {

// A QPointer turns null by itself when its dialog is destroyed, so PortDialog can tell that a new
// one is needed. The array has four places indexed by the kind's number; a further kind needs a
// larger array.
QPointer<FrmPortSettings>& Kept(PortDialogKind kind) {
  static QPointer<FrmPortSettings> forms[4];
  return forms[static_cast<int>(kind)];
}

// The settings in memory change only after "OK", and the registry is then written from them. Ports
// that are already open are not opened again here, so a new port number or rate has no effect on
// them from this function alone.
void ShowPortSettings(PortDialogKind kind) {
  FrmPortSettings& form = PortDialog(kind);
  CommSettings& settings = S().settings;
  form.Fill(settings);
  // The kept dialog still carries the tag of its last showing; without this, an old "OK" could
  // count as the new answer.
  form.SetTag("");
  PlaceDialog(&form);
  Platform::GetPrompter().ShowModal(&form, form.objectName().toStdString());
  form.hide();
  if (form.Tag() != "OK") return;
  form.CopyBack(settings);
  form.WriteSettings(settings);
}

}  // namespace

// Builds the dialog at its first use and hands out the same one afterwards, so changes made to its
// controls from outside last until UnloadPortDialogs.
FrmPortSettings& PortDialog(PortDialogKind kind) {
  QPointer<FrmPortSettings>& form = Kept(kind);
  if (!form) form = new FrmPortSettings(kind);
  return *form;
}

// A QPointer does not own its target, so the kept dialogs have to be deleted here. Deleting null
// does nothing, which covers the kinds that were never shown.
void UnloadPortDialogs() {
  for (PortDialogKind kind : {PortDialogKind::Gps, PortDialogKind::Ais, PortDialogKind::Arpa, PortDialogKind::Gyro}) {
    delete Kept(kind).data();
    Kept(kind) = nullptr;
  }
}

void ShowGPSSettings() { ShowPortSettings(PortDialogKind::Gps); }
void ShowAISSettings() { ShowPortSettings(PortDialogKind::Ais); }
void ShowARPASettings() { ShowPortSettings(PortDialogKind::Arpa); }
void ShowGyroSettings() { ShowPortSettings(PortDialogKind::Gyro); }

// Builds the GPS and gyro dialogs if they do not exist yet, so that there are controls to disable.
// Fill does not enable these controls again, so the state lasts for later showings; once
// UnloadPortDialogs has run, new dialogs start with them enabled. In the GPS dialog the port,
// rate, checksum and waypoint format controls stay usable.
void DisableGPSControls() {
  static const char* const kGps[] = {"ChkDiffGPS", "ChkAutoPilot", "ChkAutoAdvance", "OptGGA", "OptGLL",
                                     "OptRMC",     "OptAIVDO",     "LabGPSDelay",    "TxtGPSDelay"};
  static const char* const kGyro[] = {"OptNoGyro", "OptUseFixora", "OptUseGyroPort"};
  for (const char* name : kGps)
    if (QWidget* w = PortDialog(PortDialogKind::Gps).findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(false);
  for (const char* name : kGyro)
    if (QWidget* w = PortDialog(PortDialogKind::Gyro).findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(false);
}

void InstallDialogHooks() {
  auto& h = PortsHooks::H();
  h.ShowAISSettings = ShowAISSettings;
  h.ShowARPASettings = ShowARPASettings;
  h.ShowGyroSettings = ShowGyroSettings;
}

// ---------------------------------------------------------------------------
// Autopilot sentences

FrmCommAutopilot::FrmCommAutopilot(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmCommAutopilot"));
  setWindowTitle(QStringLiteral("Autopilot Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(Common::ProgramIcon());
  auto* outer = new QVBoxLayout(this);
  struct Row {
    int32_t value;
    const char* name;
    const char* caption;
  };
  // Each value is a single bit, and 256 and 2048 are absent because the option buttons below stand
  // for them. The default setting of 511 is the first eight boxes, 255 together, plus 256 for APB.
  static const Row kBoxes[] = {
      {1, "ChkRMC", "RMC (GPS / Transit Data)"},
      {2, "ChkGLL", "GLL (Geographic Position Lat / Lon)"},
      {4, "ChkVTG", "VTG (Course / Speed Over Ground)"},
      {8, "ChkGGA", "GGA (GPS Fix Data)"},
      {16, "ChkRMB", "RMB (Navigation Information)"},
      {32, "ChkBWC", "BWC / BWR (Bearing / Distance to Waypoint)"},
      {64, "ChkBOD", "BOD (Bearing - Origin to Destination)"},
      {128, "ChkXTE", "XTE (Cross Track Error - Measured)"},
      {4096, "ChkWPL", "WPL (Waypoint Location - Origin/Destination)"},
      {512, "ChkForceNMEA15", "Force NMEA V1.5 Sentence Format"},
      {1024, "ChkAPChecksums", "Enable Checksums"},
  };
  for (const Row& r : kBoxes) {
    auto* box = new QCheckBox(QString::fromLatin1(r.caption));
    box->setObjectName(QString::fromLatin1(r.name));
    outer->addWidget(box);
    // The value is kept beside its box, so Fill and Bits work from the same pairs and a new row
    // needs no change in either.
    m_boxes.push_back({r.value, box});
  }
  auto* group = new QGroupBox;
  auto* groupLayout = new QVBoxLayout(group);
  outer->addWidget(group);
  auto option = [groupLayout](const char* name, const char* caption) {
    auto* o = new QRadioButton(QString::fromLatin1(caption));
    o->setObjectName(QString::fromLatin1(name));
    groupLayout->addWidget(o);
    return o;
  };
  m_none = option("OptAP", "None (No Autopilot \"APx\" Sentence)");
  m_apa = option("OptAPA", "APA (Autopilot Sentence \"A\")");
  m_apb = option("OptAPB", "APB (Autopilot Sentence \"B\")");
  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("ComOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("ComCancel"));
  cancel->setAutoDefault(false);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, [this] {
    SetTag("OK");
    hide();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmCommAutopilot::Fill(int32_t bits) {
  for (const Bit& b : m_boxes) b.button->setChecked((bits & b.value) != 0);
  // Selected first as the fallback; choosing APA or APB below releases it, as the three exclude
  // each other. If both bits are set, APA wins: 2304 (2048 + 256) shows as APA, and Bits then
  // returns 2048 for that part.
  m_none->setChecked(true);
  if (bits & 2048) {
    m_apa->setChecked(true);
  } else if (bits & 256) {
    m_apb->setChecked(true);
  }
}

// Adding works like setting bits because no value occurs twice. The result is built from the
// controls alone, so a bit without a control, such as 8192, does not survive a Fill followed by
// OK.
int32_t FrmCommAutopilot::Bits() const {
  int32_t bits = 0;
  for (const Bit& b : m_boxes) {
    if (b.button->isChecked()) bits += b.value;
  }
  if (m_apa->isChecked()) {
    bits += 2048;
  } else if (m_apb->isChecked()) {
    bits += 256;
  }
  return bits;
}

void FrmCommAutopilot::closeEvent(QCloseEvent* event) {
  event->ignore();
  reject();
}

void FrmCommAutopilot::reject() {
  SetTag("");
  hide();
}

void ShowAutopilotSettings() {
  CommSettings& settings = S().settings;
  // Read afresh: the number at the start of the stored text.
  const double stored = Vb::RoundEven(Vb::Val(Registry::ReadSetting(Set::AutopilotSettings)));
  // The range is tested while the number is still a double, because converting one that does not
  // fit an int32_t is undefined in C++. A stored number outside the range leaves the value in
  // memory as it was.
  if (stored >= std::numeric_limits<int32_t>::min() && stored <= std::numeric_limits<int32_t>::max()) {
    settings.AutopilotSettings = static_cast<int32_t>(stored);
  }
  // Unlike the port dialogs this one is not kept: it is destroyed on return, whichever way the
  // user leaves it.
  auto form = std::make_unique<FrmCommAutopilot>();
  form->Fill(settings.AutopilotSettings);
  form->SetTag("");
  PlaceDialog(form.get());
  Platform::GetPrompter().ShowModal(form.get(), "FrmCommAutopilot");
  // Leaving without "OK" writes nothing, but the value read from the registry above stays in
  // memory.
  if (form->Tag() != "OK") return;
  settings.AutopilotSettings = form->Bits();
  Registry::WriteSetting(Set::AutopilotSettings, std::to_string(settings.AutopilotSettings));
}

}  // namespace Comm
