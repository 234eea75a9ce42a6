// The yearly tide tables of one standard port, printed as printed tide
// tables are laid out: three pages of four months, each day with its
// number, weekday, moon phase and up to four high and low waters. The
// dialog only offers Print and Preview once the user has ticked "I Agree";
// the Print library runs the job and calls OnPreparePrinting and OnPrint.
#pragma once

#include <string>

#include "outside/print/print_preview_dialog.h"
#include "platform/dc.h"
#include "tide/tide_api.h"

class CNP159;
class CTidalPort;
struct HiLowDef;
class QCheckBox;
class QPushButton;

// The zone of a port as the tables and the port pages show it: "hh:mm" of
// UT minus the zone time, with a leading "-" for a zone east of UT.
TIDE_API std::string FormatZoneOffset(double zoneOffset);

class TIDE_API CTideTablesPrintPreviewDlg : public CPrintPreviewDialog {
  Q_OBJECT

 public:
  static constexpr int kDialogId = 19022;
  static constexpr int kAgreeId = 19721;
  // The narrow sans the page is set in, and its size in points.
  static const char* const DefaultFont;
  static constexpr int DefaultPointSize = 8;
  // The phases the engine reports for a date (1 new .. 4 last quarter).
  enum MoonPhase { NoMoon = 0, NewMoon = 1, FirstQuarter = 2, FullMoon = 3, LastQuarter = 4 };
  static constexpr int kPages = 3;
  static constexpr int kMaxWatersPerDay = 4;

  // The engine's current port and year at this moment are the ones printed.
  explicit CTideTablesPrintPreviewDlg(CNP159* engine, QWidget* parent = nullptr);
  ~CTideTablesPrintPreviewDlg() override;

  void OnInitDialog();
  // Through the prompter (form "CTideTablesPrintPreviewDlg").
  int DoModal();
  // Print and Preview are shown only while "I Agree" is ticked.
  void OnAgreeCheck();
  // Print and Preview do nothing until the user has agreed.
  bool OnCommand(int id) override;
  void DoDataExchange(bool saveAndValidate) override;

  QCheckBox* AgreeCheck() const { return m_agree; }
  QPushButton* PrintButton() const { return m_print; }
  QPushButton* PreviewButton() const { return m_preview; }
  const CTidalPort* Port() const { return m_pPort; }

  // What one day row prints: the waters that fall in the day (port zone
  // time, 00:00 belongs to the day, 24:00 to the next), at most four.
  static int WatersOfDay(const CTidalPort& port, int day, int month, int year, const HiLowDef* out[kMaxWatersPerDay]);
  // "M", "TU", "W", "TH", "F", "SA", "SU".
  static std::string WeekdayText(int day, int month, int year);

 protected:
  // Three pages; refused with a message when there is no port to print.
  bool OnPreparePrinting(CPrintInfo* info) override;
  void OnPrint(Platform::Dc* dc, CPrintInfo* info) override;

 private:
  using Rect = Platform::Rect;
  void Draw(Platform::Dc* dc, Rect rect);
  void DrawPageHeader(Platform::Dc* dc, Rect rect);
  void DrawPageContent(Platform::Dc* dc, Rect rect);
  void DrawPageFooter(Platform::Dc* dc, Rect rect);
  void DrawTitle(Platform::Dc* dc, Rect rect);
  void DrawPortLocation(Platform::Dc* dc, Rect rect);
  void DrawHiLoHeader(Platform::Dc* dc, Rect rect);
  void DrawTimeZoneIndicator(Platform::Dc* dc, Rect rect);
  void DrawTimeZoneLabel(Platform::Dc* dc, Rect rect);
  void DrawTimeZone(Platform::Dc* dc, Rect rect);
  void DrawHiLoDesc(Platform::Dc* dc, Rect rect);
  void DrawYearIndicator(Platform::Dc* dc, Rect rect);
  void DrawYearLabel(Platform::Dc* dc, Rect rect);
  void DrawYear(Platform::Dc* dc, Rect rect);
  void DrawHiLoMonth(Platform::Dc* dc, Rect rect, int month);
  void DrawHiLoMonHeader(Platform::Dc* dc, Rect rect, int month);
  void DrawMonName(Platform::Dc* dc, Rect rect, int month);
  void DrawMonColNames(Platform::Dc* dc, Rect rect, int month);
  void DrawHiLoMonData(Platform::Dc* dc, Rect rect, int month);
  void DrawHiLoMon1stHalf(Platform::Dc* dc, Rect rect, int month);
  void DrawHiLoMon2ndHalf(Platform::Dc* dc, Rect rect, int month);
  void DrawHiLoDay(Platform::Dc* dc, Rect rect, int month, int day);
  void DrawDay(Platform::Dc* dc, Rect rect, int month, int day);
  void DrawDayNum(Platform::Dc* dc, Rect rect, int month, int day);
  void DrawDayName(Platform::Dc* dc, Rect rect, int month, int day);
  void DrawMoon(Platform::Dc* dc, Rect rect, int month, int day);
  void DrawHiLoDayData(Platform::Dc* dc, Rect rect, int month, int day);
  // One water of a day, in its fifth of the row: the time from the day's
  // start in the left half, the height in the right.
  void DrawTimeHeight(Platform::Dc* dc, Rect rect, const HiLowDef& water, double dayStart);
  void DrawTime(Platform::Dc* dc, Rect rect, double secondsOfDay);
  void DrawHeight(Platform::Dc* dc, Rect rect, double height);
  void DrawFooterNotes(Platform::Dc* dc, Rect rect);
  void DrawPageNumber(Platform::Dc* dc, Rect rect);
  // One line of text in `rect`, vertically centred, aligned by `align`
  // (Dt::Left, Dt::Center or Dt::Right), in the page font changed by
  // `weight` (0 keeps it) and `scale` of its height.
  void Text(Platform::Dc* dc, Rect rect, const std::string& text, int align, int weight = 0, double scale = 1.0);

  CNP159* m_pNP159;
  CTidalPort* m_pPort;
  int m_Year;
  CPrintInfo* m_pInfo = nullptr;  // while a page is drawn
  Platform::FontChoice m_pageFont;
  QCheckBox* m_agree;
  QPushButton* m_print;
  QPushButton* m_preview;
};
