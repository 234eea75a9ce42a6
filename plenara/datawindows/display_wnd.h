// The configurable base of the data windows: eight colours with their names,
// the shown groups and a host value range read from the program's INI file
// under the window's section, a warning state that turns the background red,
// and a right click that asks the owner to configure the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/frame/my_frame_wnd.h"
#include "plenara/plenara_api.h"
#include "plenara/render.h"

// Registered messages of the data windows. UM_WINDOW_OPTIONS: the groups or
// settings changed; UM_ALPHA_BUTTON (to the owner): a button was released,
// lParam its id; UM_WINDOW_CONFIGURE (to the owner): configure the window,
// wParam the entries of its first text list, the event's object the window.
inline constexpr const char* kUmWindowOptions = "UM_WINDOW_OPTIONS-{6EAD41D9-E0B0-4F1B-80E4-BEEC62DA5196}";
inline constexpr const char* kUmAlphaButton = "UM_ALPHA_BUTTON-{78C27DD6-C4E1-4FF9-913E-B3FF48B08183}";
inline constexpr const char* kUmWindowConfigure = "UM_WINDOW_CONFIGURE-{441A9D6E-37F1-4B5E-B044-8DC9BC286373}";
PLENARA_API unsigned UmPaintWindow();
PLENARA_API unsigned UmWindowOptions();
PLENARA_API unsigned UmAlphaButton();
PLENARA_API unsigned UmWindowConfigure();

// Colour indexes of `m_Colours`.
enum DisplayColour : int {
  DC_BACKGROUND = 0, DC_WARNING = 1, DC_TITLE = 2, DC_TEXT = 3, DC_DATA = 4, DC_SEPARATOR = 5
};
inline constexpr int kDisplayColours = 8;

class PLENARA_API CDisplayWnd : public CMyFrameWnd {
 public:
  CDisplayWnd();

  // The background as the next paint fills it: the warning colour while the
  // host's warning byte or `m_Warning` is 1, else the background colour
  // (before the palette adjustment).
  COLORREF BackgroundColour() const;

  int m_Unused0 = 0;
  int m_Options = 0xFFFF;  // bit i shows group i; the bit after the last group the trend graph
  std::vector<std::string> m_List1;  // its size goes with the configure request
  std::vector<std::string> m_List2;
  int m_Index = 0;
  double m_Min = 0;
  double m_Max = 0;
  std::vector<std::string> m_ColourNames;
  COLORREF m_Colours[kDisplayColours];
  static const COLORREF kDefaultColours[kDisplayColours];
  uint8_t m_Warning = 0;
  const uint8_t* m_pWarning = nullptr;  // the host's warning byte, not owned

 protected:
  // Creates the frame; on success reads the settings of the section and
  // places the window hidden at its saved placement.
  bool CreateDisplay(QWidget* owner, unsigned iconId, const char* section);
  // "Options", "Index", "Min", "Max" and "Colour 1" to "Colour 8" of the
  // section in the program's INI file; the library writes none of them.
  void ReadSettings();
  // UM_WINDOW_OPTIONS: repaints.
  virtual void OnWindowOptions();

  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool m_configureBusy = false;
};
