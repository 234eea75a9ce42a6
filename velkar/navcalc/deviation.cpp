/*
 * Keeps the compass deviation card: 36 values, one for every 10 degrees of magnetic heading, and
 * in entry 36 the largest absolute value among them. The card is read from and saved to
 * deviate.dat, interpolated for a magnetic or a compass heading, and drawn as a curve. The dialog
 * edits a separate work copy, which reaches the table only when it is closed with OK. Whatever
 * changes the table has to recompute entry 36, because both InitDeviation and the scale of the
 * curve rely on it.
 */
#include "velkar/navcalc/deviation.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/navcalc/frm_deviation.h"
#include "velkar/navcalc/nav_env.h"
#include "velkar/navcalc/nav_types.h"

namespace Deviation {

namespace {

State g_state;

// The card as it is spelled in the folder, or "deviate.dat" when there is none.
std::filesystem::path DeviateDatPath() {
  return Platform::Fs::Resolve(NavCalc::ProgramDatFolder(), "deviate.dat");
}

void RecomputeLargest(DeviationTableType& t) {
  t[36] = 0.0f;
  for (int i = 0; i < 36; ++i)
    if (std::fabs(t[i]) > t[36]) t[36] = std::fabs(t[i]);
}

}  // namespace

// Gives the shortest text that reads back as the same float, with a point as decimal sign in any
// locale: 0.1f becomes "0.1".
std::string EntryText(float value) {
  char buf[32];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

State& S() { return g_state; }
// Also forgets the picture and its refresh callback, so SetDeviationPicture has to be called again
// before a curve can be drawn.
void Reset() { g_state = State(); }

void InitDeviation() {
  // A largest value other than 0 means a card is already loaded. A card of zeros is therefore read
  // again on each call, and a missing file leaves the table as it is.
  if (S().DeviationTable[36] != 0.0f) return;
  if (!Platform::Fs::Find(NavCalc::ProgramDatFolder(), "deviate.dat")) return;
  ReadDeviateDat();
}

void ReadDeviateDat() {
  DeviationTableType& t = S().DeviationTable;
  // Entry 36 is always recomputed, also after a fault part way.
  Platform::ScopeGuard largest([&t] { RecomputeLargest(t); });
  Platform::ErrorTail("ReadDeviateDat", [&] {
    const std::filesystem::path path = DeviateDatPath();
    const std::string text = Platform::Fs::ReadAll(path);
    // Read into a copy: the values before a type or count fault are kept,
    // a card with a deviation out of range is not taken at all.
    DeviationTableType card = t;
    // Runs on a normal end as well as on a fault. The copy starts from the current table, so a
    // short card replaces only its first entries. This guard fires before the outer one, which
    // then recomputes entry 36 from the new values.
    Platform::ScopeGuard keep([&t, &card] { t = card; });
    size_t i = 0;
    size_t lineStart = 0;
    int line = 1;
    int index = 0;
    const auto isSep = [](char c) {
      return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
    };
    while (i < text.size()) {
      while (i < text.size() && isSep(text[i])) ++i;
      const size_t start = i;
      while (i < text.size() && !isSep(text[i])) ++i;
      if (i == start) break;
      // Catches up from the previous token to this one, counting line ends; the number is needed
      // only for the message below.
      for (; lineStart < start; ++lineStart)
        if (text[lineStart] == '\n') ++line;
      const std::string_view token(text.data() + start, i - start);
      if (!Vb::IsNumeric(token)) Platform::Raise(13);  // Type mismatch
      // Up to 37 values are accepted, the last being the stored largest; the 38th raises the
      // error.
      if (index > 36) Platform::Raise(9);               // Subscript out of range
      const double value = Vb::Val(token);
      // Tested while still a double, since converting a value beyond the float range is undefined.
      if (std::fabs(value) > std::numeric_limits<float>::max()) Platform::Raise(6);  // Overflow
      // The 37th value is recomputed whatever it says.
      if (index < 36 && !IsDeviationInRange(value)) {
        // Has to come before Raise: leaving the block with the guard active would copy the
        // part-read card into the table.
        keep.Dismiss();
        Platform::Raise(6, "The deviation " + std::string(token) + " on line " + std::to_string(line) + " of " +
                               path.string() + " is beyond " + EntryText(static_cast<float>(kLargestDeviation)) +
                               " degrees: the card is not used.");
      }
      card[index++] = static_cast<float>(value);
    }
  });
}

void SaveDeviateDat() {
  Platform::ErrorTail("SaveDeviateDat", [] {
    std::vector<std::string> lines;
    // Writes all 37 entries, one to a line, including the largest, which ReadDeviateDat accepts
    // and recomputes.
    for (float v : S().DeviationTable) lines.push_back(EntryText(v));
    Platform::Fs::AtomicWriteLines(DeviateDatPath(), lines, true);
  });
}

void CopyDeviationToWorkCopy() {
  for (int i = 0; i < 36; ++i) S().DeviationWorkCopy[i] = S().DeviationTable[i];
}

void CopyWorkCopyToDeviation() {
  for (int i = 0; i < 36; ++i) S().DeviationTable[i] = S().DeviationWorkCopy[i];
  RecomputeLargest(S().DeviationTable);
}

float GetDeviationEntry(int16_t index) {
  // Entry 36 cannot be reached through this function, as it is derived and not edited.
  if (index < 0 || index > 35) Platform::Raise(9);
  return S().DeviationWorkCopy[index];
}

void SetDeviationEntry(int16_t index, float value) {
  if (index < 0 || index > 35) Platform::Raise(9);
  S().DeviationWorkCopy[index] = value;
}

float GetDeviation(float magneticHeading) {
  const DeviationTableType& t = S().DeviationTable;
  if (!std::isfinite(magneticHeading)) Platform::Raise(5);  // no heading, no deviation
  const int d = static_cast<int>(NavCalc::WholeDegrees360(magneticHeading));
  // Heading 47 gives i = 4 and f = 0.7; with 2 at 40 degrees and 4 at 50 the result is 2 + 2 * 0.7
  // = 3.4.
  const int i = d / 10;
  const float f = static_cast<float>(d % 10) / 10.0f;
  if (i <= 34) return t[i] + (t[i + 1] - t[i]) * f;
  // The last interval wraps round to north: 355 lies halfway between the entries for 350 and 0.
  return t[35] + f * (t[0] - t[35]);
}

float GetCompassDeviation(float compassHeading) {
  const DeviationTableType& t = S().DeviationTable;
  if (!std::isfinite(compassHeading)) Platform::Raise(5);  // no heading, no deviation
  // The table of compass headings spans one turn from about 0: a heading
  // such as 720 or -10 is first brought into 0..360.
  float hc = std::fmod(compassHeading, 360.0f);
  if (hc < 0.0f) hc += 360.0f;
  // Adding 360 to a tiny negative float can round to exactly 360, which belongs at 0.
  if (hc >= 360.0f) hc = 0.0f;
  std::array<float, 36> c{}, v{};
  for (int i = 0; i < 36; ++i) {
    // The compass heading at each table point is the magnetic heading plus its deviation, so these
    // points are not evenly spaced.
    c[i] = 10.0f * i + t[i];
    v[i] = t[i];
  }
  // With a negative first deviation the first point falls below 0. Points not above 0 move to the
  // end, one turn higher: deviations of -3 and -2 give -3 and 8, and the list then runs from 8 to
  // 357.
  if (t[0] < 0.0f) {
    int s = 0;
    for (int i = 0; i < 36; ++i) {
      if (10.0f * i + t[i] > 0.0f) {
        s = i;
        break;
      }
    }
    std::array<float, 36> c2{}, v2{};
    for (int j = s; j < 36; ++j) {
      c2[j - s] = c[j];
      v2[j - s] = v[j];
    }
    for (int j = 0; j < s; ++j) {
      c2[j - s + 36] = c[j] + 360.0f;
      v2[j - s + 36] = v[j];
    }
    c = c2;
    v = v2;
  }
  if (!(hc < c[0])) {
    for (int i = 1; i < 36; ++i) {
      if (hc < c[i]) {
        const float w = static_cast<float>(Vb::RoundEven(c[i] - c[i - 1]));
        // Neighbouring points can coincide when the deviation drops by 10 degrees; the test avoids
        // dividing by zero.
        const float fraction = w > 0.0f ? (hc - c[i - 1]) / w : 0.0f;
        return v[i - 1] + (v[i] - v[i - 1]) * fraction;
      }
    }
  } else {
    // A heading before the first point belongs to the interval that closes the circle. With points
    // 8 and 357, heading 2 becomes 362, which is 5/11 of the way from 357 to 368.
    hc += 360.0f;
  }
  const float w = static_cast<float>(Vb::RoundEven(c[0] + 360.0f - c[35]));
  const float fraction = w > 0.0f ? (hc - c[35]) / w : 0.0f;
  return v[35] + (v[0] - v[35]) * fraction;
}

void ShowFrmDeviation() {
  FrmDeviation form;
  // Filled before the form loads, so editing starts from the table in use; any result other than
  // OK leaves that table untouched.
  CopyDeviationToWorkCopy();
  form.Load();
  Platform::GetPrompter().ShowModal(&form, "FrmDeviation");
  if (form.Tag() == "OK") {
    CopyWorkCopyToDeviation();
    DrawDeviationCurve();
    SaveDeviateDat();
  }
}

void SetDeviationPicture(QImage* picture, std::function<void()> refresh) {
  // The image is not owned: it has to outlive its use here, or be replaced with null, which turns
  // drawing off.
  S().picture = picture;
  S().refreshPicture = std::move(refresh);
}

void DrawDeviationCurve() {
  if (!S().picture || S().picture->isNull()) return;
  {
    // The inner block ends the painter before the refresh callback can use the image.
    QPainter painter(S().picture);
    DrawDeviationCurve(painter, S().picture->width(), S().picture->height());
  }
  if (S().refreshPicture) S().refreshPicture();
}

namespace {
struct CurveFrame {
  int x0 = 0, yc = 0;
  double scale = 1.0;
  float largest = 0.0f;
};

CurveFrame Frame(int w, int h) {
  CurveFrame f;
  // The curve is 180 pixels wide, and two thirds of the remaining width go to its left: a width of
  // 300 gives 80.
  f.x0 = static_cast<int>(Vb::RoundEven((w - 180) * 2.0 / 3.0));
  f.yc = static_cast<int>(Vb::RoundEven(h / 2.0));
  f.largest = S().DeviationTable[36];
  // The largest deviation reaches 40 percent of the height on either side of the middle. With h =
  // 100 and a largest value of 4 the scale is 10 pixels per degree. A card of zeros uses 1 to
  // avoid dividing by zero.
  f.scale = f.largest == 0.0f ? 1.0 : h * 0.8 / (2.0 * f.largest);
  return f;
}
}  // namespace

std::vector<QPoint> DeviationCurvePoints(int w, int h) {
  const CurveFrame f = Frame(w, h);
  const DeviationTableType& t = S().DeviationTable;
  std::vector<QPoint> points;
  for (int i = 0; i < 36; ++i)
    points.emplace_back(f.x0 + 5 * i, static_cast<int>(Vb::RoundEven(f.yc - f.scale * t[i])));
  // The 37th point repeats the first at 360 degrees, so the curve ends at the height where it
  // began.
  points.emplace_back(f.x0 + 180, points.front().y());
  return points;
}

void DrawDeviationCurve(QPainter& painter, int w, int h) {
  const CurveFrame f = Frame(w, h);
  const double m = f.scale * f.largest;
  painter.save();
  painter.fillRect(0, 0, w, h, Qt::white);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  const double x0 = f.x0, yc = f.yc;
  painter.drawLine(QPointF(x0, yc), QPointF(x0 + 180, yc));
  painter.drawLine(QPointF(x0, yc - m), QPointF(x0, yc + m));
  for (double y : {yc - m, yc + m, yc}) painter.drawLine(QPointF(x0 - 5, y), QPointF(x0, y));
  // Ticks at 90, 180, 270 and 360 degrees, at half a pixel per degree.
  for (int dx : {45, 90, 135, 180}) painter.drawLine(QPointF(x0 + dx, yc), QPointF(x0 + dx, yc + 5));

  const QFontMetrics metrics = painter.fontMetrics();
  const auto text = [&](double x, double y, const QString& s) {
    // Each text is placed by its top-left corner.
    painter.drawText(QPointF(x, y + metrics.ascent()), s);
  };
  const QString deg = QString(QChar(0x00B0));
  text(x0 + 35, yc + 5, "90" + deg);
  text(x0 + 80, yc + 5, "180" + deg);
  text(x0 + 135, yc + 5, "270" + deg);
  text(x0 + 170, yc + 5, "360" + deg);
  text(x0 - 20, yc - 6, "0" + deg);
  text(x0 - 20, yc - 6 - m, QString::fromStdString(EntryText(f.largest)) + deg);
  text(x0 - 20, yc - 6 + m, QString::fromStdString(EntryText(-f.largest)) + deg);
  text(10, yc - 8, "Deviation");
  text(x0 + 100, 10, "Heading");

  const std::vector<QPoint> p = DeviationCurvePoints(w, h);
  QPainterPath path(p[0]);
  // The 37 points make a start and 12 cubic pieces of three. The first two of each three are
  // control points, so the curve is sure to pass only through every third point, 30 degrees apart.
  for (size_t i = 1; i + 2 < p.size(); i += 3) path.cubicTo(p[i], p[i + 1], p[i + 2]);
  painter.drawPath(path);
  painter.restore();
}

}  // namespace Deviation
