/*
 * Shows the properties of one datum as a sheet of pages. DatumProperties picks at most one datum
 * page by the datum's type, gives it the datum, lets OnInitDialog set formats and pictures and
 * OnSetActive fill in the values, and then adds the spheroid and projection pages. The maps on
 * some pages are drawn once in memory and registered under numbers, by which the pages later ask
 * for them. The datum is borrowed through plain pointers, so it must outlive the sheet.
 */
#include "geodetic/dialogs/datum_properties.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include <cmath>
#include <span>

#include "common/controls/control_support.h"
#include "geodetic/dialogs/datum_editor.h"
#include "geodetic/dialogs/projection_editor.h"
#include "geodetic/dialogs/spheroid_editor.h"
#include "geodetic/ntv2_grid.h"
#include "outside/controls/property_sheet.h"
#include "outside/controls/string_table.h"
#include "platform/text.h"

using namespace GeodeticDialogs;

namespace {

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// Pi/180 cut to 15 decimals; it serves the map drawing and the sine and cosine shown for a grid
// rotation.
constexpr double kShownDegToRad = 0.017453292519943;
// The three states of the OSTN02 grid as ShowGridState paints them: loaded, not loaded, loading.
const QColor kLoadedColour(204, 255, 204);
const QColor kNotLoadedColour(255, 153, 204);
const QColor kLoadingColour(255, 255, 153);

// ---- the pictures: plain outline maps drawn here, each with its grid's name

// Rough coast outlines, longitude and latitude in degrees.
const QPointF kUnitedStates[] = {
    {-124.7, 48.4}, {-124.0, 46.0}, {-124.2, 42.0}, {-120.5, 34.5}, {-117.1, 32.5}, {-111.0, 31.3}, {-106.5, 31.8},
    {-103.0, 29.0}, {-99.5, 26.5},  {-97.2, 25.9},  {-97.4, 27.8},  {-94.0, 29.6},  {-89.5, 29.2},  {-85.0, 29.7},
    {-83.0, 29.0},  {-81.0, 25.2},  {-80.0, 26.8},  {-81.3, 30.5},  {-76.0, 35.0},  {-75.5, 38.5},  {-74.0, 40.5},
    {-70.0, 41.6},  {-70.7, 43.0},  {-67.0, 44.8},  {-67.8, 47.1},  {-69.3, 47.4},  {-71.0, 45.0},  {-75.0, 45.0},
    {-79.0, 43.3},  {-83.0, 42.0},  {-82.5, 45.5},  {-84.5, 46.5},  {-88.0, 48.2},  {-95.0, 49.0},  {-123.0, 49.0}};
const QPointF kGreatBritain[] = {{-5.7, 50.0}, {-3.0, 50.6}, {1.4, 51.1},  {1.7, 52.7},  {0.2, 53.5},  {-0.2, 54.5},
                                 {-1.6, 55.6}, {-2.1, 57.7}, {-3.0, 58.6}, {-5.0, 58.6}, {-6.2, 57.5}, {-5.6, 56.3},
                                 {-5.0, 55.0}, {-3.0, 54.9}, {-3.4, 54.2}, {-3.0, 53.4}, {-4.6, 53.3}, {-4.2, 52.3},
                                 {-5.2, 51.7}, {-3.0, 51.5}, {-4.2, 51.2}};
const QPointF kCanada[] = {{-141.0, 60.0}, {-141.0, 69.6}, {-130.0, 70.0}, {-115.0, 68.5}, {-95.0, 68.0},
                           {-85.0, 69.5},  {-80.0, 63.0},  {-94.0, 59.0},  {-88.0, 55.5},  {-80.0, 55.0},
                           {-78.0, 62.0},  {-70.0, 61.0},  {-64.0, 60.0},  {-61.0, 56.0},  {-56.0, 52.0},
                           {-60.0, 47.0},  {-64.0, 44.0},  {-67.8, 47.1},  {-71.0, 45.0},  {-75.0, 45.0},
                           {-79.0, 43.3},  {-83.0, 42.0},  {-82.5, 45.5},  {-84.5, 46.5},  {-88.0, 48.2},
                           {-95.0, 49.0},  {-123.0, 49.0}, {-125.0, 50.0}, {-130.0, 54.5}, {-133.0, 58.0},
                           {-137.0, 59.0}};
const QPointF kNorway[] = {{5.0, 58.0},  {7.0, 58.0},  {8.5, 58.3},  {10.5, 59.1}, {11.4, 59.0}, {12.3, 60.5},
                           {12.2, 61.7}, {12.8, 64.0}, {14.1, 65.2}, {15.5, 66.2}, {17.9, 68.5}, {20.0, 69.0},
                           {21.5, 69.2}, {23.5, 68.6}, {25.8, 69.0}, {28.5, 69.8}, {31.0, 70.3}, {28.0, 71.1},
                           {24.0, 71.0}, {19.0, 70.2}, {15.0, 68.5}, {13.0, 67.0}, {11.5, 65.0}, {9.5, 63.8},
                           {7.0, 62.8},  {5.0, 62.0},  {5.0, 60.5},  {5.3, 59.0}};

// Selects the lines drawn over the land. Areas uses fixed latitudes that fit the Norwegian outline
// and no other.
enum class Marks { None, Parallels, Meridians, Areas };

// The outline on a light sea, fitted to the picture, with the lines the
// picture explains and its caption at the foot.
QImage OutlineMap(std::span<const QPointF> outline, const QString& caption, Marks marks, QSize size = {208, 120}) {
  // The limits start reversed, so the first point replaces all four. The outline must extend in
  // both directions, or the scale below divides by zero.
  double west = 180, east = -180, south = 90, north = -90;
  for (const QPointF& p : outline) {
    west = std::min(west, p.x());
    east = std::max(east, p.x());
    south = std::min(south, p.y());
    north = std::max(north, p.y());
  }
  // A degree of longitude shrinks with the cosine of the latitude, taken here at the middle of the
  // outline. Great Britain runs from 50.0 to 58.6, so the middle is 54.3 and a degree of longitude
  // is drawn about 0.58 times as wide as one of latitude.
  const double squeeze = std::cos((south + north) / 2 * kShownDegToRad);
  // Leaves 4 pixels above and 18 below, where the caption goes.
  const QRectF frame(6, 4, size.width() - 12, size.height() - 22);
  // The tighter direction decides, so the shape is kept. For Great Britain at 160 by 120 the frame
  // is 148 by 98: the width would allow about 32 pixels a degree, the height 98 / 8.6 = 11.4, and
  // 11.4 is used.
  const double scale = std::min(frame.width() / ((east - west) * squeeze), frame.height() / (north - south));
  const double left = frame.center().x() - (east - west) * squeeze * scale / 2;
  const double top = frame.center().y() - (north - south) * scale / 2;
  // Pixel rows count downwards, hence north minus latitude.
  auto at = [&](double lon, double lat) { return QPointF(left + (lon - west) * squeeze * scale, top + (north - lat) * scale); };
  QPainterPath land;
  for (size_t i = 0; i < outline.size(); ++i) {
    const QPointF p = at(outline[i].x(), outline[i].y());
    if (i == 0)
      land.moveTo(p);
    else
      land.lineTo(p);
  }
  land.closeSubpath();

  QImage image(size, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels until it is filled.
  image.fill(QColor(225, 238, 250));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(land, QColor(245, 240, 220));
  // Saved so that the clip to the land, which cuts the marks off at the coast, can be lifted again
  // before the border and caption are drawn.
  p.save();
  p.setClipPath(land);
  p.setPen(QPen(QColor(200, 90, 40), 1, Qt::DashLine));
  const int lines = 5;
  for (int i = 1; i <= lines && marks != Marks::None; ++i) {
    // Divides the extent into six equal parts, so the five lines fall inside it and none on its
    // edge.
    const double t = static_cast<double>(i) / (lines + 1);
    if (marks == Marks::Parallels) {
      const double lat = south + t * (north - south);
      // Slightly tilted, falling to the east. In the United States outline, from 25.2 to 49.0, the
      // third line has latitude 37.1 and runs from 37.7 in the west to 36.5 in the east.
      p.drawLine(at(west, lat + 0.6), at(east, lat - 0.6));
    } else if (marks == Marks::Meridians) {
      const double lon = west + t * (east - west);
      p.drawLine(at(lon - 1, north), at(lon + 1, south));
    }
  }
  if (marks == Marks::Areas) {
    // Four numbered areas, south to north.
    const double bounds[] = {south, 62.0, 65.0, 68.0, north};
    p.setPen(QPen(QColor(40, 40, 160), 1));
    for (int a = 0; a < 4; ++a) {
      // The first area has no line at its foot, as that is the edge of the outline.
      if (a > 0) p.drawLine(at(west, bounds[a]), at(east, bounds[a]));
      // The numbers move east going north, following the lean of the country so that they stay on
      // land.
      const double labelLongitude[] = {8.0, 11.5, 15.0, 24.0};
      const QPointF mid = at(labelLongitude[a], (bounds[a] + bounds[a + 1]) / 2);
      p.drawText(QRectF(mid.x() - 8, mid.y() - 7, 16, 14), Qt::AlignCenter, QString::number(a + 1));
    }
  }
  // Ends the clipping; the caption lies outside the land and would vanish otherwise.
  p.restore();
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.drawPath(land);
  QFont font = p.font();
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(30, 30, 90));
  p.drawText(QRectF(0, size.height() - 17, size.width(), 16), Qt::AlignCenter, caption);
  p.end();
  return image;
}

void RegisterPictures() {
  // A static local, so the drawing happens at the first call and later calls cost nothing, though
  // several page constructors ask for it. It cannot run at program start, because drawing text
  // needs the Qt application to exist.
  static const bool done = [] {
    // The numbers here are the ones the pages pass to SetBitmapId, and a change has to be made in
    // both places.
    Controls::RegisterBitmap(29224, OutlineMap(kUnitedStates, QStringLiteral("NADCON latitude"), Marks::Parallels));
    Controls::RegisterBitmap(29225, OutlineMap(kUnitedStates, QStringLiteral("NADCON longitude"), Marks::Meridians));
    Controls::RegisterBitmap(29227, OutlineMap(kGreatBritain, QStringLiteral("OSTN02"), Marks::None, {160, 120}));
    Controls::RegisterBitmap(29229, OutlineMap(kCanada, QStringLiteral("NTv2"), Marks::None, {180, 70}));
    Controls::RegisterBitmap(29228, OutlineMap(kNorway, QStringLiteral("NGO 1948"), Marks::None, {160, 100}));
    Controls::RegisterBitmap(29226, OutlineMap(kNorway, QStringLiteral("Areas"), Marks::Areas, {120, 150}));
    return true;
  }();
  (void)done;
}

template <class Page>
void PageSize(Page* page, const DialogUnits& du, const char* name) {
  page->setObjectName(QString::fromLatin1(name));
  page->setMinimumSize(du.Size(225, 100));
}

// The name static and the group box's type name, as every datum page shows them.
void ShowNames(CDatum& datum, QLabel* name, QGroupBox* typeBox) {
  // The type box may be null, for the Norwegian page has none.
  name->setText(Q(datum.GetDisplayName()));
  if (typeBox) typeBox->setTitle(Q(CDatum::TypeName(datum.GetType())));
}

}  // namespace

// ------------------------------------------------------ latitude/longitude

CGeogShiftPP::CGeogShiftPP() {
  const DialogUnits du(*this);
  PageSize(this, du, "CGeogShiftPP");
  m_typeBox = PageFrame(this, du, 28252, &m_name, 92, "Name");
  Group(this, du, "Shifts", 14, 26, 197, 62);
  const char* names[] = {"Latitude", "Longitude", "Height"};
  const char* units[] = {"Secs", "Secs", "m."};
  const int ids[] = {32324, 32325, 32387};
  for (int i = 0; i < 3; ++i) {
    const int y = 38 + 15 * i;
    Label(this, du, names[i], 24, y, 44, 10);
    m_values[i] = Place<CRealStatic>(this, du, ids[i], 70, y, 80, 10);
    m_values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label(this, du, units[i], 156, y, 24, 10);
  }
}

void CGeogShiftPP::OnInitDialog() {
  for (int i = 0; i < 3; ++i) {
    // The shifts in seconds get 4 decimals, the height in metres 3.
    m_values[i]->SetFormat(9, i < 2 ? 4 : 3);
    m_values[i]->SetPlusSign(true);
  }
}

bool CGeogShiftPP::OnSetActive() {
  if (!m_pDatum) return true;
  ShowNames(*m_pDatum, m_name, m_typeBox);
  m_values[0]->SetValue(m_pDatum->GetLatitudeShift());
  m_values[1]->SetValue(m_pDatum->GetLongitudeShift());
  m_values[2]->SetValue(m_pDatum->GetHeightShift());
  return true;
}

// ---------------------------------------------------------------- grid shifts

CGridShiftPP::CGridShiftPP() {
  const DialogUnits du(*this);
  PageSize(this, du, "CGridShiftPP");
  m_typeBox = PageFrame(this, du, 28252, &m_name, 92, "Name");
  Group(this, du, "Easting", 12, 24, 98, 64);
  Group(this, du, "Northing", 116, 24, 98, 64);
  Place<QLabel>(this, du, 28024, 16, 36, 28, 10)->setText(QStringLiteral("dE = "));
  Place<QLabel>(this, du, 28029, 120, 36, 28, 10)->setText(QStringLiteral("dN = "));
  m_dE = Place<CRealStatic>(this, du, 28023, 46, 36, 60, 10);
  m_dN = Place<CRealStatic>(this, du, 28028, 150, 36, 60, 10);
  const int labelIds[4] = {28003, 28006, 28008, 28014};
  const int valueIds[4] = {28002, 28005, 28007, 28013};
  const char* labels[4] = {"A = ", "B = ", "C = ", "cos(R) ="};
  for (int i = 0; i < 4; ++i) {
    // Fills column by column: A and B on the left under dE, the other two on the right under dN.
    // For i = 2 this gives x 120, y 52, and for i = 3 x 120, y 68.
    const int x = i < 2 ? 16 : 120, y = 52 + 16 * (i % 2);
    m_labels[i] = Place<QLabel>(this, du, labelIds[i], x, y, 28, 10);
    m_labels[i]->setText(QString::fromLatin1(labels[i]));
    m_values[i] = Place<CRealStatic>(this, du, valueIds[i], x + 30, y, 60, 10);
  }
  for (CRealStatic* v : {m_dE, m_dN, m_values[0], m_values[1], m_values[2], m_values[3]}) {
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NarrowFont(v);
  }
}

void CGridShiftPP::OnInitDialog() {
  // A non-zero number means the four coefficients A to D, zero a single rotation with a scale
  // factor. The datum has to be set before this runs, or the page gets the labels of the second
  // kind. OnSetActive makes the same test, and the two must agree for labels and values to match.
  const bool complex = m_pDatum && m_pDatum->GetNumber() != 0;
  for (CRealStatic* v : {m_dE, m_dN}) {
    v->SetFormat(12, 3);
    v->SetPlusSign(true);
  }
  for (int i : {0, 1, 3}) m_values[i]->SetPlusSign(true);
  // In the single case this place holds the scale factor, which is shown without a plus sign; as
  // coefficient C it carries one.
  m_values[2]->SetPlusSign(complex);
  const char* complexLabels[4] = {"A =", "B =", "C =", "D ="};
  const char* singleLabels[4] = {"R =", "sin(R) =", "SF =", "cos(R) ="};
  for (int i = 0; i < 4; ++i) {
    m_labels[i]->setText(QString::fromLatin1(complex ? complexLabels[i] : singleLabels[i]));
    // The rotation angle alone gets 7 decimals; coefficients, sine, cosine and scale factor get 9.
    m_values[i]->SetFormat(12, i == 0 && !complex ? 7 : 9);
  }
}

bool CGridShiftPP::OnSetActive() {
  if (!m_pDatum) return true;
  CDatum& d = *m_pDatum;
  ShowNames(d, m_name, m_typeBox);
  m_dE->SetValue(d.GetOriginEasting());
  m_dN->SetValue(d.GetOriginNorthing());
  if (d.GetNumber() != 0) {
    const double values[4] = {d.GetA(), d.GetB(), d.GetC(), d.GetD()};
    for (int i = 0; i < 4; ++i) m_values[i]->SetValue(values[i]);
  } else {
    // The rotation is in degrees and its sine and cosine are worked out just for display: 30 would
    // give 0.5 and 0.866025404.
    const double r = d.GetGridRotation();
    m_values[0]->SetValue(r);
    m_values[1]->SetValue(std::sin(r * kShownDegToRad));
    m_values[2]->SetValue(d.GetEastingScaleFactor());
    m_values[3]->SetValue(std::cos(r * kShownDegToRad));
  }
  return true;
}

// ------------------------------------------------------------------- NADCON

CNadconPP::CNadconPP() {
  // Precedes the SetBitmapId calls of OnInitDialog, which refer to the pictures registered here.
  RegisterPictures();
  const DialogUnits du(*this);
  PageSize(this, du, "CNadconPP");
  m_typeBox = PageFrame(this, du, 28252, &m_name, 94, "Name");
  m_pictures[0] = Place<CPictureStatic>(this, du, 32324, 7, 33, 104, 60);
  m_pictures[1] = Place<CPictureStatic>(this, du, 32325, 114, 33, 104, 60);
}

void CNadconPP::OnInitDialog() {
  m_pictures[0]->SetBitmapId(29224);
  m_pictures[1]->SetBitmapId(29225);
}

bool CNadconPP::OnSetActive() {
  if (m_pDatum) ShowNames(*m_pDatum, m_name, m_typeBox);
  return true;
}

// --------------------------------------------------------------------- NTv2

CNTv2PP::CNTv2PP() {
  RegisterPictures();
  const DialogUnits du(*this);
  PageSize(this, du, "CNTv2PP");
  setWindowTitle(QStringLiteral("NTv2 Datum"));
  m_picture = Place<CPictureStatic>(this, du, 28283, 7, 7, 79, 27);
  m_box = Place<CTextBox>(this, du, 28284, 121, 7, 97, 27);
  m_box->SetControlId(28284);
  // The notice is longer than the place the page has for it: it scrolls.
  m_notice = Place<QPlainTextEdit>(this, du, 32050, 7, 38, 211, 55);
  m_notice->setReadOnly(true);
  m_notice->setFrameShape(QFrame::NoFrame);
  m_notice->setBackgroundVisible(false);
}

// Needs no datum, so DatumProperties calls it directly and the page shows the same text for each
// NTv2 datum.
void CNTv2PP::OnInitDialog() {
  m_picture->SetBitmapId(29229);
  m_box->PreSubclassWindow();
  m_box->SetText("NTv2");
  // Paragraphs flow in the page's width: the text's own line ends within a
  // paragraph become blanks.
  QString notice = Q(GetNTv2Notice());
  // Paragraph breaks are parked as the character 1 while single line ends become blanks, then put
  // back: "a\nb\n\nc" turns into "a b\n\nc". The notice itself must not contain that character.
  notice.replace(QStringLiteral("\n\n"), QStringLiteral("\x01")).replace(QLatin1Char('\n'), QLatin1Char(' '));
  m_notice->setPlainText(notice.replace(QLatin1Char('\x01'), QStringLiteral("\n\n")).trimmed());
}

// ------------------------------------------------------------------- OSTN02

COSTN02PP::COSTN02PP() {
  RegisterPictures();
  const DialogUnits du(*this);
  PageSize(this, du, "COSTN02PP");
  m_typeBox = PageFrame(this, du, 28252, &m_name, 94, "Name");
  m_picture = Place<CPictureStatic>(this, du, 28267, 8, 34, 113, 59);
  m_state = Place<QLabel>(this, du, 32288, 134, 47, 84, 36);
  m_state->setAlignment(Qt::AlignCenter);
  // Polls the loading four times a second; the timer is set up here but runs between showEvent and
  // hideEvent.
  m_watch.setInterval(250);
  connect(&m_watch, &QTimer::timeout, this, &COSTN02PP::ShowGridState);
}

void COSTN02PP::OnInitDialog() { m_picture->SetBitmapId(29227); }

bool COSTN02PP::OnSetActive() {
  if (!m_pDatum) return true;
  ShowNames(*m_pDatum, m_name, m_typeBox);
  // Called at once, so the page need not wait for the first timer tick to show the state.
  ShowGridState();
  return true;
}

void COSTN02PP::ShowGridState() {
  if (!m_pDatum) return;
  const COsgbGrid& grid = m_pDatum->GetOsgbGrid();
  const COsgbThread* loader = grid.Loader();
  QString text;
  QColor colour;
  // Being loaded is tested first, so a finished grid shows as loaded whatever its loader still
  // reports. No loader, or one that is not running, counts as not loaded.
  if (grid.IsLoaded()) {
    text = QStringLiteral("\nOSTN02_OSGM02_GB\nFile Loaded");
    colour = kLoadedColour;
  } else if (loader && loader->IsRunning()) {
    const int32_t total = loader->Total();
    // A total of zero gives 0 and avoids the division. The factor 100.0 keeps the sum in floating
    // point, and the cast cuts the fraction off: 999 of 1000 shows 99.
    const int percent = total > 0 ? static_cast<int>(100.0 * loader->Count() / total) : 0;
    text = QStringLiteral("\nOSTN02_OSGM02_GB\nLoading %1%").arg(percent);
    colour = kLoadingColour;
  } else {
    text = QStringLiteral("\n1Km Grid Cell Data\nNOT Loaded");
    colour = kNotLoadedColour;
  }
  // Runs on every tick, so an unchanged text is not set again.
  if (m_state->text() != text) m_state->setText(text);
  SetBackground(m_state, colour);
}

// The watch is tied to visibility, so a page behind another tab does no polling.
void COSTN02PP::showEvent(QShowEvent* event) {
  CDisplayPage::showEvent(event);
  m_watch.start();
}

void COSTN02PP::hideEvent(QHideEvent* event) {
  m_watch.stop();
  CDisplayPage::hideEvent(event);
}

// ---------------------------------------------------------------- Norwegian

CStatensKartverkPP::CStatensKartverkPP() {
  RegisterPictures();
  const DialogUnits du(*this);
  PageSize(this, du, "CStatensKartverkPP");
  m_logo = Place<CPictureStatic>(this, du, 28174, 38, 7, 79, 49);
  m_map = Place<CPictureStatic>(this, du, 28268, 147, 7, 71, 86);
  m_name = Place<QLabel>(this, du, 32155, 7, 70, 131, 12);
  m_name->setAlignment(Qt::AlignCenter);
}

void CStatensKartverkPP::OnInitDialog() {
  m_logo->SetBitmapId(29228);
  m_map->SetBitmapId(29226);
}

bool CStatensKartverkPP::OnSetActive() {
  // Passes no type box, as this page shows the name alone.
  if (m_pDatum) ShowNames(*m_pDatum, m_name, nullptr);
  return true;
}

// ---------------------------------------------------------------- the sheet

void DatumProperties(CDatum* datum, bool flag) {
  if (!datum) return;
  // One page of each kind is built, though at most one is added. They are locals because the sheet
  // is given their addresses and needs them until AddProperties returns.
  CDatumPP helmert;
  COSTN02PP osgb;
  CNadconPP nadcon;
  CNTv2PP ntv2;
  CStatensKartverkPP norwegian;
  CGeogShiftPP geog;
  CGridShiftPP grid;
  CSpheroidPP fromSpheroid, toSpheroid;
  ProjectionPages fromPages, toPages;
  CMyPropertySheet sheet(ControlsLibrary::LoadString(41622), 1, nullptr, 0);

  const std::string datumTitle = ControlsLibrary::LoadString(40667);
  CDisplayPage* page = nullptr;
  // A generic lambda, since each page class has its own m_pDatum. The datum is set before
  // OnInitDialog because CGridShiftPP chooses its labels from it.
  auto choose = [&](auto& chosen) {
    chosen.m_pDatum = datum;
    chosen.OnInitDialog();
    page = &chosen;
  };
  switch (datum->GetType()) {
    case DATUM_WGS84:
    case DATUM_OTHER:
    case DATUM_USER:
      choose(helmert);
      break;
    case DATUM_OSGB:
      choose(osgb);
      break;
    case DATUM_NORWEGIAN:
      // A numbered Norwegian datum is shown by its seven parameters; number 0 gets the page with
      // the maps.
      if (datum->GetNumber() != 0)
        choose(helmert);
      else
        choose(norwegian);
      break;
    case DATUM_NADCON:
      choose(nadcon);
      break;
    case DATUM_NTV2:  // the notice alone, nothing of the datum
      ntv2.OnInitDialog();
      page = &ntv2;
      break;
    case DATUM_LATLON:
      choose(geog);
      break;
    case DATUM_GRID:
      choose(grid);
      break;
    default:  // no datum shift: no datum page
      break;
  }
  if (page) {
    page->SetTitle(datumTitle);
    // Called by hand to fill in the values before the page joins the sheet.
    page->OnSetActive();
    sheet.AddPage(page);
  }

  // The datum is its own from spheroid, so it is passed as it stands. The flag changes the titles
  // here and further down leaves out the from projection.
  fromSpheroid.m_pSpheroid = datum;
  fromSpheroid.SetTitle(ControlsLibrary::LoadString(flag ? 41056 : 41019));
  toSpheroid.m_pSpheroid = datum->GetToSpheroid();
  toSpheroid.SetTitle(ControlsLibrary::LoadString(flag ? 41274 : 42078));
  for (CSpheroidPP* s : {&fromSpheroid, &toSpheroid}) {
    s->OnInitDialog();
    s->OnSetActive();
    sheet.AddPage(s);
  }
  if (!flag) sheet.AddPage(fromPages.For(datum->GetFromProjection(), ControlsLibrary::LoadString(41018)));
  // The to projection may be missing, and then the sheet ends with the pages before it.
  if (CProjection* to = datum->GetToProjection())
    sheet.AddPage(toPages.For(to, ControlsLibrary::LoadString(flag ? 41273 : 42077)));
  AddProperties(&sheet, 136, nullptr);
}
