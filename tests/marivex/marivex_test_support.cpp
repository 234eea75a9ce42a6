/*
 * Prepares each test with the manual clock at 09:00 UTC on 5 March of kYear and that year's tide
 * files, and clears the key and sources afterwards; CurvePixels measures pictures.
 */
#include "marivex_test_support.h"

#include <QDateTime>
#include <QTimeZone>

#include "outside/controls/data_archives.h"
#include "tide/engine/np159.h"
#include "tide/tide_disclaimer.h"
#include "tide/tide_library.h"
#include "tools/tidekit/tidekit.h"

void MarivexTest::SetUp() {
  CommonTest::SetUp();
  Clock().Set(QDateTime(QDate(kYear, 3, 5), QTime(9, 0), QTimeZone::utc()));
  std::string error;
  ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), kYear, &error)) << error;
}

void MarivexTest::TearDown() {
  SetTideRegistryKey(nullptr);
  CTideDisclaimer::SetStringSource(nullptr);
  DataArchives::SetRemovableVolumeSource(nullptr);
  CommonTest::TearDown();
}

int CurvePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Limits instead of one exact colour admit blended shades: (40, 220, 230) counts, (60, 220,
      // 230) does not.
      if (c.red() < 60 && c.green() > 200 && c.blue() > 200) ++count;
    }
  return count;
}
