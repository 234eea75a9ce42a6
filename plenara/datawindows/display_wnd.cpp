/*
 * Gives the data windows their registered messages, their colours and the settings they share. The
 * constructor fills in default values, and CreateDisplay replaces them from the INI section once
 * the frame exists, then applies the saved placement. An options message reaches the virtual
 * OnWindowOptions, so a derived window can recompute its layout before repainting.
 */
#include "plenara/datawindows/display_wnd.h"

#include <QMouseEvent>

#include "common/settings.h"
#include "platform/messages.h"

// Each message's number, registered once.
#define REGISTERED_MESSAGE(function, name)                              \
  unsigned function() {                                                 \
    static const unsigned number = Platform::Messages::Register(name); \
    return number;                                                      \
  }
REGISTERED_MESSAGE(UmPaintWindow, kUmPaintWindow)
REGISTERED_MESSAGE(UmWindowOptions, kUmWindowOptions)
REGISTERED_MESSAGE(UmAlphaButton, kUmAlphaButton)
REGISTERED_MESSAGE(UmWindowConfigure, kUmWindowConfigure)
#undef REGISTERED_MESSAGE

const COLORREF CDisplayWnd::kDefaultColours[kDisplayColours] = {
    Platform::Rgb(0, 0, 0),     Platform::Rgb(255, 0, 0),     Platform::Rgb(255, 255, 0),
    Platform::Rgb(192, 192, 192), Platform::Rgb(0, 255, 0),   Platform::Rgb(255, 255, 255),
    Platform::Rgb(255, 0, 255), Platform::Rgb(0, 0, 255)};

CDisplayWnd::CDisplayWnd() {
  // ReadSettings uses the current colours as its fallbacks, so the defaults must be in place
  // before it runs.
  std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), std::begin(m_Colours));
  m_Style = WS_OVERLAPPEDWINDOW;
  Platform::Messages::Handle(this, UmWindowOptions(), [this](const Platform::Messages::MessageEvent&) {
    OnWindowOptions();
  });
}

COLORREF CDisplayWnd::BackgroundColour() const {
  // Either source is enough, and only the value 1 counts: a host byte of 2 leaves the normal
  // background.
  const bool warning = (m_pWarning && *m_pWarning == 1) || m_Warning == 1;
  return m_Colours[warning ? DC_WARNING : DC_BACKGROUND];
}

bool CDisplayWnd::CreateDisplay(QWidget* owner, unsigned iconId, const char* section) {
  if (!CMyFrameWnd::Create(owner, iconId, section)) return false;
  ReadSettings();
  RestorePosition(0);  // SW_HIDE
  return true;
}

void CDisplayWnd::ReadSettings() {
  const CIniFile ini;
  const char* section = m_Section.c_str();
  m_Options = ini.GetInt(section, "Options", 0xFFFF);
  m_Index = ini.GetInt(section, "Index", 0);
  m_Min = ini.GetDouble(section, "Min", 0);
  m_Max = ini.GetDouble(section, "Max", 0);
  for (int i = 0; i < kDisplayColours; ++i) {
    // Keys count from 1 and the array from 0, so "Colour 3" sets m_Colours[2], the title colour. A
    // missing key leaves the colour unchanged.
    const std::string key = "Colour " + std::to_string(i + 1);
    m_Colours[i] = static_cast<COLORREF>(ini.GetInt(section, key.c_str(), static_cast<int32_t>(m_Colours[i])));
  }
}

void CDisplayWnd::OnWindowOptions() { update(); }

void CDisplayWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && !m_configureBusy) {
    // The flag drops a right click that arrives while the request is still being posted.
    m_configureBusy = true;
    Platform::Messages::Post(m_pOwner.data(), UmWindowConfigure(), m_List1.size(), 0, this);
    m_configureBusy = false;
  }
  CMyFrameWnd::mousePressEvent(event);
}

void CDisplayWnd::resizeEvent(QResizeEvent* event) {
  CMyFrameWnd::resizeEvent(event);
  update();
}
