// The registered messages of the shared controls and of the dialogs built on
// them: full names (identifier, "-", GUID) and the wParam of the edits.
// Each source file that uses one keeps its number in a file-level constant:
//   static const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);
#pragma once

#include <QtGlobal>

#include "platform/messages.h"

inline constexpr const char* kUmButtonPressed = "UM_BUTTON_PRESSED-{307618C9-8E1A-4DC9-ABFD-A1596875ACE0}";
inline constexpr const char* kUmEditUpdate = "UM_EDIT_UPDATE-{152748D2-5AB3-468A-85C3-E383DF168347}";
inline constexpr const char* kUmEditAngle = "UM_EDIT_ANGLE-{7D2954D2-4F1F-437B-A949-7C671A7D9B0A}";
inline constexpr const char* kUmEditFinish = "UM_EDIT_FINISH-{E990FEBF-A9ED-4487-A50D-32304A38E29F}";
inline constexpr const char* kUmEditClock = "UM_EDIT_CLOCK-{31F9D04C-A8B1-4154-9C02-1E833A079E3B}";
inline constexpr const char* kUmTextboxSetupData =
    "UM_TEXTBOX_SETUP_DATA-{F4A5230A-CCC9-4B18-AFEB-73245EAD9E1D}";
inline constexpr const char* kUmPrint = "UM_PRINT-{58089A77-E8DB-4BE2-BDDE-A3E9788B3E95}";
inline constexpr const char* kUmGeogPreference = "UM_GEOG_PREFERENCE-{DE03992B-D736-4CA4-ADF4-5B581D334199}";
inline constexpr const char* kUmUnitsPreference = "UM_UNITS_PREFERENCE-{CE8BC8A8-96AC-4608-94A6-61AB63BA9416}";
inline constexpr const char* kUmSpeedPreference = "UM_SPEED_PREFERENCE-{42740089-829D-49B8-A4BB-891910D61B1B}";
inline constexpr const char* kUmSetPath = "UM_SETPATH-{9B3E51C4-27A8-4F0D-B6E2-5C18D7A40F93}";

// The wParam of an edit's messages: the message number in the high word, the
// control id in the low word, so a receiver can tell them from a reused wParam.
inline quintptr EditWParam(unsigned message, int controlId) {
  return (static_cast<quintptr>(message & 0xFFFF) << 16) | (static_cast<quintptr>(controlId) & 0xFFFF);
}
inline int EditControlId(quintptr wParam) { return static_cast<int>(wParam & 0xFFFF); }
inline unsigned EditMessageWord(quintptr wParam) { return static_cast<unsigned>((wParam >> 16) & 0xFFFF); }

// Posts an edit's message to its parent window.
bool PostEditMessage(QObject* parent, unsigned message, int controlId);
