/*
 * Keeps tool bar resources and BMP bytes in two maps shared by the whole program, both keyed by
 * module and id, and turns them into buttons with pictures. Both must be registered before Create,
 * which makes the actions, loads the bitmap and cuts it into icons. For a palette change,
 * UpdatePalette loads the same bytes again, scales the colour table and cuts the icons anew. The
 * pixels hold indices into that table, so a change of brightness replaces the table and leaves the
 * pixels alone.
 */
#include "common/frame/ext_tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QIcon>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <utility>

#include "common/controls/control_support.h"
#include "common/number_format.h"
#include "platform/text.h"

namespace {

using ResourceKey = std::pair<std::string, unsigned>;

// Built on the first call, so even code that runs before main can register resources.
std::map<ResourceKey, ToolBarResource>& Resources() {
  static std::map<ResourceKey, ToolBarResource> map;
  return map;
}

std::map<ResourceKey, QByteArray>& Bitmaps() {
  static std::map<ResourceKey, QByteArray> map;
  return map;
}

// Lowest byte first: the bytes 28 00 00 00 give 0x28 = 40. The caller must know that at + bytes
// lies within the array.
uint32_t ReadLe(const QByteArray& b, int at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// The info header of a BMP file, every offset checked against the bytes.
bool ReadDibHeader(const QByteArray& file, DibHeader& header) {
  constexpr int kFileHeader = 14;
  // 26 bytes hold the file header and the shorter, 12-byte info header; the longer one is checked
  // for its own length below.
  if (file.size() < kFileHeader + 12 || file[0] != 'B' || file[1] != 'M') return false;
  const uint32_t size = ReadLe(file, kFileHeader, 4);
  if (size == 12) {  // the old core header
    header.width = static_cast<int16_t>(ReadLe(file, kFileHeader + 4, 2));
    header.height = static_cast<int16_t>(ReadLe(file, kFileHeader + 6, 2));
    header.planes = static_cast<int>(ReadLe(file, kFileHeader + 8, 2));
    header.bitCount = static_cast<int>(ReadLe(file, kFileHeader + 10, 2));
    // This header has no such fields; 0 makes the loader take the full table of 1 << bitCount
    // entries.
    header.clrUsed = header.clrImportant = 0;
    return true;
  }
  if (size < 40 || file.size() < kFileHeader + 40) return false;
  // The cast to a signed type matters: a negative height marks a BMP whose rows are stored from
  // the top down.
  header.width = static_cast<int32_t>(ReadLe(file, kFileHeader + 4, 4));
  header.height = static_cast<int32_t>(ReadLe(file, kFileHeader + 8, 4));
  header.planes = static_cast<int>(ReadLe(file, kFileHeader + 12, 2));
  header.bitCount = static_cast<int>(ReadLe(file, kFileHeader + 14, 2));
  header.clrUsed = ReadLe(file, kFileHeader + 32, 4);
  header.clrImportant = ReadLe(file, kFileHeader + 36, 4);
  return true;
}

// The three greys of a button drawn in the window system's own colours.
QRgb MapButtonGrey(QRgb c) {
  // Read at each call, so a bitmap loaded after the system's colours changed gets the new ones.
  const QPalette palette = QApplication::palette();
  switch (c & 0xFFFFFF) {
    case 0x808080: return palette.color(QPalette::Dark).rgb();
    case 0xC0C0C0: return palette.color(QPalette::Button).rgb();
    case 0xDFDFDF: return palette.color(QPalette::Midlight).rgb();
    default: return c;
  }
}

bool IsBlack(QRgb c) { return (c & 0xFFFFFF) == 0; }

// A tip text of the string table: the part after the status-bar prompt.
QString TipText(int id) {
  const std::string text = Controls::LoadResourceString(id);
  // "Open a file\nOpen" gives "Open"; a text without a line break is used whole.
  const size_t nl = text.rfind('\n');
  return Platform::Text::FromCp1252(nl == std::string::npos ? text : text.substr(nl + 1));
}

}  // namespace

void RegisterToolBarResource(const std::string& module, unsigned id, const ToolBarResource& resource) {
  Resources()[{module, id}] = resource;
}

// Draws the glyphs in full colour, then reduces the strip to a table of 16 colours and returns it
// as BMP bytes.
QByteArray GlyphStripBitmap(QSize cell, const std::vector<std::string>& glyphs) {
  const int count = static_cast<int>(glyphs.size());
  QImage strip(count * cell.width(), cell.height(), QImage::Format_RGB32);
  strip.fill(QColor(192, 192, 192));
  QPainter painter(&strip);
  QFont font("DejaVu Sans");
  // Three quarters of the cell for one letter, less for longer glyphs.
  size_t longest = 1;
  for (const std::string& glyph : glyphs) longest = std::max(longest, glyph.size());
  // In a 16 x 15 cell one letter gets 15 * 3 / 4 = 11 pixels; three get 11 / 2 = 5, raised to the
  // least size of 6. Lengths count UTF-8 bytes, so a single two-byte character still gets 11.
  font.setPixelSize(std::max(6, std::min(cell.width(), cell.height()) * 3 / 4 / static_cast<int>((longest + 1) / 2)));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 128));
  for (int i = 0; i < count; ++i)
    painter.drawText(QRect(i * cell.width(), 0, cell.width(), cell.height()), Qt::AlignCenter,
                     QString::fromStdString(glyphs[static_cast<size_t>(i)]));
  painter.end();
  QVector<QRgb> table;
  // Steps of 17 spread the greys evenly from 0 to 255. Entries 1 and 12 are then replaced by the
  // exact pen and background colours, so only the smoothed edges of the glyphs are approximated.
  for (int i = 0; i < 16; ++i) table.push_back(qRgb(i * 17, i * 17, i * 17));
  table[1] = qRgb(0, 0, 128);
  table[12] = qRgb(192, 192, 192);
  const QImage indexed = strip.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  indexed.save(&buffer, "BMP");
  return bytes;
}

void RegisterToolBarBitmap(const std::string& module, unsigned id, const QByteArray& bmpFile) {
  Bitmaps()[{module, id}] = bmpFile;
}

int LoadToolBarBitmap(ToolBarBitmap& record, unsigned id, const std::string& module, unsigned flags) {
  // Emptied first, so a failure before the image is read leaves nothing of an earlier bitmap.
  record = ToolBarBitmap{};
  const auto found = Bitmaps().find({module, id});
  if (found == Bitmaps().end()) return 0;
  DibHeader header;
  if (!ReadDibHeader(found->second, header)) return 0;
  QImage image = QImage::fromData(found->second, "BMP");
  if (image.isNull()) return 0;
  // Stored before the depth check, so that a picture of another depth can still be shown although
  // the result is 0.
  record.image = image;
  record.header = header;
  const int bits = header.bitCount;
  if (header.planes != 1 || (bits != 1 && bits != 4 && bits != 8) || image.colorCount() == 0) return 0;

  // The colour table as the file holds it (the image reader may reorder it).
  record.tableSize = bits == 4 ? 16 : 256;
  const QByteArray& file = found->second;
  const bool core = ReadLe(file, 14, 4) == 12;
  const int entryBytes = core ? 3 : 4;
  // The table follows the info header: with a 40-byte header it starts at 14 + 40 = 54, and entry
  // 2 lies at 54 + 2 * 4 = 62.
  const int tableAt = 14 + static_cast<int>(ReadLe(file, 14, 4));
  // A count of 0 means the full table, for example 1 << 4 = 16 entries.
  const unsigned fileEntries = header.clrUsed ? header.clrUsed : 1u << bits;
  std::array<QRgb, 256> raw{};
  unsigned entries = 0;
  // The count comes from the file, so the loop also ends at the table's size and at the last byte
  // of the file.
  for (; entries < fileEntries && static_cast<int>(entries) < record.tableSize; ++entries) {
    const qsizetype at = tableAt + static_cast<qsizetype>(entries) * entryBytes;
    if (at + 3 > file.size()) break;
    // The file stores blue, green, red. The raw colour is kept beside the mapped one because the
    // pixel indices are matched by it below.
    raw[entries] = qRgb(static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 1]),
                        static_cast<uint8_t>(file[at]));
    record.loaded[entries] = flags & LR_LOADMAP3DCOLORS ? MapButtonGrey(raw[entries]) : raw[entries];
  }
  if (image.format() != QImage::Format_Indexed8) image = image.convertToFormat(QImage::Format_Indexed8);
  // Each pixel's index is put back to the file's entry of the same colour.
  const QList<QRgb> readTable = image.colorTable();
  std::array<uint8_t, 256> toFile{};
  for (qsizetype q = 0; q < readTable.size() && q < 256; ++q) {
    toFile[static_cast<size_t>(q)] = static_cast<uint8_t>(q);
    // If the reader put the file's entry 7 at index 3, toFile[3] becomes 7. The first of several
    // equal entries wins, and a colour that isn't found keeps its index. The comparison needs the
    // raw colours, as mapped greys would no longer match the reader's table.
    for (unsigned i = 0; i < entries; ++i) {
      if ((raw[i] & 0xFFFFFF) == (readTable[q] & 0xFFFFFF)) {
        toFile[static_cast<size_t>(q)] = static_cast<uint8_t>(i);
        break;
      }
    }
  }
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) line[x] = toFile[line[x]];
  }
  record.working = record.loaded;
  // Looks from the end for the last entry that isn't black: if that is entry 15, 16 colours are in
  // use. Entry 0 isn't tested, so when all the others are black the header keeps its own count.
  for (int i = record.tableSize - 1; i >= 1; --i) {
    if (!IsBlack(record.loaded[static_cast<size_t>(i)])) {
      record.header.clrUsed = record.header.clrImportant = static_cast<unsigned>(i + 1);
      break;
    }
  }
  // Set only after the pixels were renumbered, since from here on they mean positions in the
  // file's table.
  image.setColorTable(QList<QRgb>(record.working.begin(), record.working.begin() + record.tableSize));
  record.image = image;
  return 1;
}

// Scales from the loaded table, not the working one, so repeated calls don't dim the colours
// twice.
int RecolourToolBarBitmap(ToolBarBitmap& record) {
  const int mode = GetPaletteMode();
  if (record.image.isNull()) return -10;
  const double factor = mode != PALETTE_DAY ? GetPaletteFactor(mode) : 1.0;
  // The header's count may still be the file's own, so it is held to the table's size; without a
  // table nothing is scaled.
  const size_t used = std::min<size_t>(record.header.clrUsed, static_cast<size_t>(record.tableSize));
  for (size_t i = 0; i < used; ++i) {
    const QRgb c = record.loaded[i];
    // ColourRef holds red in the low byte.
    const ColourRef scaled = ScaleColour(static_cast<ColourRef>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16), factor);
    record.working[i] = qRgb(static_cast<int>(scaled & 0xFF), static_cast<int>(scaled >> 8 & 0xFF),
                             static_cast<int>(scaled >> 16 & 0xFF));
  }
  // An image kept in spite of another depth ends here, with its table size still 0.
  if (record.image.format() != QImage::Format_Indexed8 || record.tableSize == 0) return -1;
  record.image.setColorTable(QList<QRgb>(record.working.begin(), record.working.begin() + record.tableSize));
  return 1;
}

CExtToolBar::CExtToolBar(QWidget* parent) : QToolBar(parent) {}

CExtToolBar::~CExtToolBar() = default;

// Without a resource or a button size the bar is left untouched. When only the picture is missing,
// the result is also 0, but the buttons have been made and stay without icons.
int CExtToolBar::Create(unsigned resourceId, const std::string& module) {
  const auto found = Resources().find({module, resourceId});
  if (found == Resources().end() || found->second.buttonSize.isEmpty()) return 0;
  clear();
  m_buttonSize = found->second.buttonSize;
  setIconSize(m_buttonSize);
  for (int command : found->second.commands) {
    if (command == 0) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(TipText(command));
    action->setData(command);
    action->setToolTip(TipText(command));
  }
  // Kept so that UpdatePalette can find the same bitmap again.
  m_ResourceId = resourceId;
  m_hResourceModule = module;
  // The result is not needed: SetBitmap shows whatever image was kept and fails on a null one.
  LoadToolBarBitmap(m_Bitmap, m_ResourceId, m_hResourceModule);
  return SetBitmap(m_Bitmap.image) ? 1 : 0;
}

void CExtToolBar::UpdatePalette() {
  // Both steps work on a separate record, and m_Bitmap is replaced only when they succeed. A
  // picture of another depth fails the first step and so keeps its colours in every mode.
  ToolBarBitmap fresh;
  if (LoadToolBarBitmap(fresh, m_ResourceId, m_hResourceModule) != 1) return;
  if (RecolourToolBarBitmap(fresh) != 1) return;
  m_Bitmap = std::move(fresh);
  SetBitmap(m_Bitmap.image);
}

bool CExtToolBar::SetBitmap(const QImage& image) {
  if (image.isNull()) return false;
  // Counts buttons only, as separators have no cell in the bitmap.
  int index = 0;
  for (QAction* action : actions()) {
    if (action->isSeparator()) continue;
    const QRect cell(index * m_buttonSize.width(), 0, m_buttonSize.width(), m_buttonSize.height());
    ++index;
    // QRect's right edge is inclusive: with 16-pixel buttons the third cell spans 32 to 47 and
    // needs an image at least 48 wide. A button beyond the image loses its icon.
    if (cell.right() >= image.width() || cell.bottom() >= image.height()) {
      action->setIcon(QIcon());
      continue;
    }
    action->setIcon(QIcon(QPixmap::fromImage(image.copy(cell))));
  }
  return true;
}

std::vector<int> CExtToolBar::Commands() const {
  std::vector<int> out;
  for (QAction* action : actions())
    if (!action->isSeparator()) out.push_back(action->data().toInt());
  return out;
}

// Stretching changes only the direction the bar runs in; the other side keeps its natural size.
QSize CExtToolBar::CalcFixedLayout(bool stretch, bool horizontal) {
  QSize size = QToolBar::sizeHint();
  if (stretch && parentWidget()) {
    if (horizontal)
      size.setWidth(parentWidget()->width());
    else
      size.setHeight(parentWidget()->height());
  }
  m_LastSize = size;
  return size;
}

// The length plays no part. Mode 0x03 stretches across the parent's width, 0x01 along its height,
// and 0x02 alone gives the natural size.
QSize CExtToolBar::CalcDynamicLayout(int, unsigned mode) {
  return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

QSize CExtToolBar::sizeHint() const {
  // m_LastSize is mutable because this const method records the size too.
  m_LastSize = QToolBar::sizeHint();
  return m_LastSize;
}
