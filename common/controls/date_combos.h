// Month and day choosers: the month combo lists the English month names
// (full or three letters), the day combo "01" .. the last day of its month
// in its year. Selections are 1-based.
#pragma once

#include <QComboBox>

class CMonthCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit CMonthCombo(QWidget* parent = nullptr) : QComboBox(parent) {}
  void SetLongNames(bool on) { m_longNames = on; }
  // Fills the list when empty and selects the month (1-12).
  void Select(int month);
  int GetSelection() const { return currentIndex() + 1; }

 private:
  void Fill();
  bool m_longNames = false;
};

class CDayCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit CDayCombo(QWidget* parent = nullptr) : QComboBox(parent) {}
  // Fills the list when empty and selects the day; beyond the list, its last day.
  void Select(int day);
  // A new month or year refills the list and keeps the selected day (the
  // last day when it no longer exists).
  void SetMonth(int month, int year);
  int GetSelection() const { return currentIndex() + 1; }
  int Month() const { return m_month; }
  int Year() const { return m_year; }

 private:
  void Fill();
  int m_month = 1;
  int m_year = 2000;
};
