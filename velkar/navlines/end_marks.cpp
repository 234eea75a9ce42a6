/*
 * Formats the position of a line's end, draws it as two centred lines of text, and sets the
 * colours for the marks.
 */
#include "velkar/navlines/end_marks.h"

#include "platform/vbnum.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/navlines/line_support.h"

namespace NavLines {

void EndPositionTexts(const PositionRecord& record, bool wgs84, std::string& latitude,
                      std::string& longitude) {
  GenFuncs::FormatLatLong(latitude, longitude, record, wgs84 ? 1 : 0, 1);
}

void DrawEndPositionTexts(Platform::Dc& dc, int x, const PositionRecord& record, bool wgs84,
                          int latitudeTop, int longitudeTop) {
  std::string latitude, longitude;
  EndPositionTexts(record, wgs84, latitude, longitude);
  dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
  // TextOut takes the left edge here, so half the width is subtracted: a text 60 wide around x =
  // 200 starts at 170.
  dc.TextOut(x - Vb::CLng(dc.TextExtent(latitude).cx / 2.0), latitudeTop, latitude);
  dc.TextOut(x - Vb::CLng(dc.TextExtent(longitude).cx / 2.0), longitudeTop, longitude);
}

void SetMarkColours(Platform::Dc& dc) {
  dc.SetFillStyle(Platform::BrushStyle::Solid);
  dc.SetFillColour(GetPaletteColour(1));
  dc.SetForeColour(GetPaletteColour(0));
  dc.SetTextColour(GetPaletteColour(0));
  // A transparent background lets the mark's fill show behind the number.
  dc.SetBackMode(Platform::BackMode::Transparent);
}

}  // namespace NavLines
