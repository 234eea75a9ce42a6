/*
 * Builds the chart information window and carries out the popup menu commands for one stored WGS84
 * point. SetChartPopupPoint puts the point in the state, and the magnetic variation, tidal stream,
 * zoom and scale commands read it there, so it has to be set before they run. ShowChartInfo works
 * from the open chart instead: it fills a form's labels by name from the header, the current plan
 * and the catalogue, then shows the form modally. Both scale commands share one search over the
 * charts covering the point, then open the chart found and show the point in it.
 */
#include "velkar/chartdisplay/chart_info.h"

#include <QGroupBox>
#include <QPushButton>
#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/tables.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navcalc/tides.h"

namespace ChartInfo {

namespace {

using ChartFields::Fixed;
using ChartFields::Mid;
using ChartFields::Trim;

void Inform(const std::string& text, const std::string& title) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Information, title);
}

// Places a heading in the left column and an empty value label beside it, both owned by the page.
// The value label is the one returned, so a caller can give it more room, and it carries the
// object name by which FrmChartInfo::Label finds it later.
QLabel* AddLabel(QWidget* page, const char* name, int top, const char* caption) {
  auto* heading = new QLabel(QString::fromLatin1(caption), page);
  heading->setGeometry(Common::DialogForm::Twips(120, top, 2160, 285));
  heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* label = new QLabel(page);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(Common::DialogForm::Twips(2340, top, 4500, 285));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// Edition date yyyymmdd as yyyy/mm/dd, taken by its columns whatever they hold.
std::string EditionDateText(const std::string& date) {
  // For "20040315" the pieces are "2004", "03" and "15", giving "2004/03/15". The last piece is
  // taken from the end of the text; a text under two characters is used whole, since substr would
  // otherwise start out of range.
  const std::string right = date.size() >= 2 ? date.substr(date.size() - 2) : date;
  return Mid(date, 1, 4) + "/" + Mid(date, 5, 2) + "/" + right;
}

// A shift text (sign and minutes) in words.
std::string ShiftText(const std::string& shift, const char* positive, const char* negative) {
  // "+1.5" with the latitude words gives "1.5 minutes of latitude North". Only a plus sign picks
  // the positive words; anything else picks the negative ones.
  const std::string sign = Mid(shift, 1, 1);
  return Vb::CStr(Vb::Val(ChartFields::MidToEnd(shift, 2))) + (sign == "+" ? positive : negative);
}

// Scale in (larger scale) or out (smaller scale) at the popup point.
void ChartScale(bool out) {
  if (Chart::IsNoChart()) return;
  std::string candidate;
  double best = 0;
  // The search needs a number to compare with. When the plan scale is not numeric no chart is
  // looked at, candidate stays empty and the user gets the message below.
  const std::string scaleText = Chart::GetCurrentPlanScale();
  if (Vb::IsNumeric(scaleText)) {
    const double d = Vb::RoundEven(Vb::Val(scaleText));
    std::vector<std::string> numbers;
    ChartCat::ChartSelectFromLL(S().popupPoint, numbers);
    const std::string open = Trim(Chart::GetChartNumber());
    // Entry 0 is not a chart, so the walk starts at 1. Both numbers are trimmed before the open
    // chart is passed over, so padding cannot make them differ.
    for (size_t k = 1; k < numbers.size(); ++k) {
      if (Trim(numbers[k]) == open) continue;
      ChartListRecord record;
      if (ChartLibraryServices::FindChartInSet(Fixed(numbers[k], 8), record, 1) != -1) continue;
      // A scale text such as "1:50000" is compared by the part after the colon. Without a colon
      // the value stays at 999999999, which in effect rules the chart out when scaling in and
      // makes it the last choice when scaling out.
      double f = 999999999;
      const auto colon = record.scaleText.find(':');
      if (colon != std::string::npos) f = Vb::RoundEven(Vb::Val(record.scaleText.substr(colon + 1)));
      // A larger denominator is a smaller scale. With 50000 open and charts of 20000, 30000 and
      // 150000 at the point, scaling in sees 30000, 20000 and -100000 and takes the 30000 chart;
      // scaling out finds only the 150000 chart positive. An equal scale gives 0 and is dropped,
      // and on a tie the chart found first stays.
      const double difference = out ? f - d : d - f;
      if (difference > 0 && (candidate.empty() || difference < best)) {
        candidate = Fixed(record.chartNumber.empty() ? numbers[k] : record.chartNumber, 8);
        best = difference;
      }
    }
  }
  if (candidate.empty()) {
    Inform("There are no charts of a suitable scale curently installed.", "Chart Scale Out");
    return;
  }
  PositionRecord position;
  position.wgs84 = S().popupPoint;
  PositionServices::PlaceWGS84Position(position);
  Chart::NewChart(candidate);
  // Placed a second time because NewChart changes which chart is open, and the position shown next
  // has to belong to that chart.
  PositionServices::PlaceWGS84Position(position);
  PositionServices::ShowHiResAtPosition(position);
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

void SetChartPopupPoint(const GeoPosition& wgs84) { S().popupPoint = wgs84; }

FrmChartInfo::FrmChartInfo(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmChartInfo"));
  setWindowTitle(QStringLiteral("Chart Information"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(7560, 5160);
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("TabChartInfo"));
  m_tabs->setGeometry(Twips(120, 120, 7320, 4320));

  auto* general = new QWidget;
  // AddLabel makes value labels 285 twips high; a title may wrap, so its box is enlarged to 870.
  AddLabel(general, "LabTitle", 240, "Title:")->setGeometry(Twips(2340, 240, 4500, 870));
  AddLabel(general, "LabScale", 1200, "Scale:");
  AddLabel(general, "LabDepthUnits", 1560, "Depth Units:");
  AddLabel(general, "LabSpecialWarnings", 1920, "Special Warnings:")->setGeometry(Twips(2340, 1920, 4500, 1800));
  m_tabs->addTab(general, QStringLiteral("General"));

  auto* correction = new QWidget;
  AddLabel(correction, "LabCountry", 240, "Country:");
  AddLabel(correction, "LabNumber", 600, "Chart Number:");
  AddLabel(correction, "LabEditionDate", 960, "Edition Date:");
  AddLabel(correction, "LabPubDate", 1320, "Update Data:");
  AddLabel(correction, "LabLatestNMNO", 1680, "Latest Notice:");
  AddLabel(correction, "LabWeekNo", 2040, "State of Correction:")->setGeometry(Twips(2340, 2040, 4500, 600));
  m_tabs->addTab(correction, QStringLiteral("State of Correction"));

  auto* datums = new QWidget;
  AddLabel(datums, "LabHorizDatum", 240, "Horizontal Datum:");
  AddLabel(datums, "LabDepthDatum", 600, "Depth Datum:");
  AddLabel(datums, "LabWGSShiftNS", 960, "WGS84 Shift N/S:");
  AddLabel(datums, "LabWGSShiftEW", 1320, "WGS84 Shift E/W:");
  AddLabel(datums, "LabShiftSource", 1680, "Shift Source:")->setGeometry(Twips(2340, 1680, 4500, 870));
  auto* note = new QLabel(QStringLiteral("When shift data is available, geographical positions are shown "
                                         "relative to the local chart datum."),
                          datums);
  note->setWordWrap(true);
  note->setGeometry(Twips(120, 2760, 6840, 600));
  m_tabs->addTab(datums, QStringLiteral("Datums"));

  auto* notices = new QWidget;
  auto* chartFrame = new QGroupBox(QStringLiteral("Pertaining to this chart"), notices);
  chartFrame->setGeometry(Twips(120, 120, 3360, 3600));
  m_chartNM = new QListWidget(chartFrame);
  m_chartNM->setObjectName(QStringLiteral("ListChartNM"));
  m_chartNM->setGeometry(Twips(120, 300, 3120, 3180));
  auto* generalFrame = new QGroupBox(QStringLiteral("General"), notices);
  generalFrame->setGeometry(Twips(3600, 120, 3360, 3600));
  m_generalNM = new QListWidget(generalFrame);
  m_generalNM->setObjectName(QStringLiteral("ListGeneralNM"));
  m_generalNM->setGeometry(Twips(120, 300, 3120, 3180));
  m_tabs->addTab(notices, QStringLiteral("Notices to Mariners"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ComOK"));
  ok->setGeometry(Twips(6240, 4560, 1200, 375));
  ok->setDefault(true);
  // OK hides the window and leaves it alive: the form is a local object of ShowChartInfo, which
  // destroys it on return.
  connect(ok, &QPushButton::clicked, this, [this] {
    SetTag("OK");
    hide();
  });
  StandardLoad();
}

QLabel* FrmChartInfo::Label(const std::string& name) const {
  // findChild searches the whole widget tree, so labels are found on the tab pages although the
  // pages, not the form, are their direct parents.
  return findChild<QLabel*>(QString::fromStdString(name));
}

void ShowChartInfo() {
  if (Chart::IsNoChart()) return;
  MainWindowServices::SetMouseMode(1);
  const ChartHeaderRecord& header = Chart::S().header;
  const int16_t plan = Chart::S().currentPlan;
  // A plan index outside the list leaves p as a default record, so the window still opens, with
  // its plan fields at their defaults.
  PlanRecord p;
  if (plan >= 0 && static_cast<size_t>(plan) < header.plans.size()) p = header.plans[static_cast<size_t>(plan)];

  FrmChartInfo form;
  // The pointer refers to a local object, so it is valid only until the reset at the end. It has
  // to be set before ListTPNM, which is not handed the form.
  S().form = &form;
  // A name passed here must be one the constructor gave to AddLabel, since Label gives nullptr for
  // others.
  auto set = [&form](const char* name, const std::string& text) {
    form.Label(name)->setText(Platform::Text::FromCp1252(text));
  };
  set("LabTitle", ChartFields::Trim(p.title));
  set("LabScale", "1:" + Vb::Format(Vb::Val(Chart::GetCurrentPlanScale()), "#########"));
  set("LabDepthUnits", Tables::DepthUnitsName(p.depthUnits));
  set("LabSpecialWarnings", header.specialWarnings);

  set("LabCountry", Tables::CountryName(header.countryCode));
  set("LabNumber", header.chartNumber);
  set("LabEditionDate", EditionDateText(header.editionDate));
  set("LabPubDate", ChartLibraryServices::GetPubDateText());
  const std::string number = GenFuncs::GetChartNumberFromPath(Chart::GetChartFile());
  const std::string q = ChartCat::GetChartCatLatestNotice(Globals::S().ChartFolder, number);
  // A notice such as "200401234" is split into its last five digits and its first four, giving
  // "No. 1234 of 2004"; Val drops the leading zero. An empty or zero notice reads as none issued.
  if (Vb::Val(q) != 0) {
    const std::string lastFive = q.size() >= 5 ? q.substr(q.size() - 5) : q;
    set("LabLatestNMNO", "No. " + Vb::Format(Vb::Val(lastFive), "####0") + " of " + Mid(q, 1, 4));
  } else {
    set("LabLatestNMNO", "None issued since chart edition date.");
  }
  set("LabWeekNo", ChartLibraryServices::GetCorrectionState(number));

  set("LabHorizDatum", Tables::HorizontalDatumName(p.horizontalDatum));
  set("LabDepthDatum", Tables::VerticalDatumName(p.verticalDatum));
  if (Chart::IsShiftData(plan) != 0) {
    const WGS84ShiftRecord shift = Chart::GetWGS84(plan);
    set("LabWGSShiftNS", ShiftText(shift.latShift, " minutes of latitude North", " minutes of latitude South"));
    set("LabWGSShiftEW", ShiftText(shift.lonShift, " minutes of longitude East", " minutes of longitude West"));
    set("LabShiftSource", "VOZE Dataset");
  } else {
    set("LabWGSShiftNS", "N/A");
    set("LabWGSShiftEW", "N/A");
    set("LabShiftSource",
        "No shift data available, satellite positions cannot be accurately related to this chart.");
  }
  form.ListChartNM()->setEnabled(true);
  form.ListGeneralNM()->setEnabled(true);
  ChartLibraryServices::ListTPNM();
  Platform::GetPrompter().ShowModal(&form, "FrmChartInfo");
  S().form = nullptr;
}

void ShowMagVarAtPoint() {
  float variation = 0;
  // Without a variation for the point nothing is shown. The sign moves into the letter: -2.5 reads
  // "2.5 W", and exactly 0 reads "0.0 E".
  if (!MagVar::GetMagVar(S().popupPoint, variation)) return;
  Inform("The magnetic variation at this point is " + Vb::Format(std::fabs(variation), "0.0") +
             (variation >= 0 ? " E" : " W"),
         "Magnetic Variation");
}

void ShowTidalStreamAtPoint() {
  Tides::TideStreamSource* streams = Tides::GetTideStreamSource();
  if (!streams) return;
  // The message says "now", so the source gets the clock's time before it is asked for the stream.
  streams->SetTideStreamTime(Platform::GetClock().Now());
  float rate = 0, set = 0;
  if (!streams->GetTideStream(S().popupPoint, rate, set)) return;
  Inform("The Tidal Stream at this point now is " + Vb::Format(std::fabs(rate), "##0.0") + " Kts at " +
             Vb::Format(set, "###0") + " Deg T",
         "Tidal Stream");
}

void ZoomToChartAtPoint() {
  PositionRecord position;
  position.wgs84 = S().popupPoint;
  PositionServices::PlaceWGS84Position(position);
  Zooming::ZoomToChart(position);
}

void ChartScaleOut() { ChartScale(true); }
void ChartScaleIn() { ChartScale(false); }

}  // namespace ChartInfo
