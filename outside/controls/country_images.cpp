/*
 * Draws a picture for each country by arithmetic on its index and loads them all into the image
 * list as one strip. The constructor paints the cells side by side and adds them in one call, so
 * the position in the strip is both the image number and the index into the name table.
 */
#include "outside/controls/country_images.h"

#include <QImage>
#include <QPainter>

namespace {

// The place in this table is the image index, so an entry moved or inserted shifts the names
// against the pictures. It needs exactly kCount names: more do not compile, fewer leave null
// pointers that CountryName would turn into a string.
const char* const kCountries[CCountryImageList::kCount] = {
    "Unknown", "Great Britain", "England", "Scotland", "Wales", "Northern Ireland", "Ireland", "Red Ensign",
    "Blue Ensign", "Isle of Man", "Faeroe Islands", "Iceland", "Norway", "Russia", "Denmark", "Germany",
    "Holland", "Belgium", "France", "Channel Islands", "Spain", "Portugal", "Gibraltar", "Italy", "Greece",
    "Finland", "Sweden", "Croatia", "Turkey", "Poland", "Malta", "Estonia", "Bulgaria", "Cyprus", "Ukraine",
    "Morocco", "Egypt", "Israel", "Azores", "Canaries", "Bermuda", "Canada", "Greenland", "USA", "Antilles",
    "Argentina", "Chile", "Uruguay", "Venezuela", "Peru", "Namibia", "South Africa", "India", "Mauritius",
    "Bahrain", "Iran", "Iraq", "Oman", "Pakistan", "Qatar", "Saudia Arabia", "China", "Hong Kong", "Indonesia",
    "Japan", "Malaysia", "Singapore", "South Korea", "Taiwan", "Thailand", "Vietnam", "Alaska", "Hawaii",
    "Puerto Rico", "Guam", "Honduras", "Bahamas", "Latvia", "Liberia", "Panama", "Australia", "Antigua",
    "New Zealand", "Brazil", "Swizerland", "Austria", "Yugoslavia", "Lithuania", "Romania", "Barbados",
    "St Vincent & Grenada", "Costa Rica", "Ecuador", "Somalia", "Austro-Hungary", "Viking",
};

// Ten flag colours; a country takes three of them and one of four layouts.
const QRgb kColours[] = {0xC8102E, 0x012169, 0xFFFFFF, 0x009B48, 0xFFCD00,
                         0x000000, 0x0072CE, 0xFF8200, 0x7A1F3D, 0x6CACE4};

void DrawFlag(QPainter& p, int index, int x) {
  const int w = CCountryImageList::kWidth, h = CCountryImageList::kHeight;
  if (index == 0) {  // unknown: a plain grey field
    p.fillRect(x, 0, w, h, QColor(0xC0, 0xC0, 0xC0));
  } else {
    // Index 23 takes colours 3, 4 and 6 and layout 3, the canton. Where b equals a, c replaces it:
    // index 2 gives a = 2, b = 2, c = 9. That c always differs from a, since index * 7 + 5 and
    // index are never both odd or both even, so their last digits cannot match.
    const QColor a(kColours[index % 10]), b(kColours[(index / 10 + 2) % 10]), c(kColours[(index * 7 + 5) % 10]);
    switch (index % 4) {
      // The widths 5, 6 and 5 fill the 16 pixels, as the heights 4, 3 and 4 of the next layout
      // fill the 11. Each layout must cover its whole cell, or the clear colour would show
      // through.
      case 0:  // three upright bands
        p.fillRect(x, 0, 5, h, a);
        p.fillRect(x + 5, 0, 6, h, b == a ? c : b);
        p.fillRect(x + 11, 0, 5, h, c);
        break;
      case 1:  // three level bands
        p.fillRect(x, 0, w, 4, a);
        p.fillRect(x, 4, w, 3, b == a ? c : b);
        p.fillRect(x, 7, w, 4, c);
        break;
      case 2:  // a cross on a field
        p.fillRect(x, 0, w, h, a);
        p.fillRect(x + 4, 0, 3, h, b == a ? c : b);
        p.fillRect(x, 4, w, 3, b == a ? c : b);
        break;
      default:  // a canton on a field
        p.fillRect(x, 0, w, h, a);
        p.fillRect(x, 0, 7, 5, b == a ? c : b);
        break;
    }
  }
  p.setPen(QColor(0x40, 0x40, 0x40));
  // The outline reaches one pixel past the size given, so the - 1 keeps it out of the next flag's
  // cell.
  p.drawRect(x, 0, w - 1, h - 1);
}

}  // namespace

CCountryImageList::CCountryImageList() {
  Create(kWidth, kHeight, true, kCount, 0);
  // Magenta never appears in a flag: it stands for the clear pixels.
  QImage strip(kWidth * kCount, kHeight, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  QPainter painter(&strip);
  for (int i = 0; i < kCount; ++i) DrawFlag(painter, i, i * kWidth);
  // Painting must end before the image is handed on.
  painter.end();
  Add(strip, qRgb(255, 0, 255));
}

// Index 95 gives "Viking"; -1 and 96 give an empty string.
std::string CCountryImageList::CountryName(int index) {
  return index >= 0 && index < kCount ? kCountries[index] : "";
}
