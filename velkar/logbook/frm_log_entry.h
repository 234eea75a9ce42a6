// The log entry dialog: the vessel's values of the entry read-only in two
// columns, the five typed fields, Cancel and OK. Made anew for each entry
// and unloaded afterwards.
#pragma once

#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/logbook/logs.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Logs {

class FrmLogEntry : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmLogEntry(QWidget* parent = nullptr);

  // The entry's fields into the controls (Time is not shown).
  void Fill(const LogEntryRecord& entry);
  // The five typed fields back into the entry.
  void ReadTyped(LogEntryRecord& entry) const;

  QLineEdit* TxtLogReading() const { return m_logReading; }
  QLineEdit* TxtWindSpeed() const { return m_windSpeed; }
  QLineEdit* TxtWindDirection() const { return m_windDirection; }
  QLineEdit* TxtBarometer() const { return m_barometer; }
  QPlainTextEdit* TxtNarrative() const { return m_narrative; }
  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComCancel() const { return m_cancel; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class Field>
  Field* AddRow(const char* caption, const char* name, int left, int row);
  QLabel* AddField(const char* caption, const char* name, int left, int row);
  QLineEdit* AddBox(const char* caption, const char* name, int left, int row);

  QLabel* m_latitude;
  QLabel* m_longitude;
  QLabel* m_course;
  QLabel* m_speed;
  QLabel* m_waypoint;
  QLabel* m_bearing;
  QLabel* m_range;
  QLineEdit* m_logReading;
  QLineEdit* m_barometer;
  QLineEdit* m_windSpeed;
  QLineEdit* m_windDirection;
  QPlainTextEdit* m_narrative;
  QPushButton* m_cancel;
  QPushButton* m_ok;
};

// "Log Entry: " + today's date in the short date form + two spaces + the
// time in the short time form, in the default locale.
std::string LogEntryCaption();

}  // namespace Logs
