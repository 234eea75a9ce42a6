// A tool bar whose picture follows the colour palette: its bitmap (1, 4 or 8
// bits per pixel, one button image after another) is reloaded and its colour
// table dimmed for twilight and night, or restored for the day.
#pragma once

#include <QImage>
#include <QSize>
#include <QToolBar>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The tool bar resources of a module ("" is the program itself): the buttons
// and the bitmap that pictures them, both by resource id.
struct ToolBarResource {
  QSize buttonSize{16, 15};   // of one image in the bitmap
  std::vector<int> commands;  // command id of each button in order, 0 = separator
};
void RegisterToolBarResource(const std::string& module, unsigned id, const ToolBarResource& resource);
// The bytes of a BMP file (file header, info header, colour table, pixels).
void RegisterToolBarBitmap(const std::string& module, unsigned id, const QByteArray& bmpFile);
// A 16-colour tool bar bitmap (BMP bytes) of one cell per glyph, each a text
// drawn dark blue on the button grey: for programs that draw their pictures.
QByteArray GlyphStripBitmap(QSize cell, const std::vector<std::string>& glyphs);

// What a bitmap's info header says.
struct DibHeader {
  int width = 0, height = 0;
  int planes = 0, bitCount = 0;
  unsigned clrUsed = 0, clrImportant = 0;
};

// A loaded tool bar bitmap: the image (indexed for 1, 4 and 8 bits), its
// header, the working colour table it is shown with and the table as loaded.
struct ToolBarBitmap {
  QImage image;  // null: none loaded
  DibHeader header;
  std::array<QRgb, 256> working{};
  std::array<QRgb, 256> loaded{};
  int tableSize = 0;  // entries the image's colour table holds
};

// Load flags: the three greys of a button are mapped to the system's own
// button colours (128 shadow, 192 face, 223 light).
inline constexpr unsigned LR_CREATEDIBSECTION = 0x2000;
inline constexpr unsigned LR_LOADMAP3DCOLORS = 0x1000;

// 1 when the bitmap loaded with 1, 4 or 8 bits in one plane; 0 when there is
// none or it can't be read (nothing kept) or has another depth (the image is
// kept, so it can still be shown as it is).
int LoadToolBarBitmap(ToolBarBitmap& record, unsigned id, const std::string& module,
                      unsigned flags = LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
// Sets the working table from the loaded one for the present palette mode:
// each colour in use dimmed by the mode's factor in twilight and night,
// copied in the day. 1 on success, -10 without a bitmap, -1 when the image
// takes no colour table.
int RecolourToolBarBitmap(ToolBarBitmap& record);

// Layout modes of CalcDynamicLayout.
enum LayoutMode : unsigned { LM_STRETCH = 0x01, LM_HORZ = 0x02 };

class CExtToolBar : public QToolBar {
 public:
  explicit CExtToolBar(QWidget* parent = nullptr);
  ~CExtToolBar() override;

  // Makes the buttons of the tool bar resource and shows the bitmap: 0 when
  // the resource or any picture is missing.
  int Create(unsigned resourceId, const std::string& module = {});
  // Reloads and recolours the bitmap for the present palette and shows it;
  // when either step fails the images already shown stay.
  void UpdatePalette();

  virtual QSize CalcFixedLayout(bool stretch, bool horizontal);
  virtual QSize CalcDynamicLayout(int length, unsigned mode);
  QSize sizeHint() const override;

  // The colours in use of the bitmap, as its header now says.
  unsigned ColoursInUse() const { return m_Bitmap.header.clrUsed; }
  // The command id of each button action (separators left out).
  std::vector<int> Commands() const;

  unsigned m_ResourceId = 0;
  std::string m_hResourceModule;
  mutable QSize m_LastSize;
  ToolBarBitmap m_Bitmap;

 protected:
  // Cuts the bitmap into the buttons' images; false without an image.
  bool SetBitmap(const QImage& image);

 private:
  QSize m_buttonSize{16, 15};
};
