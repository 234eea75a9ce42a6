/*
 * Shows one modeless window in which a date and a time are typed or stepped, and hands their texts
 * to TideStream. Open makes the window, or brings the open one to the front; OK passes on the
 * moment and leaves the window up. Cancel, Escape and the title bar's button end in closeEvent,
 * which forgets the window and tells TideStream that it has closed.
 */
#include "velkar/passage/frm_tide_stream.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/passage/stream_arrows.h"
#include "velkar/passage/typed_moment.h"

namespace {

// Turns null by itself when the window is destroyed, for instance along with its parent, so Shown
// and Open do not meet a dead pointer.
QPointer<FrmTideStream> g_window;

std::string TextOf(const QLineEdit* box) { return Platform::Text::ToCp1252(box->text()); }
void SetText(QLineEdit* box, const std::string& text) { box->setText(Platform::Text::FromCp1252(text)); }

// A spin button: two small arrow buttons one above the other.
QWidget* SpinButton(QWidget* parent, const QString& name, QToolButton*& up, QToolButton*& down) {
  auto* spin = new QWidget(parent);
  spin->setObjectName(name);
  auto* layout = new QVBoxLayout(spin);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up = new QToolButton(spin);
  up->setObjectName(name + "Up");
  up->setArrowType(Qt::UpArrow);
  down = new QToolButton(spin);
  down->setObjectName(name + "Down");
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setFixedSize(18, 11);
    // A held button repeats its clicked signal, so the value keeps stepping.
    b->setAutoRepeat(true);
    layout->addWidget(b);
  }
  return spin;
}

}  // namespace

FrmTideStream::FrmTideStream(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmTideStream");
  setWindowTitle("Tidal Stream Info");
  setModal(false);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  txt_Date = new QLineEdit(this);
  txt_Date->setObjectName("txt_Date");
  txt_Time = new QLineEdit(this);
  txt_Time->setObjectName("txt_Time");
  grid->addWidget(new QLabel("Date", this), 0, 0);
  grid->addWidget(txt_Date, 0, 1);
  grid->addWidget(SpinButton(this, "DateSpin", DateSpinUp, DateSpinDown), 0, 2);
  grid->addWidget(new QLabel("Time", this), 1, 0);
  grid->addWidget(txt_Time, 1, 1);
  grid->addWidget(SpinButton(this, "TimeSpin", TimeSpinUp, TimeSpinDown), 1, 2);
  grid->addLayout(Common::OkCancelRow(this, ComOK, ComCancel), 2, 0, 1, 3);

  const auto step = [this](QLineEdit* box, std::string (*stepText)(const std::string&, int), int by) {
    SetText(box, stepText(TextOf(box), by));
  };
  // The slots copy step, a local of the constructor, because the clicks come after the constructor
  // has returned.
  connect(DateSpinUp, &QToolButton::clicked, this, [=, this] { step(txt_Date, TideStream::StepDateText, 1); });
  connect(DateSpinDown, &QToolButton::clicked, this, [=, this] { step(txt_Date, TideStream::StepDateText, -1); });
  connect(TimeSpinUp, &QToolButton::clicked, this, [=, this] { step(txt_Time, TideStream::StepTimeText, 1); });
  connect(TimeSpinDown, &QToolButton::clicked, this, [=, this] { step(txt_Time, TideStream::StepTimeText, -1); });
  connect(ComOK, &QPushButton::clicked, this, [this] {
    Platform::ErrorTail("ComOK_Click", [this] { TideStream::StreamWindowOK(TextOf(txt_Date), TextOf(txt_Time)); });
  });
  connect(ComCancel, &QPushButton::clicked, this, [this] { close(); });
}

void FrmTideStream::Load() {
  Common::CentreForm(this);
  const QDateTime now = Platform::GetClock().LocalNow();
  SetText(txt_Date, TideStream::ShortDateText(now.date()));
  SetText(txt_Time, TideStream::ShortTimeText(now.time()));
}

void FrmTideStream::Open() {
  // Load runs for a new window alone; an open one keeps the texts typed in it.
  if (!g_window) {
    g_window = new FrmTideStream(Common::MainWindow());
    g_window->Load();
  }
  g_window->show();
  g_window->raise();
  g_window->activateWindow();
}

FrmTideStream* FrmTideStream::Shown() { return g_window.data(); }

// QDialog's own reject ends the dialog without a close event, which would pass over the clean-up
// in closeEvent.
void FrmTideStream::reject() { close(); }

void FrmTideStream::closeEvent(QCloseEvent* event) {
  hide();
  // Deletion on close waits for the event loop, so the pointer is cleared here at once; an Open in
  // between then makes a new window instead of raising the dying one.
  if (g_window == this) g_window = nullptr;
  Platform::ErrorTail("Form_Unload", [] { TideStream::StreamWindowClosed(); });
  event->accept();
}
