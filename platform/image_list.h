// The image list of the class library: equal-sized pictures with masks,
// filled from bitmap strips. A strip is cut into cells of the list's width
// along its top row; a cell's pixels of the transparent colour become its
// mask (white in the mask, clear in the picture), the others show.
#pragma once

#include <QImage>
#include <QSize>
#include <vector>

namespace Platform {

class ImageList {
 public:
  ImageList() = default;
  virtual ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  // Starts an empty list of width x height pictures with room for `initial`
  // of them (the list grows as needed, so `grow` only keeps the class
  // library's signature); false for a size that is not positive.
  bool Create(int width, int height, bool masked, int initial, int grow);
  // Adds every cell of the strip's top row; returns the index of the first
  // added picture, or -1 when the list was not created or the strip is
  // narrower than one cell or shorter than a picture.
  int Add(const QImage& strip, QRgb transparent);
  void DeleteImageList();

  int GetImageCount() const { return static_cast<int>(m_images.size()); }
  QSize GetImageSize() const { return m_size; }
  bool IsMasked() const { return m_masked; }
  // The picture with its transparent pixels clear (ARGB), and its mask
  // (black where the picture shows, white elsewhere); null past the end.
  QImage GetImage(int index) const;
  QImage GetMask(int index) const;

 private:
  QSize m_size;
  bool m_masked = false;
  std::vector<QImage> m_images;
  std::vector<QImage> m_masks;
};

}  // namespace Platform
