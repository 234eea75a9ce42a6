// The deviation card of the ship's compass: the deviation at every 10 degrees
// of magnetic heading (positive West), kept in deviate.dat in the program's
// "dat" folder, edited in FrmDeviation and drawn as a curve in the vessel
// dialog.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPoint>

class QPainter;
class QImage;

namespace Deviation {

// Entries 0..35: deviation at magnetic heading 10 i; entry 36: the largest
// absolute value of entries 0..35 (0 while nothing is loaded).
using DeviationTableType = std::array<float, 37>;

// A compass deviation card holds a few degrees; beyond 90 is a typing error.
// The editor, the card's reader and the HDG sentence all hold to it.
inline constexpr double kLargestDeviation = 90.0;
// True for a deviation within +-kLargestDeviation (never for NaN).
inline bool IsDeviationInRange(double value) { return value >= -kLargestDeviation && value <= kLargestDeviation; }

struct State {
  DeviationTableType DeviationTable{};
  DeviationTableType DeviationWorkCopy{};
  // The vessel dialog's picture of the curve and how to refresh it.
  QImage* picture = nullptr;
  std::function<void()> refreshPicture;
};
State& S();
void Reset();

// Loads deviate.dat when entry 36 is 0 and the file exists.
void InitDeviation();
// Reads deviate.dat into the table and recomputes entry 36. A fault goes to
// the error report under "ReadDeviateDat"; values read before it stay,
// except after a deviation (entries 0..35) beyond kLargestDeviation: that
// card is refused whole (its file and line named) and the table stays as
// it was, as when there is no card.
void ReadDeviateDat();
// Writes all 37 entries, one a line, replacing the file atomically. A fault
// goes to the error report under "SaveDeviateDat" and leaves the old file.
void SaveDeviateDat();
// Runs the deviation dialog; on OK stores the table, redraws the curve and
// saves the file.
void ShowFrmDeviation();

void CopyDeviationToWorkCopy();
void CopyWorkCopyToDeviation();
float GetDeviationEntry(int16_t index);
void SetDeviationEntry(int16_t index, float value);
// An entry as the card and the dialog write it: the shortest text that
// reads back as the same 32-bit value ("0" if it cannot be written).
std::string EntryText(float value);

// Deviation at a magnetic heading (degrees), interpolated by whole degrees.
// A heading that is not a finite number raises Platform::VbError 5.
float GetDeviation(float magneticHeading);
// Deviation at a compass heading (any number of turns; brought into 0..360
// first): magnetic = compass - deviation. A heading that is not a finite
// number raises Platform::VbError 5.
float GetCompassDeviation(float compassHeading);

// The picture DrawDeviationCurve draws into (nullptr: none).
void SetDeviationPicture(QImage* picture, std::function<void()> refresh = nullptr);
// Draws the curve into the picture set above, then refreshes it.
void DrawDeviationCurve();
// Draws the curve with a painter on a picture of width w and height h.
void DrawDeviationCurve(QPainter& painter, int w, int h);
// The 37 points of the curve (end and control points of 12 cubic
// Bézier segments) for a picture of width w and height h.
std::vector<QPoint> DeviationCurvePoints(int w, int h);

}  // namespace Deviation
