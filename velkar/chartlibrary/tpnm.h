// The TPNM module: the temporary and preliminary notices to mariners that
// update CDs bring. Each notice is a text file named yy_nnnnn.txt in the
// chart data folder's "Temp_nm" folder (chart notices) or its "General"
// sub-folder (general notices); the Dat folder's tpnmc.dat and tpnmg.dat
// index them by year and number with the first line of each as its title.
// The chart information window lists the open chart's notices and the
// general ones, and shows a notice's text in FrmTPNM.
#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <string>
#include <vector>

#include "velkar/foundation/ui/dialog_form.h"

namespace TPNM {

struct NoticeIndexRecord {
  int16_t Year = 0;    // the two-character year 05 is 5
  int32_t Number = 0;  // the five characters 00123 are 123
  std::string Title;   // the notice's first line, double quotes as apostrophes
};

struct State {
  // Entry 0 of each index is the empty record and is never listed.
  std::vector<NoticeIndexRecord> chartIndex{1};
  std::vector<NoticeIndexRecord> generalIndex{1};
  // For each row of ListChartNM (row 1 first), the chart index entry it shows.
  std::vector<int16_t> rowMap;
};
State& S();
void Reset();

// The notice window: one borderless multi-line text box filling it.
class FrmTPNM : public Common::DialogForm {
 public:
  explicit FrmTPNM(QWidget* parent = nullptr);
  QPlainTextEdit* TxtTPNM() const { return m_text; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* m_text;
};

// Start-up: both indexes to entry 0 alone, then ReadTPNMDat.
void InitTPNM();
// Replaces each index by entry 0 and the lines of its file; a missing file
// leaves entry 0 alone. A line whose year or number is not a decimal number
// is skipped and logged.
void ReadTPNMDat();

// The rows of the two notice lists.
struct NoticeRows {
  std::vector<std::string> chart;    // "None" alone when the chart names no notice
  std::vector<std::string> general;
};
// The rows for a chart's notice codes (9 characters: 3-4 the year, 5-9 the
// number); rebuilds the row map.
NoticeRows ListTPNM(const std::vector<std::string>& codes);
// Shows the notice of a row (from 1) of the chart ("Chart") or general
// ("General") list in FrmTPNM, modally. A notice file that is missing or
// empty is reported under "ShowTPNM" and no window opens.
void ShowTPNM(const std::string& kind, int16_t row);
// Rewrites both index files from the notice files present, then reads them.
void CreateTPNMDat();

// Fills start-up's InitTPNM and the chart information window's notice lists.
void Install();

}  // namespace TPNM
