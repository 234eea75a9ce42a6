// The value-by-value text form's dates, 32-bit numbers and the end of a file
// inside a quoted text.
#include <gtest/gtest.h>

#include <QDate>

#include "platform/errors.h"
#include "velkar/foundation/db_text.h"

namespace {

// The day number counts from 30 December 1899, so that day is 0 and 1 January 1900 is 2.
double Serial(int y, int m, int d) { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// Gives 0 when the read succeeds, so 0 in a table row means that no error is expected. An
// exception of another type is not caught here and fails the test.
int ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const Platform::VbError& e) {
    return e.number;
  }
  return 0;
}

TEST(DbTextDates, DatesAreWrittenAndReadAsYearMonthDay) {
  DbText::Writer w;
  w.Date(Serial(2004, 3, 18));
  w.Date(0);
  w.Date(Serial(2026, 12, 31) + 0.75);  // the time of day is not written
  w.EndLine();
  EXPECT_EQ(w.Bytes(), "#2004-03-18#,#1899-12-30#,#2026-12-31#\r\n");
  // The appended fourth date carries a time, which the reader must drop: the result is a whole day
  // number.
  DbText::Reader r(w.Bytes() + "#2024-02-29 13:45:00#\r\n");
  EXPECT_EQ(r.Date(), Serial(2004, 3, 18));
  EXPECT_EQ(r.Date(), 0);
  EXPECT_EQ(r.Date(), Serial(2026, 12, 31));
  EXPECT_EQ(r.Date(), Serial(2024, 2, 29));
  EXPECT_TRUE(r.AtEnd());
}

TEST(DbTextDates, ValuesOfTheWrongKindAndCutTextsAreErrors) {
  struct Case {
    const char* bytes;
    int error;
    bool date;
  } cases[] = {
      {"#2023-02-29#", 13, true}, {"\"#2004-03-18#\"", 13, true}, {"2004-03-18", 13, true},
      {"#18/03/2004#", 13, true}, {"#2004-03-18x#", 13, true},    {"", 62, true},
      {"2147483647", 0, false},   {"2147483648", 6, false},       {"-2147483649", 6, false},
      {"\"no closing quote", 62, false},
  };
  for (const Case& c : cases) {
    DbText::Reader r(c.bytes);
    EXPECT_EQ(ErrorOf([&] {
                // The date flag is tested first, so the quoted date goes to Date() and gives 13,
                // while the unclosed text goes to Text() and gives 62.
                if (c.date)
                  r.Date();
                else if (c.bytes[0] == '"')
                  r.Text();
                else
                  r.Int32();
              }),
              c.error)
        << c.bytes;
  }
}

}  // namespace
