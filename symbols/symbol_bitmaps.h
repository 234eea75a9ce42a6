// The symbol library's bitmaps by resource number. The strips are compiled
// into the library as Qt resources, which register themselves when the
// library is loaded, so any program that links it finds them here.
#pragma once

#include <QImage>

#include "symbols/symbols_api.h"

// The strip of that resource number (16 colours, the pictures over their
// masks), or a null image for a number the library does not hold.
SYMBOLS_API QImage LoadSymbolBitmap(int id);
