// Fixture of the frame tests: the common fixture (temporary home, file based
// settings) with one fixed screen, and a writer of BMP files as a tool bar's
// bitmap is stored.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QRgb>

#include <functional>
#include <vector>

#include "common/common_test.h"
#include "common/frame/screens.h"

class FrameTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    Frame::SetScreens({QRect(0, 0, 1200, 900)});
  }
  void TearDown() override {
    Frame::SetScreens({});
    CommonTest::TearDown();
  }
};

// A BMP file with a 40-byte info header, rows bottom up and padded to four
// bytes. For 1, 4 and 8 bits `pixel` gives the colour index and `table` the
// colours; for 24 bits `pixel` gives the colour itself.
inline QByteArray MakeBmp(int bits, int width, int height, const std::vector<QRgb>& table,
                          const std::function<uint32_t(int x, int y)>& pixel) {
  auto put = [](QByteArray& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const int stride = ((width * bits + 31) / 32) * 4;
  const int tableBytes = bits <= 8 ? static_cast<int>(table.size()) * 4 : 0;
  const int offset = 14 + 40 + tableBytes;
  QByteArray b;
  b.append("BM");
  put(b, static_cast<uint32_t>(offset + stride * height), 4);
  put(b, 0, 4);
  put(b, static_cast<uint32_t>(offset), 4);
  put(b, 40, 4);
  put(b, static_cast<uint32_t>(width), 4);
  put(b, static_cast<uint32_t>(height), 4);
  put(b, 1, 2);
  put(b, static_cast<uint32_t>(bits), 2);
  put(b, 0, 4);  // no compression
  put(b, static_cast<uint32_t>(stride * height), 4);
  put(b, 2835, 4);
  put(b, 2835, 4);
  put(b, bits <= 8 ? static_cast<uint32_t>(table.size()) : 0, 4);
  put(b, 0, 4);
  for (QRgb c : table) {
    put(b, static_cast<uint32_t>(qBlue(c)), 1);
    put(b, static_cast<uint32_t>(qGreen(c)), 1);
    put(b, static_cast<uint32_t>(qRed(c)), 1);
    put(b, 0, 1);
  }
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const uint32_t v = pixel(x, y);
      if (bits == 24) {
        row[x * 3] = static_cast<char>(qBlue(v));
        row[x * 3 + 1] = static_cast<char>(qGreen(v));
        row[x * 3 + 2] = static_cast<char>(qRed(v));
      } else {
        const int bit = x * bits;
        const int shift = 8 - bits - bit % 8;
        row[bit / 8] = static_cast<char>(static_cast<uint8_t>(row[bit / 8]) | (v << shift));
      }
    }
    b.append(row);
  }
  return b;
}
