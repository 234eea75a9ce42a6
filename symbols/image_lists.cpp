/*
 * Builds six image lists that differ only in their strip number and starting size. Each
 * constructor passes both to Fill, and each destructor calls DeleteImageList while the base class
 * part still exists.
 */
#include "symbols/image_lists.h"

#include "symbols/symbol_bitmaps.h"

namespace {

// 32 x 32 masked pictures, white transparent, growing by one.
void Fill(Platform::ImageList& list, int strip, int initial) {
  // The list must be created before pictures are added. The initial size passed in equals the
  // strip's cell count in kStrips, such as 9 for flags.
  list.Create(32, 32, true, initial, 1);
  list.Add(LoadSymbolBitmap(strip), qRgb(255, 255, 255));
}

}  // namespace

CFlagImageList::CFlagImageList() { Fill(*this, 2025, 9); }
CFlagImageList::~CFlagImageList() { DeleteImageList(); }

CStatusImageList::CStatusImageList() { Fill(*this, 30710, 4); }
CStatusImageList::~CStatusImageList() { DeleteImageList(); }

CTideImageList::CTideImageList() { Fill(*this, 2028, 2); }
CTideImageList::~CTideImageList() { DeleteImageList(); }

CWreckObstructionImageList::CWreckObstructionImageList() { Fill(*this, 2027, 5); }
CWreckObstructionImageList::~CWreckObstructionImageList() { DeleteImageList(); }

CWreckStatusImageList::CWreckStatusImageList() { Fill(*this, 2015, 5); }
CWreckStatusImageList::~CWreckStatusImageList() { DeleteImageList(); }

CWreckSubmergedImageList::CWreckSubmergedImageList() { Fill(*this, 2019, 5); }
CWreckSubmergedImageList::~CWreckSubmergedImageList() { DeleteImageList(); }
