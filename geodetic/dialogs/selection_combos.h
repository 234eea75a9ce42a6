// The selection lists of the geodetic dialogs: spheroid, projection type,
// projection, projection method, datum type, datum direction and datum. Each
// is bound to an object the dialog owns or was given (never owned here),
// fills itself from the built-in tables and the user's files (in the
// platform's sorted listing, the numbering of SelectByIndex and SetDatum),
// shows the object's choice, and writes the user's choice into the object
// before it tells the dialog (SelChange), which then refreshes what depends
// on it. Entries are found by their exact text. Texts are Windows-1252.
#pragma once

#include <string>

#include "common/controls/my_combo_box.h"
#include "geodetic/datum.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

class CGeodeticCombo : public CMyComboBox {
  Q_OBJECT

 public:
  explicit CGeodeticCombo(QWidget* parent = nullptr);

  int AddEntry(const std::string& text, int itemData);
  // The entry whose text is exactly `text`; -1 when none.
  int FindStringExact(const std::string& text) const;
  int ItemData(int index) const;
  std::string EntryText(int index) const;
  // Selects the entry of `text` (no entry: no selection); false when absent.
  bool SelectString(const std::string& text);
  // What a user's choice of the entry does: select it, write it into the
  // bound object, then tell the dialog. False when there is no such entry.
  bool Choose(const std::string& text);

 signals:
  // The choice has been written into the bound object.
  void SelChange();

 protected:
  // Writes the chosen entry into the bound object.
  virtual void OnSelendok(int index) = 0;

 private:
  void OnActivated(int index);
};

class CSpheroidCombo : public CGeodeticCombo {
  Q_OBJECT

 public:
  explicit CSpheroidCombo(QWidget* parent = nullptr) : CGeodeticCombo(parent) {}
  // Bound to a spheroid alone (projection cleared), or to a projection
  // (its spheroid); null selects nothing.
  void SetSpheroid(CSpheroid* spheroid);
  void SetProjection(CProjection* projection);
  void Refresh();
  void Fill();

  bool m_Restricted = false;  // only WGS 84 and GRS80

 protected:
  void OnSelendok(int index) override;

 private:
  CSpheroid* m_spheroid = nullptr;
  CProjection* m_projection = nullptr;
};

// The lists bound to a projection: SetProjection binds and refreshes.
class CProjectionBoundCombo : public CGeodeticCombo {
  Q_OBJECT

 public:
  explicit CProjectionBoundCombo(QWidget* parent = nullptr) : CGeodeticCombo(parent) {}
  void SetProjection(CProjection* projection, bool restricted = false) {
    m_projection = projection;
    m_restricted = restricted;
    Refresh();
  }
  // Fills the list again and selects the bound object's choice.
  virtual void Refresh() = 0;

 protected:
  CProjection* m_projection = nullptr;
  bool m_restricted = false;
};

class CProjectionTypeCombo : public CProjectionBoundCombo {
  Q_OBJECT

 public:
  explicit CProjectionTypeCombo(QWidget* parent = nullptr) : CProjectionBoundCombo(parent) {}
  void Refresh() override;
  void Fill();
  // The first index of `type` (built-in rows, then the type's user files)
  // whose spheroid is the bound projection's; -1 when none.
  int FirstMatchingIndex(int type) const;

 protected:
  void OnSelendok(int index) override;
};

class CProjectionCombo : public CProjectionBoundCombo {
  Q_OBJECT

 public:
  explicit CProjectionCombo(QWidget* parent = nullptr) : CProjectionBoundCombo(parent) {}
  void Refresh() override;
  void Fill();

 protected:
  void OnSelendok(int index) override;
};

class CProjectionMethodCombo : public CProjectionBoundCombo {
  Q_OBJECT

 public:
  explicit CProjectionMethodCombo(QWidget* parent = nullptr) : CProjectionBoundCombo(parent) {}
  void Refresh() override { Fill(); }
  void Fill();
  // Shows the control, or hides it when no projection is bound or its type
  // has no methods to show.
  void ShowWindow(bool show);

  bool m_Editable = false;

 protected:
  void OnSelendok(int index) override;
};

// The lists bound to a datum: SetDatum binds and refreshes.
class CDatumBoundCombo : public CGeodeticCombo {
  Q_OBJECT

 public:
  explicit CDatumBoundCombo(QWidget* parent = nullptr) : CGeodeticCombo(parent) {}
  void SetDatum(CDatum* datum) {
    m_datum = datum;
    Refresh();
  }
  virtual void Refresh() = 0;

  // Only what a set-up from WGS 84 (or GRS80) can use.
  bool m_WGS84Mode = false;

 protected:
  CDatum* m_datum = nullptr;
};

class CDatumTypeCombo : public CDatumBoundCombo {
  Q_OBJECT

 public:
  explicit CDatumTypeCombo(QWidget* parent = nullptr) : CDatumBoundCombo(parent) {}
  void Refresh() override;
  void Fill();

 protected:
  void OnSelendok(int index) override;

 private:
  // The number of the folder's first user file of the type (7 to 9) that
  // loads, as select-by-number counts them; -1 when none does.
  int FirstUserFile(const std::string& folder, int type) const;
};

class CDatumDirectionCombo : public CDatumBoundCombo {
  Q_OBJECT

 public:
  explicit CDatumDirectionCombo(QWidget* parent = nullptr) : CDatumBoundCombo(parent) {}
  void Refresh() override { Fill(); }
  void Fill();

 protected:
  void OnSelendok(int index) override;
};

class CDatumCombo : public CDatumBoundCombo {
  Q_OBJECT

 public:
  explicit CDatumCombo(QWidget* parent = nullptr) : CDatumBoundCombo(parent) {}
  void Refresh() override;
  void Fill();

 protected:
  void OnSelendok(int index) override;
};

// Whether the spheroid is built-in row 0 or 1 (WGS 84, GRS80) by name and country.
bool IsWgs84Spheroid(const CSpheroid& spheroid);
