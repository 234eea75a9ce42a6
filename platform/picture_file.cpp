#include "platform/picture_file.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/fs.h"

namespace Platform {

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// An uncompressed Windows bitmap must hold all the pixel rows its header
// promises; the image reader would show a cut one with the rest blank.
// `head` is the file's first bytes (54 or more when there are), `fileSize`
// its length.
bool BitmapIsWhole(const std::string& head, uint64_t fileSize) {
  if (head.size() < 2 || head[0] != 'B' || head[1] != 'M') return true;  // not a bitmap: the reader decides
  if (head.size() < 54) return false;
  const uint32_t offset = Le32(head, 10);
  const auto width = static_cast<int32_t>(Le32(head, 18));
  const auto height = static_cast<int32_t>(Le32(head, 22));
  const uint32_t bits = static_cast<uint32_t>(static_cast<unsigned char>(head[28])) |
                        static_cast<uint32_t>(static_cast<unsigned char>(head[29])) << 8;
  const uint32_t compression = Le32(head, 30);
  if (compression != 0) return true;
  if (width <= 0 || bits == 0 || bits > 32) return false;
  const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  const uint64_t rows = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(height)));
  return static_cast<uint64_t>(offset) + stride * rows <= fileSize;
}

QSize Fitted(QSize full, QSize room) {
  if (room.isEmpty() || (full.width() <= room.width() && full.height() <= room.height())) return full;
  return full.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

int64_t PictureMemoryBound() {
  constexpr int64_t kCeiling = int64_t{1} << 30;
  int64_t available = 0;
  if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[128];
    long long kb = 0;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) available = static_cast<int64_t>(kb) * 1024;
    std::fclose(f);
  }
  return available > 0 ? std::min(kCeiling, available / 4) : kCeiling / 4;
}

int64_t PictureDecodeBytes(QSize full, QImage::Format format, QSize room, bool readerScales) {
  // A reader that does not say how it holds the picture is taken at 4 bytes.
  const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
  const int64_t bytesPerPixel = std::max(1, (bits + 7) / 8);
  const QSize shown = Fitted(full, room);
  int64_t pixels = int64_t{full.width()} * full.height();
  if (readerScales && shown != full)
    pixels = std::min(pixels, int64_t{shown.width()} * 2 * (int64_t{shown.height()} * 2));
  return pixels * bytesPerPixel;
}

QImage ReadPictureFile(const std::filesystem::path& file, QSize room) {
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  if (ec || size == 0) return {};
  std::string head(64, '\0');
  {
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  }
  if (!BitmapIsWhole(head, size)) return {};
  QImageReader reader(Fs::PathToQString(file));
  const QSize full = reader.size();
  // No size in the header: the reader's own answer, under Qt's own limit.
  if (!full.isValid() || full.isEmpty()) return reader.read();
  const QSize shown = Fitted(full, room);
  const bool scales = reader.supportsOption(QImageIOHandler::ScaledSize);
  const int64_t needed = PictureDecodeBytes(full, reader.imageFormat(), room, scales);
  if (needed > PictureMemoryBound()) return {};
  if (shown != full) reader.setScaledSize(shown);
  // Qt refuses pictures above its allocation limit (128 MB by default). This
  // one was bounded above, so the limit is raised to match for this read
  // only; where the whole picture fits the bound too, to that, since not
  // every reader that offers to scale decodes at the scaled size.
  const int64_t whole = PictureDecodeBytes(full, reader.imageFormat(), QSize(), false);
  const int64_t allowed = whole <= PictureMemoryBound() ? std::max(whole, needed) : needed;
  const int limit = QImageReader::allocationLimit();
  const int allowedMb = static_cast<int>(allowed >> 20) + 1;
  if (limit > 0 && allowedMb > limit) QImageReader::setAllocationLimit(allowedMb);
  QImage picture = reader.read();
  QImageReader::setAllocationLimit(limit);
  if (!picture.isNull() && picture.size() != shown)
    picture = picture.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return picture;
}

}  // namespace Platform
