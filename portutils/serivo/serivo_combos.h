// The setting boxes of a port page: each shows one value of the port record
// and gives back the value of the item chosen.
#pragma once

#include <QComboBox>

// "Off", "On" with their pictures (bitmap 26200).
class CStatusComboEx : public QComboBox {
 public:
  explicit CStatusComboEx(QWidget* parent = nullptr, int bitmapId = 26200);
  void Select(bool on) { setCurrentIndex(on ? 1 : 0); }
  bool Value() const { return currentIndex() == 1; }
};

// "Off", "On" with the pictures of bitmap 25208.
class CTimeTagComboEx : public CStatusComboEx {
 public:
  explicit CTimeTagComboEx(QWidget* parent = nullptr) : CStatusComboEx(parent, 25208) {}
};

class CBaudRateCombo : public QComboBox {
 public:
  static constexpr int kRates[] = {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  explicit CBaudRateCombo(QWidget* parent = nullptr);
  // The item of that rate; the first item when none has it.
  void Select(int baud);
  int Value() const;
};

class CDataBitsCombo : public QComboBox {
 public:
  explicit CDataBitsCombo(QWidget* parent = nullptr);
  void Select(int bits) { setCurrentIndex(bits - 5); }
  int Value() const { return currentIndex() + 5; }
};

class CParityCombo : public QComboBox {
 public:
  explicit CParityCombo(QWidget* parent = nullptr);
  void Select(int index) { setCurrentIndex(index); }
  int Value() const { return currentIndex(); }
};

class CStopBitsCombo : public QComboBox {
 public:
  explicit CStopBitsCombo(QWidget* parent = nullptr);
  void Select(int bits) { setCurrentIndex(bits - 1); }
  int Value() const { return currentIndex() + 1; }
};

// One item per character code 0 to 126: the control names, "Space", then the
// characters. Typing a character selects the item of its code.
class CTermCharCombo : public QComboBox {
 public:
  explicit CTermCharCombo(QWidget* parent = nullptr);
  void Select(int code) { setCurrentIndex(code); }
  int Value() const { return currentIndex(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
