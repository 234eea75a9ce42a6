// Fixture of the tide windows' tests: the program's clock set to a moment
// and the tide kit's year of that moment written into the tide data folder.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <string>

#include "common/common_test.h"
#include "tide/engine/np159.h"
#include "tools/tidekit/tidekit.h"

class TideKitTest : public CommonTest {
 protected:
  // The clock at `date` and `time` UTC, and the kit's files of that year.
  void UseKitYear(const QDate& date, const QTime& time) {
    Clock().Set(QDateTime(date, time, QTimeZone::utc()));
    std::string error;
    ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), date.year(), &error)) << error;
  }
};
