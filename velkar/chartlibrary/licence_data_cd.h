// The LicenceDataCD module and its window FrmLicenceDataCD: the edition data
// that a chart CD or an update CD in the drive carries for its charts (issue
// dates of the header and of the catalogue, notice numbers, version and
// issue number), for one chart looked up by number or for every chart of the
// CD. The viewer only reads the CD; the catalogue's records are read at the
// byte offsets its Chart.PTR gives, and an entry that points outside the
// data or is too short is left out with one message for the whole reading.
#pragma once

#include <QComboBox>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/dialog_form.h"

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace Common {
class PictureBox;
}

namespace LicenceDataCD {

// One chart's data in the viewer's column order.
struct CDChartDataRecord {
  std::string Number;          // the catalogue's 8 characters as they stand
  std::string FileIssueDate;   // short date
  std::string ChartIssueDate;  // short date
  std::string NtoMNo;          // yyyy_nnnnn
  std::string UpdateNtoMNo;    // yyyy_nnnnn (update CDs only)
  std::string Version;         // 3 characters as they stand
  std::string IssueNumber;     // 3 characters as they stand
  bool operator==(const CDChartDataRecord&) const = default;
};

// "yyyymmdd" as the system's short date; "" when it is no date.
std::string DateText(const std::string& yyyymmdd);
// Nine characters (year and number) as "yyyy_nnnnn"; "" for a blank field.
std::string NoticeText(const std::string& nine);

class FrmLicenceDataCD : public Common::DialogForm {
 public:
  explicit FrmLicenceDataCD(QWidget* parent = nullptr);
  ~FrmLicenceDataCD() override;
  QComboBox* ComboList() const { return m_list; }
  QLineEdit* TxtSearch() const { return m_search; }
  QPushButton* ComSearch() const { return m_searchButton; }
  Common::PictureBox* PicLicenceData() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* m_list;
  QLineEdit* m_search;
  QPushButton* m_searchButton;
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
};

struct State {
  // Entry 0 stays empty; the rows are 1 to n.
  std::vector<CDChartDataRecord> cdList;
  // The last single-chart result, kept for the program's run.
  CDChartDataRecord single;
  Common::cListBox grid;
  FrmLicenceDataCD* form = nullptr;  // while the window exists
};
State& S();
void Reset();

// Asks for the CD's folder (`path`, set with its trailing separator) and
// returns the CD's 10-character identifier, or "" when the user gave up.
std::string IsVozeCD(std::string& path);
bool ReadAllChartCDData(const std::string& path, const std::string& id);
bool ReadAllUpdateCDData(const std::string& path, const std::string& id);
bool ReadAllData();
bool AskReadAllData();
void SingleChartSearch(const std::string& typed);
void FindChartInCDList(const std::string& text);
void FillCDChartList();
void InitCDChartList();
void FreeCDChartList();
void ShowCDChartData();

// The first line of the catalogue record at a byte offset (from 0) of
// Chart.CAT, the offset as read from Chart.PTR; nullopt when it lies outside
// the file (checked on the number, before it becomes an integer).
std::optional<std::string> ReadRecordLine(const std::filesystem::path& chartCat, double offset);

// Fills the validation dialog's "CD Licence Data".
void Install();

}  // namespace LicenceDataCD
