// Pictures read from the user's own files (attachments, the printout's
// logo): decoded only when the memory they take is bounded, and read at the
// size they are shown at where the format's reader can scale while reading.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <filesystem>

namespace Platform {

// The most memory one decoded picture may take: a quarter of what the system
// has free, never more than 1 GiB.
int64_t PictureMemoryBound();

// What reading the picture `full` pixels large, held as `format`, fitted into
// `room`, takes in bytes: the decoded size at the format's own bytes a pixel,
// at the scaled size when the reader scales (`readerScales`: it reads at a
// size of its own between that and twice it either way), else whole.
int64_t PictureDecodeBytes(QSize full, QImage::Format format, QSize room, bool readerScales);

// The picture of `file`, shrunk to fit within `room` (never enlarged; an
// empty `room` keeps its size): a null image when it cannot be read, when an
// uncompressed Windows bitmap lacks pixel rows its header promises, or when
// decoding it would pass PictureMemoryBound.
QImage ReadPictureFile(const std::filesystem::path& file, QSize room);

}  // namespace Platform
