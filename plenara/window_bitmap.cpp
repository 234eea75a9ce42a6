/*
 * Captures a window or the whole virtual screen as an 8-bit compressed BMP, and builds the dated
 * log folders. SaveWindowBitmap drives the picture path: MakePackedDib has ReduceToPalette turn
 * the pixels into indices and EncodeRle8 pack them, and WriteDibFile puts the file header in
 * front. Matching and colour table both use GetPicturePalette, so an index means the same colour
 * in both. SaveWindowBitmap joins folder and name as given, so the folder has to end with a slash,
 * as the result of GetLogFolder does.
 */
#include "plenara/window_bitmap.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <unordered_map>

#include "common/data_folders.h"
#include "common/frame/screens.h"
#include "common/settings.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

// An empty folder stays empty: GetLogFolder takes that as "not set", where a lone slash would mean
// the root.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Lowest byte first, whatever the machine's own order: 0x4D42 in 2 bytes becomes 42 4D, the
// letters "BM".
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

// The caller ensures that `at` + `bytes` lies within the vector; WriteDibFile checks for 40 bytes
// before its header reads.
uint32_t GetLe(const std::vector<uint8_t>& in, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
  return value;
}

// The compressions whose image size cannot be worked out from width and height, so that
// WriteDibFile must take it from the header.
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;

}  // namespace

std::string GetLogFolder(const char* subFolder) {
  std::string base = WithSlash(CSettings::GetString(kPathsSection, kLogsValue, ""));
  if (!base.empty()) {
    CreateFolders(base);
  } else {
    // Never a relative folder: the platform's own log folder stands in.
    base = WithSlash(Platform::Folders::UserLogs().string());
    // Stored only once the folder exists, so that a fallback that failed is not kept as the
    // setting.
    if (CreateFolders(base)) CSettings::WriteString(kPathsSection, kLogsValue, base.c_str());
  }
  if (!subFolder) return base;
  const QDate today = Platform::GetClock().LocalNow().toUTC().date();
  char date[64];
  // March is month 3: (3 + 11) % 12 = 2, its place in the table. The modulo also keeps month 0,
  // which an invalid date gives, inside the table.
  std::snprintf(date, sizeof date, "%4d/%s/", today.year(), kMonths[(today.month() + 11) % 12]);
  std::string result = base + date;
  if (*subFolder) result += std::string(subFolder) + "/";
  CreateFolders(result);
  return result;
}

std::string GetSnapShotFolder() { return GetLogFolder(kSnapShotValue); }

const std::array<QRgb, 256>& GetPicturePalette() {
  static const std::array<QRgb, 256> palette = [] {
    std::array<QRgb, 256> p{};
    size_t i = 0;
    // Blue runs fastest, so a cube colour has index 36r + 6g + b: black is 0, white 215, and the
    // greys take 216 to 255.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p[i++] = qRgb(r * 51, g * 51, b * 51);
    // Greys between the cube's own, which take the grey steps of text
    // smoothing and of the window frames.
    for (int k = 0; k < 40; ++k) {
      // Multiplied before dividing, to spread the rounding: k = 0 gives 3, k = 1 gives 9, k = 39
      // gives 252.
      const int v = 3 + k * 249 / 39;
      p[i++] = qRgb(v, v, v);
    }
    return p;
  }();
  return palette;
}

std::vector<uint8_t> ReduceToPalette(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const auto& palette = GetPicturePalette();
  // Each distinct colour is compared with the 256 entries once and then looked up, which matters
  // for pictures with large even areas.
  std::unordered_map<QRgb, uint8_t> nearest;
  std::vector<uint8_t> out(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
  size_t at = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      // The unused top byte is set, so that one colour cannot take several cache entries.
      const QRgb c = line[x] | 0xFF000000u;
      auto it = nearest.find(c);
      if (it == nearest.end()) {
        int best = 0;
        long bestDistance = -1;
        for (int k = 0; k < 256; ++k) {
          const long dr = qRed(c) - qRed(palette[static_cast<size_t>(k)]);
          const long dg = qGreen(c) - qGreen(palette[static_cast<size_t>(k)]);
          const long db = qBlue(c) - qBlue(palette[static_cast<size_t>(k)]);
          const long d = dr * dr + dg * dg + db * db;
          // On a tie the lower index stays. Grey 10,10,10 is 300 away from black but 3 away from
          // grey 9, and gets index 217.
          if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = k;
          }
        }
        it = nearest.emplace(c, static_cast<uint8_t>(best)).first;
      }
      out[at++] = it->second;
    }
  }
  return out;
}

// Each row is packed by itself, no run crossing into the next. The row 5 5 5 7 becomes 03 05 01
// 07, then its end code.
std::vector<uint8_t> EncodeRle8(const uint8_t* indices, int width, int height) {
  std::vector<uint8_t> out;
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = indices + static_cast<size_t>(y) * static_cast<size_t>(width);
    int i = 0;
    while (i < width) {
      // The count is one byte, so 300 equal pixels become runs of 255 and 45.
      int run = 1;
      while (i + run < width && run < 255 && row[i + run] == row[i]) ++run;
      if (run >= 2) {
        out.push_back(static_cast<uint8_t>(run));
        out.push_back(row[i]);
        i += run;
        continue;
      }
      // Bytes up to where three equal ones begin go as one absolute run.
      int j = i;
      while (j < width && j - i < 255 && !(j + 2 < width && row[j] == row[j + 1] && row[j] == row[j + 2])) ++j;
      const int n = j - i;
      // After a 0, the counts 1 and 2 would read as end-of-bitmap and delta codes, so one or two
      // bytes go as runs of length 1 instead.
      if (n >= 3) {
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), row + i, row + j);
        if (n % 2) out.push_back(0);  // absolute runs end on a 16-bit boundary
      } else {
        for (int k = i; k < j; ++k) {
          out.push_back(1);
          out.push_back(row[k]);
        }
      }
      i = j;
    }
    out.push_back(0);
    // Row 0 is the last one written and takes end-of-bitmap (0 1) in place of end-of-line (0 0).
    out.push_back(y == 0 ? 1 : 0);
  }
  if (height <= 0) {
    out.push_back(0);
    out.push_back(1);
  }
  return out;
}

std::vector<uint8_t> MakePackedDib(const QImage& image) {
  const std::vector<uint8_t> indices = ReduceToPalette(image);
  const std::vector<uint8_t> bits = EncodeRle8(indices.data(), image.width(), image.height());
  std::vector<uint8_t> dib;
  dib.reserve(40 + 1024 + bits.size());
  PutLe(dib, 40, 4);
  PutLe(dib, static_cast<uint32_t>(image.width()), 4);
  // A positive height declares the rows bottom up, the order in which EncodeRle8 emits them.
  PutLe(dib, static_cast<uint32_t>(image.height()), 4);
  PutLe(dib, 1, 2);
  PutLe(dib, 8, 2);
  PutLe(dib, kBiRle8, 4);
  // Required for RLE8: WriteDibFile reads this field to know how many bytes follow the colour
  // table.
  PutLe(dib, static_cast<uint32_t>(bits.size()), 4);
  PutLe(dib, 0, 4);
  PutLe(dib, 0, 4);
  PutLe(dib, 0, 4);  // all 256 colours
  PutLe(dib, 0, 4);
  for (QRgb c : GetPicturePalette()) {
    dib.push_back(static_cast<uint8_t>(qBlue(c)));
    dib.push_back(static_cast<uint8_t>(qGreen(c)));
    dib.push_back(static_cast<uint8_t>(qRed(c)));
    dib.push_back(0);
  }
  dib.insert(dib.end(), bits.begin(), bits.end());
  return dib;
}

int WriteDibFile(const std::vector<uint8_t>* dib, const std::string& path) {
  if (!dib) return 20;
  // Only the 40-byte header is written; anything else is reported, not
  // passed over as written.
  if (dib->size() < 40 || GetLe(*dib, 0, 4) != 40) return 3;
  // Read as signed, since a negative height marks a top-down picture; a negative width is refused
  // below.
  const int64_t width = static_cast<int32_t>(GetLe(*dib, 4, 4));
  const int64_t height = static_cast<int32_t>(GetLe(*dib, 8, 4));
  const uint32_t bitCount = GetLe(*dib, 14, 2);
  const uint32_t compression = GetLe(*dib, 16, 4);
  const uint32_t used = GetLe(*dib, 32, 4);
  if (bitCount == 0 || bitCount > 32 || width < 0) return 3;
  // A count of 0 means the full table of the depth: 256 entries, or 1024 bytes, at 8 bits, and no
  // table above 8 bits.
  const uint64_t colours = used ? used : (bitCount <= 8 ? (1u << bitCount) : 0u);
  const uint64_t table = colours * 4;
  std::vector<uint8_t> header(dib->begin(), dib->begin() + 40);
  uint64_t image = 0;
  if (compression == kBiRle8 || compression == kBiRle4) {
    image = GetLe(*dib, 20, 4);
  } else {
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 3 by the
    // next lower limit of 4 words, so 16 bytes.
    const uint64_t row = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    image = row * static_cast<uint64_t>(height < 0 ? -height : height);
    if (image > 0xFFFFFFFFu) return 3;
    for (int i = 0; i < 4; ++i) header[20 + static_cast<size_t>(i)] = static_cast<uint8_t>((image >> (8 * i)) & 0xFF);
  }
  const uint64_t offset = 14 + 40 + table;
  // Checked before copying, as the sizes come from the header and could reach past the vector or
  // the 32-bit size field.
  if (40 + table + image > dib->size() || offset + image > 0xFFFFFFFFu) return 3;
  std::vector<uint8_t> file;
  file.reserve(static_cast<size_t>(offset + image));
  PutLe(file, 0x4D42, 2);
  PutLe(file, static_cast<uint32_t>(offset + image), 4);
  PutLe(file, 0, 2);
  PutLe(file, 0, 2);
  PutLe(file, static_cast<uint32_t>(offset), 4);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), dib->begin() + 40, dib->begin() + static_cast<std::ptrdiff_t>(40 + table + image));
  try {
    Platform::Fs::AtomicWrite(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  } catch (const Platform::VbError&) {
    return 4;
  }
  return 0;
}

bool SaveWindowBitmap(const std::string& folder, const std::string& name, QWidget* window) {
  const QRect screen = Frame::VirtualScreen();
  QImage picture;
  QRect area;
  if (window) {
    const QRect rect(window->mapToGlobal(QPoint(0, 0)), window->size());
    area = rect.intersected(screen);
    if (area.isEmpty()) return false;
    const QImage whole = window->grab().toImage();
    if (whole.isNull()) return false;
    const qreal ratio = whole.devicePixelRatio();
    // Back to the window's own coordinates: a window at x = -100, clipped at 0, is copied from its
    // column 100.
    const QRect local = area.translated(-rect.topLeft());
    // The grab is in device pixels, so at a ratio of 2 position and size are doubled.
    picture = whole.copy(QRect(local.topLeft() * ratio, local.size() * ratio));
  } else {
    area = screen;
    if (area.isEmpty()) return false;
    picture = QImage(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    bool grabbed = false;
    for (QScreen* s : QGuiApplication::screens()) {
      const QPixmap shot = s->grabWindow(0);
      if (shot.isNull()) continue;
      // The virtual screen may begin left of 0: with its left edge at -1920, a screen at -1920 is
      // drawn at 0.
      painter.drawPixmap(s->geometry().topLeft() - area.topLeft(), shot);
      grabbed = true;
    }
    painter.end();
    if (!grabbed) return false;
  }
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return false;
  const std::vector<uint8_t> dib = MakePackedDib(picture);
  char path[4096];
  std::snprintf(path, sizeof path, "%s%s.BMP", folder.c_str(), name.c_str());
  return WriteDibFile(&dib, path) == 0;
}
