/*
 * Builds and runs the modal dialog in which one log entry is viewed and edited. ShowFrmLogEntry
 * drives a call: it creates the form, fills it from the caller's record, shows it, and copies the
 * typed boxes back only if the form's tag reads OK. Position, course, speed and waypoint data
 * appear as labels, so they travel one way, from record to screen. An event filter on the edit
 * boxes steers quotes, Enter and selection on focus. Record strings are CP1252 and widget text is
 * QString, with the conversion made at each crossing.
 */
#include "velkar/logbook/frm_log_entry.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/foundation/ui/common.h"

namespace Logs {

namespace {

// Layout in twips: two columns of caption and field, six rows, the
// narrative across the width below them, the buttons at the foot.
constexpr int kRowTop = 240;
constexpr int kRowStep = 420;
constexpr int kCaptionWidth = 1500;
constexpr int kFieldWidth = 2100;
constexpr int kFieldHeight = 315;
constexpr int kLeftColumn = 240;
constexpr int kRightColumn = 4200;
constexpr int kFrameWidth = 8040;
// Clears the six rows: 240 + 6 * 420 + 120 = 2880 twips. The frame height (4320) and button top
// (4560) follow from it, so a change in the row count or step moves everything below.
constexpr int kNarrativeTop = kRowTop + 6 * kRowStep + 120;
constexpr int kNarrativeHeight = 1200;
constexpr int kFrameHeight = kNarrativeTop + kNarrativeHeight + 240;
constexpr int kButtonTop = kFrameHeight + 240;

QString Q(const std::string& cp1252) { return Platform::Text::FromCp1252(cp1252); }
std::string Cp(const QString& text) { return Platform::Text::ToCp1252(text); }

// The narrative keeps its line breaks as CR LF, as the file holds them.
QString NarrativeToBox(const std::string& text) {
  QString q = Q(text);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}
// Expects text whose breaks are bare LF, as toPlainText gives it; text already holding CR LF would
// come out with a doubled CR. A lone CR in the record therefore returns as CR LF after an OK.
std::string NarrativeFromBox(const QString& text) {
  QString q = text;
  q.replace(QChar('\n'), QStringLiteral("\r\n"));
  return Cp(q);
}

}  // namespace

FrmLogEntry::FrmLogEntry(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmLogEntry"));
  setWindowTitle(QStringLiteral("LogEntry"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(kFrameWidth + 2 * 120, kButtonTop + 375 + 240);
  // The frame is a sibling of the fields, not their parent, so field positions count from the
  // form's corner and the frame has to stay lowest in the stacking order.
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(Twips(120, 120, kFrameWidth, kFrameHeight));
  frame->lower();

  m_latitude = AddField("Latitude", "LabLatitude", kLeftColumn, 0);
  m_longitude = AddField("Longitude", "LabLongitude", kLeftColumn, 1);
  m_course = AddField("Course", "LabCourse", kLeftColumn, 2);
  m_speed = AddField("Speed", "LabSpeed", kLeftColumn, 3);
  m_logReading = AddBox("Log Reading", "TxtLogReading", kLeftColumn, 4);
  m_barometer = AddBox("Barometer", "TxtBarometer", kLeftColumn, 5);
  m_waypoint = AddField("Active Waypoint", "LabWaypoint", kRightColumn, 0);
  m_bearing = AddField("Bearing", "LabBearing", kRightColumn, 1);
  m_range = AddField("Range", "LabRange", kRightColumn, 2);
  // Row 3 is left empty on this side so that the typed boxes of both columns share rows 4 and 5.
  m_windSpeed = AddBox("Wind Speed", "TxtWindSpeed", kRightColumn, 4);
  m_windDirection = AddBox("Wind Direction", "TxtWindDirection", kRightColumn, 5);

  auto* caption = new QLabel(QStringLiteral("Narrative"), this);
  caption->setGeometry(Twips(kLeftColumn, kNarrativeTop - 60, kCaptionWidth, kFieldHeight));
  m_narrative = new QPlainTextEdit(this);
  m_narrative->setObjectName(QStringLiteral("TxtNarrative"));
  m_narrative->setGeometry(
      Twips(kLeftColumn + kCaptionWidth, kNarrativeTop, kFrameWidth - kCaptionWidth - 240, kNarrativeHeight));
  // Tab moves to the next control instead of putting a tab character into the narrative.
  m_narrative->setTabChangesFocus(true);
  m_narrative->installEventFilter(this);

  // Cancel comes first in the returned pair. The left edges work out at 5520 and 6960 twips; 6960
  // + 1200 = 8160 is also the frame's right edge (120 + 8040).
  std::tie(m_cancel, m_ok) = AddCancelOk(kFrameWidth - 2 * 1200 - 120, kFrameWidth - 1200 + 120, kButtonTop);
  connect(m_ok, &QPushButton::clicked, this, [this] {
    // The tag is what ShowFrmLogEntry tests once the dialog has closed, so it is set before
    // accept.
    SetTag("OK");
    accept();
  });
  StandardLoad();
}

// A field of a row: its caption on the left, the field placed beside it.
template <class Field>
Field* FrmLogEntry::AddRow(const char* caption, const char* name, int left, int row) {
  // Rows count from 0: row 4 starts at 240 + 4 * 420 = 1920 twips.
  const int top = kRowTop + row * kRowStep;
  auto* label = new QLabel(QString::fromLatin1(caption), this);
  label->setGeometry(Twips(left, top, kCaptionWidth, kFieldHeight));
  auto* field = new Field(this);
  field->setObjectName(QString::fromLatin1(name));
  field->setGeometry(Twips(left + kCaptionWidth, top, kFieldWidth, kFieldHeight));
  return field;
}

QLabel* FrmLogEntry::AddField(const char* caption, const char* name, int left, int row) {
  auto* field = AddRow<QLabel>(caption, name, left, row);
  field->setFrameShape(QFrame::Panel);
  field->setFrameShadow(QFrame::Sunken);
  return field;
}

QLineEdit* FrmLogEntry::AddBox(const char* caption, const char* name, int left, int row) {
  auto* box = AddRow<QLineEdit>(caption, name, left, row);
  // Needed for the quote replacement and the select-all on focus; a box made without it would get
  // neither.
  box->installEventFilter(this);
  return box;
}

void FrmLogEntry::Fill(const LogEntryRecord& entry) {
  m_latitude->setText(Q(entry.Latitude));
  m_longitude->setText(Q(entry.Longitude));
  m_course->setText(Q(entry.Course));
  m_speed->setText(Q(entry.Speed));
  m_waypoint->setText(Q(entry.NextWaypoint));
  m_range->setText(Q(entry.Range));
  m_bearing->setText(Q(entry.Bearing));
  m_logReading->setText(Q(entry.LogReading));
  m_windSpeed->setText(Q(entry.WindSpeed));
  m_windDirection->setText(Q(entry.WindDirection));
  m_barometer->setText(Q(entry.Barometer));
  m_narrative->setPlainText(NarrativeToBox(entry.Narrative));
}

// Covers just the five editable values and leaves the record's other members as they were. A box
// added to the form has to be handled both here and in Fill.
void FrmLogEntry::ReadTyped(LogEntryRecord& entry) const {
  entry.LogReading = Cp(m_logReading->text());
  entry.WindSpeed = Cp(m_windSpeed->text());
  entry.WindDirection = Cp(m_windDirection->text());
  entry.Barometer = Cp(m_barometer->text());
  entry.Narrative = NarrativeFromBox(m_narrative->toPlainText());
}

bool FrmLogEntry::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() == QStringLiteral("\"")) {
      // The log file has no escape for a double quote.
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->insert(QStringLiteral("'"));
      if (watched == m_narrative) m_narrative->insertPlainText(QStringLiteral("'"));
      // Reports the key as handled, so the box doesn't insert the original quote as well.
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_narrative && enter) {
      // Plain Enter in the narrative presses OK, so Ctrl+Enter is the way to type a line break.
      if (key->modifiers() & Qt::ControlModifier)
        m_narrative->insertPlainText(QStringLiteral("\n"));
      else
        m_ok->click();
      return true;
    }
  }
  if (event->type() == QEvent::FocusIn) {
    // Deferred to the next pass of the event loop, because the mouse press that brought the focus
    // is handled after this event and would drop the selection again.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    if (watched == m_narrative) QTimer::singleShot(0, m_narrative, &QPlainTextEdit::selectAll);
  }
  return DialogForm::eventFilter(watched, event);
}

std::string LogEntryCaption() {
  // Read once, so date and time belong to the same moment even around midnight.
  const QDateTime now = Platform::GetClock().LocalNow();
  const QLocale locale;
  return "Log Entry: " + Cp(locale.toString(now.date(), QLocale::ShortFormat)) + "  " +
         Cp(locale.toString(now.time(), QLocale::ShortFormat));
}

bool ShowFrmLogEntry(LogEntryRecord& entry) {
  bool ok = false;
  Platform::ErrorTail("ShowFrmLogEntry", [&] {
    // Unloaded on every way out, so each call starts with a fresh dialog.
    auto form = std::make_unique<FrmLogEntry>();
    form->setWindowTitle(Q(LogEntryCaption()));
    form->Fill(entry);
    Platform::GetPrompter().ShowModal(form.get(), "FrmLogEntry");
    if (form->Tag() != "OK") return;
    // Starts as a copy so that the values shown as labels survive. The caller's record is replaced
    // only after all boxes have been read, and ok is set last; on Cancel, or if reading throws,
    // the record is unchanged and ok stays false.
    LogEntryRecord typed = entry;
    form->ReadTyped(typed);
    entry = std::move(typed);
    ok = true;
  });
  return ok;
}

}  // namespace Logs
