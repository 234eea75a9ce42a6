/*
 * Shows one port: combo boxes write its settings, and received lines travel from the reader thread
 * to the list on the window thread. Activate hangs a hook on the port; the hook puts lines into a
 * LineQueue and posts a single Drain, which empties the queue into the list. The queue is shared
 * by pointer, so a hook or posted call that outlives the page still has a live queue to work on.
 * Its mutex guards the lines and counters, while its page pointer is used on the window thread
 * only. CRS232SetupDlg hosts a single page in a dialog.
 */
#include "portutils/serivo/rs232_page.h"

#include <QCoreApplication>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include "common/controls/my_button.h"
#include "portutils/common/rs232_port.h"

// The port and the reader are held by reference and must outlive the page, whose destructor may
// still call both.
CRS232PP::CRS232PP(CRS232Port& port, CComsThread& reader, QWidget* parent)
    : QWidget(parent), m_port(port), m_reader(reader), m_queue(std::make_shared<LineQueue>()) {
  m_queue->page = this;
  auto* page = new QVBoxLayout(this);
  auto* layout = new QHBoxLayout();
  page->addLayout(layout, 1);

  m_modeGroup = new QGroupBox(ModeText(CDataMonitorList::Normal), this);
  auto* modeLayout = new QVBoxLayout(m_modeGroup);
  m_monitor = new CDataMonitorList(m_modeGroup);
  m_monitor->setObjectName("26601");
  m_monitor->SetWrapWidth(kWrapWidth);
  m_monitor->SetLineCap(kLineCap);
  m_monitor->setMinimumSize(420, 260);
  modeLayout->addWidget(m_monitor);
  layout->addWidget(m_modeGroup, 1);

  auto* side = new QVBoxLayout();
  auto* statusRow = new QHBoxLayout();
  auto* statusLabel = new QLabel(this);
  statusLabel->setObjectName("26610");
  statusLabel->setText("Status");
  m_status = new CStatusComboEx(this);
  statusRow->addWidget(statusLabel);
  statusRow->addWidget(m_status);
  side->addLayout(statusRow);

  auto* settings = new QGroupBox("RS232 Port Settings", this);
  auto* grid = new QGridLayout(settings);
  m_baud = new CBaudRateCombo(settings);
  m_dataBits = new CDataBitsCombo(settings);
  m_parity = new CParityCombo(settings);
  m_stopBits = new CStopBitsCombo(settings);
  m_termChar = new CTermCharCombo(settings);
  m_timeTag = new CTimeTagComboEx(settings);
  const std::pair<const char*, QComboBox*> rows[] = {{"Baud\nRate", m_baud},   {"Data\nBits", m_dataBits},
                                                     {"Parity", m_parity},     {"Stop\nBits", m_stopBits},
                                                     {"Term\nChar", m_termChar}, {"Time\nTag", m_timeTag}};
  int row = 0;
  for (const auto& [label, box] : rows) {
    grid->addWidget(new QLabel(label, settings), row, 0);
    grid->addWidget(box, row, 1);
    ++row;
  }
  side->addWidget(settings);
  side->addStretch(1);
  layout->addLayout(side);
  // The note spans the page under the list and the settings, so a long one
  // never squeezes the settings' column.
  m_note = new QLabel(this);
  m_note->setWordWrap(true);
  page->addWidget(m_note);

  ShowValues();
  UpdateEnables();
  ShowNote();

  m_timer.setInterval(250);
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
  // Queued so that OnTimeout runs on the page's own thread, whichever thread emits the signal.
  connect(&m_reader.Owner(), &CRS232PortList::Rs232Timeout, this, [this](int, int id) { OnTimeout(id); },
          Qt::QueuedConnection);
  connect(m_status, &QComboBox::activated, this, [this] { OnStatus(); });
  for (QComboBox* box : {static_cast<QComboBox*>(m_baud), static_cast<QComboBox*>(m_dataBits),
                         static_cast<QComboBox*>(m_parity), static_cast<QComboBox*>(m_stopBits)})
    connect(box, &QComboBox::activated, this, [this] { OnLineSetting(); });
  // Time Tag is enabled only while the Term Char code is not 0, so the enables are worked out
  // again.
  connect(m_termChar, &QComboBox::activated, this, [this](int code) { m_port.SetTermChar(code); UpdateEnables(); });
  connect(m_timeTag, &QComboBox::activated, this, [this](int index) { m_port.SetTimeTag(index == 1); });
}

CRS232PP::~CRS232PP() {
  Deactivate();
  // A Drain may still be waiting in the event loop; a null page makes it drop its lines.
  m_queue->page = nullptr;
}

const char* CRS232PP::ModeText(CDataMonitorList::Mode mode) {
  switch (mode) {
    case CDataMonitorList::Ascii: return "Mode : ASCII";
    case CDataMonitorList::Decimal: return "Mode : DECIMAL";
    case CDataMonitorList::Hex: return "Mode : HEXIDECIMAL";
    default: return "Mode : NORMAL";
  }
}

void CRS232PP::ShowValues() {
  m_status->Select(m_port.Status());
  m_baud->Select(m_port.BaudRate());
  m_parity->Select(m_port.Parity());
  m_dataBits->Select(m_port.DataBits());
  m_stopBits->Select(m_port.StopBits());
  m_termChar->Select(m_port.TermChar());
  m_timeTag->Select(m_port.TimeTag());
}

void CRS232PP::UpdateEnables() {
  const bool on = m_port.Status();
  m_baud->setEnabled(on && (kEnableMask & (1 << 1)));
  m_parity->setEnabled(on && (kEnableMask & (1 << 2)));
  m_dataBits->setEnabled(on && (kEnableMask & (1 << 3)));
  m_stopBits->setEnabled(on && (kEnableMask & (1 << 4)));
  m_termChar->setEnabled(on && (kEnableMask & (1 << 5)));
  m_timeTag->setEnabled(on && (kEnableMask & (1 << 6)) && m_port.TermChar() != 0);
}

void CRS232PP::ShowNote() {
  QStringList lines;
  // Remembered so that OnTimer rebuilds the note when the lost state changes. A lost device takes
  // the place of the silence message.
  m_shownLost = m_port.Lost();
  if (m_shownLost) lines << "Device gone: the port is opened again once it is back";
  else if (m_silent) lines << QString("No data for %1 s").arg(m_port.TimeoutInterval());
  if (m_port.HalfDuplexRefused()) lines << "485 half duplex: this port's driver has no RS-485 mode";
  if (m_dropTold) lines << "More data came than the window can show: the oldest lines were dropped";
  m_note->setText(lines.join('\n'));
}

void CRS232PP::OnTimeout(int id) {
  // The signal carries a port id, and data may have come while it was queued, so both are checked
  // here.
  if (id != m_port.Id() || !m_port.Silent()) return;
  m_silent = true;
  ShowNote();
}

void CRS232PP::Activate() {
  if (m_active) return;
  m_active = true;
  m_timer.start();
  m_reader.SetHooksOn(true);
  // Called on the reader thread: the line waits in the queue and one posted
  // call per batch adds the waiting lines on the window thread.
  std::shared_ptr<LineQueue> queue = m_queue;
  m_port.SetLineHook([queue](const char* bytes, int length) {
    bool post = false;
    {
      std::lock_guard lock(queue->mutex);
      queue->lines.emplace_back(bytes, static_cast<size_t>(length));
      queue->bytes += static_cast<size_t>(length);
      // Drops the oldest lines until the bytes fit, but keeps the newest even when it alone is too
      // long. Were the limit 100, lines of 60 and 50 bytes would make 110, and the 60 would go.
      while (queue->bytes > kMaxQueued && queue->lines.size() > 1) {
        queue->bytes -= queue->lines.front().size();
        queue->lines.pop_front();
        ++queue->dropped;
      }
      queue->most = std::max(queue->most, queue->bytes);
      // Only the line that finds no call pending posts one; the lines after it ride along until
      // Drain clears the flag.
      post = !queue->posted;
      queue->posted = true;
    }
    if (post && QCoreApplication::instance())
      QMetaObject::invokeMethod(QCoreApplication::instance(), [queue] { Drain(queue); }, Qt::QueuedConnection);
  });
  // Brings the note and the mode title up to date at once instead of 250 ms later.
  OnTimer();
}

// Peak bytes waiting, measured after the hook has dropped lines, so it passes kMaxQueued only when
// a single line is longer.
size_t CRS232PP::QueuedMost() const {
  std::lock_guard lock(m_queue->mutex);
  return m_queue->most;
}

uint64_t CRS232PP::DroppedLines() const {
  std::lock_guard lock(m_queue->mutex);
  return m_queue->dropped;
}

void CRS232PP::Deactivate() {
  // Repeated calls are expected: the sheet or the dialog stops the page, and the page's destructor
  // does it again.
  if (!m_active) return;
  m_active = false;
  m_reader.SetHooksOn(false);
  m_port.SetLineHook(nullptr);
  m_timer.stop();
}

void CRS232PP::Drain(const std::shared_ptr<LineQueue>& queue) {
  std::deque<std::string> lines;
  uint64_t dropped = 0;
  {
    std::lock_guard lock(queue->mutex);
    // Swapping keeps the lock short for the reader thread. The posted flag is cleared under the
    // same lock, so a line arriving later posts a new call and is not left behind.
    lines.swap(queue->lines);
    queue->bytes = 0;
    dropped = queue->dropped;
    queue->posted = false;
  }
  CRS232PP* page = queue->page;
  // Lines taken for a page stopped meanwhile are thrown away, yet the queue is left empty and
  // ready for the next Activate.
  if (!page || !page->m_active) return;
  // Only the newest lines the page keeps are added: older ones would go
  // again at once. They count as dropped.
  if (lines.size() > static_cast<size_t>(kLineCap)) {
    const size_t skipped = lines.size() - static_cast<size_t>(kLineCap);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(skipped));
    // Locked again, because the hook may have raised the count since; the total is read anew for
    // the test below.
    std::lock_guard lock(queue->mutex);
    queue->dropped += skipped;
    dropped = queue->dropped;
  }
  page->m_monitor->AddDataBatch(std::vector<std::string>(std::make_move_iterator(lines.begin()),
                                                         std::make_move_iterator(lines.end())));
  if (dropped > 0 && !page->m_dropTold) {
    page->m_dropTold = true;
    page->ShowNote();
  }
}

void CRS232PP::OnTimer() {
  // A silence ends with the next byte; a lost device, when it opens again.
  if ((m_silent && !m_port.Silent()) || m_shownLost != m_port.Lost()) {
    // Can only end a silence; OnTimeout alone begins one.
    m_silent = m_silent && m_port.Silent();
    ShowNote();
  }
  // The list's mode is polled, and the title is rewritten only after a change.
  const int mode = m_monitor->GetMode();
  if (mode == m_shownMode) return;
  m_shownMode = mode;
  m_modeGroup->setTitle(ModeText(m_monitor->GetMode()));
}

void CRS232PP::OnStatus() {
  const bool on = m_status->Value();
  m_port.SetStatus(on);
  m_silent = false;
  m_dropTold = false;
  if (!on) m_monitor->clear();
  m_status->Select(m_port.Status());  // an open that failed turned it off
  UpdateEnables();
  ShowNote();
}

// One handler serves all four boxes. Comparing first means that only a changed value is set, so
// choosing the current value again does not close and reopen the port.
void CRS232PP::OnLineSetting() {
  // The record closes the port, takes the value and reopens it, under the
  // readers' lock.
  if (m_baud->Value() != m_port.BaudRate()) m_port.SetBaudRate(m_baud->Value());
  if (m_dataBits->Value() != m_port.DataBits()) m_port.SetDataBits(m_dataBits->Value());
  if (m_parity->Value() != m_port.Parity()) m_port.SetParity(m_parity->Value());
  if (m_stopBits->Value() != m_port.StopBits()) m_port.SetStopBits(m_stopBits->Value());
  m_status->Select(m_port.Status());
  UpdateEnables();
  ShowNote();
}

// ---- CRS232SetupDlg ----------------------------------------------------------------

CRS232SetupDlg::CRS232SetupDlg(CRS232Port& port, CComsThread& reader, QWidget* parent) : QDialog(parent) {
  setWindowTitle("RS232 Setup");
  auto* layout = new QVBoxLayout(this);
  m_page = new CRS232PP(port, reader, this);
  layout->addWidget(m_page);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = new CIconButton(this);
  ok->SetControlId(1);
  ok->SetIconIds(150, 0);
  ok->SetToolTipId(105);
  ok->setFixedSize(40, 40);
  ok->PreSubclassWindow();
  ok->SetIcon();
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  // Set before Activate so that they hold from the first line shown.
  m_page->Monitor().SetTrim(true);
  m_page->Monitor().SetVisibleLines(0);
  m_page->Activate();
}

CRS232SetupDlg::~CRS232SetupDlg() { m_page->Deactivate(); }
