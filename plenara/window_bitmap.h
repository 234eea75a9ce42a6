// Pictures of windows in the logs folder: the logs folder with its year and
// month folders, a window grabbed and reduced to a fixed 256-colour palette,
// and the packed bitmap written as an RLE8-compressed BMP file.
#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plenara/plenara_api.h"

class QWidget;

// The logs folder: the "Logs" value of section "Paths" of the host's
// settings, else the platform's user log folder. Without a sub-folder the
// folder itself; with one, the year and English month folder of the present
// UTC date ("2026/March/") below it, then the sub-folder (none when its name
// is empty). Each level is created; the result ends with "/".
PLENARA_API std::string GetLogFolder(const char* subFolder = nullptr);
// GetLogFolder ("Snap Shot").
PLENARA_API std::string GetSnapShotFolder();

// The palette every picture is reduced to: a 6 x 6 x 6 colour cube and 40
// greys.
PLENARA_API const std::array<QRgb, 256>& GetPicturePalette();
// The palette index nearest to each pixel (squared RGB distance), rows top
// down.
PLENARA_API std::vector<uint8_t> ReduceToPalette(const QImage& image);
// The RLE8 bits of an 8-bit picture of `width` x `height` indices (rows top
// down in `indices`): rows bottom up, runs and absolute runs, each row ended
// by end-of-line and the last by end-of-bitmap.
PLENARA_API std::vector<uint8_t> EncodeRle8(const uint8_t* indices, int width, int height);
// A packed bitmap (40-byte header, 256-entry colour table, RLE8 bits) of the
// picture.
PLENARA_API std::vector<uint8_t> MakePackedDib(const QImage& image);

// Writes a packed bitmap as a BMP file, replacing the file in one step:
// 0 when written; 20 without a bitmap; 3 for a bitmap that cannot be written
// (a header other than the 40-byte one, sizes beyond its bytes); 4 when the
// file could not be written.
PLENARA_API int WriteDibFile(const std::vector<uint8_t>* dib, const std::string& path);

// Grabs the window (the whole virtual screen when none is given), clipped to
// the virtual screen, and writes it as folder + name + ".BMP". True when the
// file was written; a failure leaves no file.
PLENARA_API bool SaveWindowBitmap(const std::string& folder, const std::string& name, QWidget* window);
