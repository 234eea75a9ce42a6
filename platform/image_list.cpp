/*
 * Keeps a picture and a mask for each cell cut from a strip, in two vectors that grow together, so
 * one index serves both. Create fixes the cell size that Add cuts by; without it Add refuses
 * strips.
 */
#include "platform/image_list.h"

namespace Platform {

ImageList::~ImageList() = default;

bool ImageList::Create(int width, int height, bool masked, int initial, int /*grow*/) {
  // The old list goes first, so a refused size leaves an empty list without a cell size.
  DeleteImageList();
  if (width <= 0 || height <= 0) return false;
  m_size = QSize(width, height);
  m_masked = masked;
  m_images.reserve(initial > 0 ? static_cast<size_t>(initial) : 0);
  m_masks.reserve(m_images.capacity());
  return true;
}

int ImageList::Add(const QImage& strip, QRgb transparent) {
  if (m_size.isEmpty() || strip.width() < m_size.width() || strip.height() < m_size.height()) return -1;
  const int first = GetImageCount();
  const QImage source = strip.convertToFormat(QImage::Format_RGB32);
  // Integer division drops a partial last cell: a strip 70 wide with cells of 16 gives 4 pictures
  // and ignores 6 columns.
  const int cells = source.width() / m_size.width();
  for (int i = 0; i < cells; ++i) {
    QImage image(m_size, QImage::Format_ARGB32);
    QImage mask(m_size, QImage::Format_RGB32);
    for (int y = 0; y < m_size.height(); ++y) {
      for (int x = 0; x < m_size.width(); ++x) {
        // Alpha is forced to opaque on both sides, so the comparison uses red, green and blue
        // alone.
        const QRgb pixel = source.pixel(i * m_size.width() + x, y) | 0xff000000;
        const bool clear = m_masked && pixel == (transparent | 0xff000000);
        image.setPixel(x, y, clear ? 0u : pixel);
        mask.setPixel(x, y, clear ? 0xffffffff : 0xff000000);
      }
    }
    m_images.push_back(std::move(image));
    m_masks.push_back(std::move(mask));
  }
  return first;
}

void ImageList::DeleteImageList() {
  m_images.clear();
  m_masks.clear();
  m_size = QSize();
}

QImage ImageList::GetImage(int index) const {
  return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : QImage();
}

QImage ImageList::GetMask(int index) const {
  return index >= 0 && index < GetImageCount() ? m_masks[static_cast<size_t>(index)] : QImage();
}

}  // namespace Platform
