// The port boxes: the engine's standard ports by number (with a mark for a
// port whose name is all capitals) and by name (with its country's flag),
// kept side by side so that a row is an index into the engine's ports; and
// the list of every port with its position.
#pragma once

#include <QComboBox>
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tide/tide_api.h"

class CTidalPort;
class CMyListCtrl;

using TidalPortArray = std::vector<std::unique_ptr<CTidalPort>>;

// The country table's image index of a port's country (after the table's
// replacements: "Svalbard" is looked up as "Norway"), without regard to
// case; 0 for an empty or unknown country.
TIDE_API int CountryImageIndex(const std::string& country);
// 1 when the port's name is all capitals (a standard port), else 0.
TIDE_API int PortNameImage(const CTidalPort& port);

class TIDE_API CPortNumberComboBoxEx : public QComboBox {
  Q_OBJECT

 public:
  explicit CPortNumberComboBoxEx(QWidget* parent = nullptr);
  // Null empties and disables the box. Otherwise the box is enabled and, only
  // while it is empty, filled with one row per port; a filled box is left
  // as it is (the port bar empties it first when the ports changed).
  void SetPorts(const TidalPortArray* ports);
};

class TIDE_API CPortNameComboBoxEx : public QComboBox {
  Q_OBJECT

 public:
  explicit CPortNameComboBoxEx(QWidget* parent = nullptr);
  void SetPorts(const TidalPortArray* ports);
};

// "Tidal Ports": every port with its number, name, country and position; a
// double click opens the port's properties (ViewTidalPort).
class TIDE_API CListPortsDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CListPortsDlg(QWidget* parent = nullptr);
  void SetData(const TidalPortArray* ports) { m_ports = ports; }
  void OnInitDialog();
  // A double click on row `row` (-1: no row hit).
  void OnDblclkPorts(int row);
  // Shows the dialog through the prompter (form "CListPortsDlg").
  int DoModal();
  CMyListCtrl* List() const { return m_list; }

  // The port property sheet, filled in by the module that has it.
  static std::function<void(CTidalPort*)>& ViewTidalPort();

 private:
  const TidalPortArray* m_ports = nullptr;
  CMyListCtrl* m_list;
};
