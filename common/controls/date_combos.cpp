/*
 * Fills the month and day lists on the first selection and converts 1-based values to 0-based
 * combo indices.
 */
#include "common/controls/date_combos.h"

#include <algorithm>

#include "common/clock_functions.h"

void CMonthCombo::Fill() {
  for (int m = 1; m <= 12; ++m) addItem(QString::fromStdString(MonthName(m, m_longNames)));
}

void CMonthCombo::Select(int month) {
  if (count() == 0) Fill();
  if (month >= 1 && month <= 12) setCurrentIndex(month - 1);
}

void CDayCombo::Fill() {
  const int days = GetDaysInMonth(m_month, m_year);
  for (int d = 1; d <= days; ++d) addItem(QString::asprintf("%02d", d));
}

void CDayCombo::Select(int day) {
  if (count() == 0) Fill();
  if (count() == 0) return;
  setCurrentIndex(std::clamp(day, 1, count()) - 1);
}

void CDayCombo::SetMonth(int month, int year) {
  if (month == m_month && year == m_year) return;
  // With nothing selected this is 0, which Select turns into day 1; day 31 moved to a 30-day month
  // becomes 30.
  const int selected = GetSelection();
  clear();
  m_month = month;
  m_year = year;
  Fill();
  Select(selected);
}
