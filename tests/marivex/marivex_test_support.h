// Shared by the tide program's tests: a tide kit year in the tide data
// folder on the manual clock, and the curve's pixels in a picture.
#pragma once

#include <QImage>

#include <string>

#include "common/common_test.h"

class MarivexTest : public CommonTest {
 protected:
  static constexpr int kYear = 2026;
  void SetUp() override;
  void TearDown() override;
};

// The pixels of the tide curve's cyan in a picture of the window.
int CurvePixels(const QImage& image);
