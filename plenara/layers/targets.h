// The traffic records the grid view draws besides the vessel: the intended
// location, AIS targets in their list and ARPA radar targets in theirs. The
// host fills them; the view reads them under the host's mutex.
#pragma once

#include <string>

#include "plenara/layers/record_array.h"
#include "plenara/plenara_api.h"
#include "plenara/target.h"

// A target with a second grid position, the one it is drawn at.
class CIntendedLocation : public CTarget {
 public:
  CIntendedLocation() { m_Name = "Intended Location"; }
  double m_IntendedEasting = 0;
  double m_IntendedNorthing = 0;
};

// The text of an AIS target's label.
enum AisLabelMode : int {
  AIS_LABEL_MMSI = 0,
  AIS_LABEL_NAME = 1,
  AIS_LABEL_CALL_SIGN = 2,
  AIS_LABEL_IMO = 3,
};

class PLENARA_API CAisTarget : public CTarget {
 public:
  CAisTarget() { m_Name = m_NotAvailableTxt; }
  // Sets the AIS texts to "n/a" and the alert off besides the target's reset.
  void Reset();
  // The label text of a mode; "n/a" in any case (or an empty text) gives
  // the MMSI text.
  std::string GetLabelText(AisLabelMode mode) const;
  // Several lines describing the target for the data windows: MMSI, name,
  // call sign, IMO number, ship type, position, heading, course, speed and
  // the age at `now` (seconds).
  std::string GetDescription(double now) const;

  std::string m_Mmsi = m_NotAvailableTxt;
  std::string m_CallSign = m_NotAvailableTxt;
  std::string m_Imo = m_NotAvailableTxt;
  std::string m_ShipType = m_NotAvailableTxt;
  bool m_Alert = false;
};

class PLENARA_API CAis {
 public:
  // Keys of the host's stored AIS settings.
  static constexpr const char* m_SectionTxt = "AIS";
  static constexpr const char* m_LabelModeTxt = "Label Mode";
  static constexpr const char* m_TextColourTxt = "Text Colour";
  static constexpr const char* m_PathTxt = "Path";
  static constexpr const char* m_FileNameTxt = "File Name";
  static constexpr const char* m_TimeoutIntervalTxt = "Timeout Interval";
  // Registered for the library's data windows.
  static const char* const m_PaintWindowMessage;

  int GetCount() const { return m_Targets.GetSize(); }
  CAisTarget* GetTarget(int index) { return m_Targets.GetAt(index); }
  const CAisTarget* GetTarget(int index) const { return m_Targets.GetAt(index); }
  // The selected target; null when none is or the index is past the list.
  CAisTarget* GetSelected() { return m_Targets.GetAt(m_Selected); }
  const CAisTarget* GetSelected() const { return m_Targets.GetAt(m_Selected); }

  bool m_Shown = true;
  CRecordArray<CAisTarget> m_Targets;
  int m_Selected = -1;  // index into the targets; outside them none
  bool m_Labels = true;
  AisLabelMode m_LabelMode = AIS_LABEL_MMSI;
  COLORREF m_LabelColour = 0;
};

class CARPATarget : public CTarget {
 public:
  bool m_Valid = false;
};

class CARPA {
 public:
  int GetCount() const { return m_Targets.GetSize(); }
  CARPATarget* GetTarget(int index) { return m_Targets.GetAt(index); }
  const CARPATarget* GetTarget(int index) const { return m_Targets.GetAt(index); }

  bool m_Shown = true;
  CRecordArray<CARPATarget> m_Targets;
  bool m_Labels = true;
  COLORREF m_SymbolColour = 0x00FF00;
  COLORREF m_LabelColour = 0;
};
