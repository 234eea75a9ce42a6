/*
 * Checks the Vb functions that parse, convert, round and format numbers, mostly with tables of
 * inputs and expected results. Failures are compared by the number of the VbError thrown. Rounding
 * in Format is also compared with python's decimal module over a few thousand generated values.
 * The last part repeats the main rules while the C library uses a decimal comma, first inside this
 * process and then in a child copy of the test program.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <random>
#include <sstream>

#include <cmath>
#include <limits>
#include <string>

#include "platform/errors.h"
#include "platform/vbnum.h"

namespace {

// Returns 0 when f does not throw, so a call that wrongly succeeds shows up as 0 against the
// expected number. Exceptions of other types are not caught here.
int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Platform::VbError& e) {
    return e.number;
  }
  return 0;
}

TEST(VbVal, LenientLeadingNumber) {
  struct Case { const char* text; double value; };
  // Blanks are skipped even inside a number, so "5 0.5" is read as 50.5, and reading stops at the
  // first character that does not fit, so "12,5" gives 12. An exponent without digits is dropped:
  // "1e" is 1. Four hex digits are taken as a signed 16-bit number, so &hFFFF is -1, while the
  // five digits of &HFFFFF give 1048575.
  const Case cases[] = {
      {"5 0.5", 50.5},   {" 12abc", 12},   {"", 0},         {"abc", 0},
      {"\t\r\n 7", 7},   {"-3.5e2", -350}, {"1D3", 1000},   {"1e", 1},
      {"1e+x", 1},       {".5", 0.5},      {"1.2.3", 1.2},  {"- 5", -5},
      {"+4", 4},         {"&H10", 16},     {"&hFFFF", -1},  {"&HFFFFF", 1048575},
      {"&O17", 15},      {"&H", 0},        {"12,5", 12},    {"0052.10N", 52.1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Vb::Val(c.text), c.value) << '"' << c.text << '"';
  // Too large a number raises the overflow error and does not come back as infinity.
  EXPECT_EQ(ErrorNumberOf([] { Vb::Val("1E999"); }), 6);
}

// Stricter than Val on the same texts: "1 2", "1e" and "12abc" all give Val a number but are not
// numeric here. Blanks around the number are allowed, blanks inside it are not.
TEST(VbIsNumeric, WholeTextIsOneNumber) {
  for (const char* yes : {"12", " 12 ", "-1.5e3", ".5", "&H1F", "0"}) EXPECT_TRUE(Vb::IsNumeric(yes)) << yes;
  for (const char* no : {"", " ", ".", "-", "12abc", "1 2", "1e", "abc", "&H"})
    EXPECT_FALSE(Vb::IsNumeric(no)) << '"' << no << '"';
}

TEST(VbConvert, HalvesToEvenAndOverflow) {
  struct Case { double in; int out; };
  // Rounding comes first and the range check second. 32767.4 becomes 32767 and fits, and -32768.5
  // goes to the even -32768 and fits too.
  const Case cints[] = {{2.5, 2},  {3.5, 4},      {-2.5, -2},     {-3.5, -4},         {0.5, 0},
                        {1.5, 2},  {2.4999, 2},   {2.5001, 3},    {32767.4, 32767},   {-32768.5, -32768},
                        {-0.5, 0}, {-0.51, -1}};
  for (const auto& c : cints) EXPECT_EQ(Vb::CInt(c.in), c.out) << c.in;
  EXPECT_EQ(Vb::CLng(2147483646.5), 2147483646);
  EXPECT_EQ(Vb::CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Vb::CLng(40000.5), 40000);

  // 32767.5 goes to the even 32768 and -32768.6 to -32769, each one step outside 16 bits. NaN and
  // infinity give the same error as a number that is too big.
  for (double bad : {32767.5, -32768.6, 40000.0, std::nan(""), HUGE_VAL})
    EXPECT_EQ(ErrorNumberOf([&] { Vb::CInt(bad); }), 6) << bad;
  // The same edge at 32 bits: 2147483647.5 rounds to 2147483648, one above the largest value.
  for (double bad : {2147483647.5, -2147483649.0, 1e10, std::nan("")})
    EXPECT_EQ(ErrorNumberOf([&] { Vb::CLng(bad); }), 6) << bad;
}

TEST(VbConvert, RoundFixInt) {
  EXPECT_EQ(Vb::RoundEven(-4.5), -4);
  // This value is whole already and far beyond the integer types, so the rounding has to stay in
  // floating point.
  EXPECT_EQ(Vb::RoundEven(1e300), 1e300);
  EXPECT_DOUBLE_EQ(Vb::Round(2.5), 2);
  EXPECT_DOUBLE_EQ(Vb::Round(-1.5), -2);
  EXPECT_DOUBLE_EQ(Vb::Round(0.125, 2), 0.12);  // exact half: to even
  // 37.5 hundredths lie exactly between 37 and 38 and go to the even 38, just as 12.5 above goes
  // to 12.
  EXPECT_DOUBLE_EQ(Vb::Round(0.375, 2), 0.38);
  EXPECT_DOUBLE_EQ(Vb::Round(1.23456, 3), 1.235);
  EXPECT_EQ(ErrorNumberOf([] { Vb::Round(1, -1); }), 5);
  // Fix cuts toward zero and Int goes down to the next lower whole number, so they differ for
  // negative fractions: -2 against -3 for -2.7.
  EXPECT_EQ(Vb::Fix(-2.7), -2);
  EXPECT_EQ(Vb::Int(-2.7), -3);
  EXPECT_EQ(Vb::Fix(2.7), 2);
  EXPECT_EQ(Vb::Int(2.7), 2);
}

// Scientific patterns are not shown as literal text: they are refused.
TEST(VbFormat, ScientificPatternsRaiseError5) {
  // The last pattern has its exponents in both sections, one of them in the section for negative
  // values.
  for (const char* pattern : {"0.00E+00", "0.0e-0", "#E+#", "0.000E-00;(0.0E+0)"}) {
    try {
      // Format has to throw here; the line after it is reached only when it returned normally.
      Vb::Format(1234.5, pattern);
      ADD_FAILURE() << pattern << " was accepted";
    } catch (const Platform::VbError& e) {
      EXPECT_EQ(e.number, 5) << pattern;
    }
  }
  // A literal E that is no exponent stays text.
  EXPECT_EQ(Vb::Format(12.5, "0.0 \\E"), "12.5 E");
  // A backslash makes the next character literal, so an escaped E followed by an escaped plus must
  // not be taken for an exponent.
  EXPECT_EQ(Vb::Format(12.5, "0.0 \\E\\+"), "12.5 E+");
}

TEST(VbFormat, Patterns) {
  struct Case { double value; const char* pattern; const char* text; };
  // A 0 in the pattern forces a digit and a # shows one only if needed, so 0 in "####" is empty
  // and 30 in "#0.#" keeps its bare point. Rounding may add a digit, as 999.96 gives 1000.0.
  // Semicolons part the sections for positive, negative and zero values; the negative section
  // brings its own sign, so -5 in "0;(0)" is "(5)". A percent sign multiplies by 100 before
  // rounding: 0.256 becomes 25.6 and then 26.
  const Case cases[] = {
      {5, "0", "5"},
      {7, "00", "07"},
      {7, "000", "007"},
      {-7, "00", "-07"},
      {3.14159, "0.0", "3.1"},
      {3.14159, "0.00", "3.14"},
      {3.14159, "0.000", "3.142"},
      {5.5, "00.000", "05.500"},
      {0, "##0", "0"},
      {45.25, "##0.0", "45.3"},
      {1234, "###0", "1234"},
      {0, "####", ""},
      {12, "####", "12"},
      {30, "#0.#", "30."},
      {30.25, "#0.#", "30.3"},
      {0.5, "#.##", ".5"},
      {999.96, "0.0", "1000.0"},
      {0.999, "0", "1"},
      {12345678, "0", "12345678"},
      {1e20, "0", "100000000000000000000"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {-1234.5, "#,##0.0", "-1,234.5"},
      {999, "#,##0", "999"},
      {-5, "0;(0)", "(5)"},
      {0, "0;-0;\"zero\"", "zero"},
      {0.256, "0%", "26%"},
      {12.5, "0.0 kn", "12.5 kn"},
      // A percentage beyond the range of a double.
      {1e307, "0%", "Infinity%"},
      {-1.7e308, "0.00%", "-Infinity%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Vb::Format(c.value, c.pattern), c.text) << c.value << " \"" << c.pattern << '"';
}

// Format rounds a half away from zero, on the value's 15-digit decimal form.
TEST(VbFormat, HalvesAwayFromZero) {
  struct Case { double value; const char* pattern; const char* text; };
  // 2.675 is stored as a double slightly below that value, so rounding the exact binary value
  // would give 2.67. Its 15-digit form is 2.675 again, and that half goes up to 2.68. Vb::Round
  // differs on exact halves: it gives 0.12 for 0.125, and Format gives 0.13.
  const Case cases[] = {
      {2.5, "0", "3"},           {3.5, "0", "4"},          {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},   {-0.125, "0.00", "-0.13"}, {2.675, "0.00", "2.68"},
      {1.0005, "0.000", "1.001"}, {0.5, "#", "1"},          {0.45, "0.0", "0.5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Vb::Format(c.value, c.pattern), c.text) << c.value << " \"" << c.pattern << '"';
  // A value that rounds to zero carries no minus sign.
  EXPECT_EQ(Vb::Format(-0.001, "0.00"), "0.00");
  EXPECT_EQ(Vb::Format(-0.4, "0"), "0");
  // Negative zero carries a sign bit of its own, which must not show either.
  EXPECT_EQ(Vb::Format(-0.0, "0.0"), "0.0");
}

// Python's decimal module, rounding the 15-digit form half up, is an
// independent reference for Format's rounding over many values.
TEST(VbFormat, AgreesWithPythonDecimalRounding) {
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "no python3";
  // The fixed seed repeats the same values on each run of a build, so a mismatch can be
  // reproduced.
  std::mt19937_64 rng(20261216);
  // The number of decimals is also the index into patterns below, so the two must be changed
  // together.
  std::uniform_int_distribution<int> digits(0, 3);
  std::uniform_int_distribution<long long> mantissa(-2000000, 2000000);
  std::uniform_int_distribution<int> scale(0, 6);
  std::ostringstream input;
  std::vector<std::pair<double, int>> cases;
  for (int i = 0; i < 3000; ++i) {
    // Many values sit on or next to a half of the last shown digit.
    const double v = static_cast<double>(mantissa(rng)) / std::pow(10.0, scale(rng)) + (i % 3 == 0 ? 0.0005 : 0.0);
    const int n = digits(rng);
    cases.emplace_back(v, n);
    char buf[64];
    // Seventeen significant digits are enough for python to get back exactly the same double.
    std::snprintf(buf, sizeof buf, "%.17g %d\n", v, n);
    input << buf;
  }
  // %.15g makes the 15-digit form, and quantize rounds it to n decimals, with ROUND_HALF_UP taking
  // a half away from zero for both signs. The last line drops the minus of a result that is zero,
  // as Format does.
  const char* script =
      "import sys\n"
      "from decimal import Decimal, ROUND_HALF_UP\n"
      "for line in sys.stdin:\n"
      "    v, n = line.split()\n"
      "    d = Decimal('%.15g' % float(v)).quantize(Decimal(1).scaleb(-int(n)), rounding=ROUND_HALF_UP)\n"
      "    s = format(d, 'f')\n"
      "    print(s[1:] if s.startswith('-') and d == 0 else s)\n";
  QProcess proc;
  proc.start(python, {"-c", script});
  ASSERT_TRUE(proc.waitForStarted());
  proc.write(QByteArray::fromStdString(input.str()));
  // The script reads until its input ends, so without closing the channel it would wait on and
  // waitForFinished would time out.
  proc.closeWriteChannel();
  ASSERT_TRUE(proc.waitForFinished(20000));
  const QList<QByteArray> lines = proc.readAllStandardOutput().split('\n');
  // Splitting after the final newline leaves one empty extra item, hence "at least". Stopping here
  // also keeps the indexing below within the list.
  ASSERT_GE(lines.size(), static_cast<qsizetype>(cases.size()));
  const char* patterns[] = {"0", "0.0", "0.00", "0.000"};
  int mismatches = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string ours = Vb::Format(cases[i].first, patterns[cases[i].second]);
    // The counter goes up on a mismatch only, and it keeps counting after the first ten have been
    // printed.
    if (ours != lines[static_cast<qsizetype>(i)].toStdString() && ++mismatches <= 10)
      ADD_FAILURE() << cases[i].first << " \"" << patterns[cases[i].second] << "\": " << ours
                    << " vs " << lines[static_cast<qsizetype>(i)].toStdString();
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(VbStr, LeadingBlankAndShortestForm) {
  struct Case { double value; const char* str; const char* cstr; };
  // Str keeps a place for the sign, blank when not negative, and drops the zero before the point;
  // CStr does neither. Both show at most 15 significant digits, so 1E+15 is the first power of ten
  // written with an exponent, and on the small side 0.0001 is still plain while 0.00001 is not.
  const Case cases[] = {
      {5, " 5", "5"},
      {-5, "-5", "-5"},
      {0, " 0", "0"},
      {0.5, " .5", "0.5"},
      {-0.5, "-.5", "-0.5"},
      {1.25, " 1.25", "1.25"},
      {0.1, " .1", "0.1"},
      {1.0 / 3, " .333333333333333", "0.333333333333333"},
      {52.1, " 52.1", "52.1"},
      {1e14, " 100000000000000", "100000000000000"},
      {1e15, " 1E+15", "1E+15"},
      {-1.5e20, "-1.5E+20", "-1.5E+20"},
      {0.0001, " .0001", "0.0001"},
      {0.00001, " 1E-05", "1E-05"},
      {2.5e-7, " 2.5E-07", "2.5E-07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Vb::Str(c.value), c.str) << c.value;
    EXPECT_EQ(Vb::CStr(c.value), c.cstr) << c.value;
  }
}

TEST(VbBool, TextsAndNumbers) {
  EXPECT_EQ(Vb::BoolText(true), "True");
  // True is -1 as a number, not 1.
  EXPECT_EQ(Vb::BoolValue(true), -1);
  EXPECT_EQ(Vb::BoolValue(false), 0);
  // A numeric text is true when its value is not zero, so "0.5" counts as true without first being
  // rounded.
  for (const char* t : {"True", "true", " TRUE ", "-1", "2", "0.5"}) EXPECT_TRUE(Vb::CBool(t)) << t;
  for (const char* f : {"False", "FALSE", "0", " 0 "}) EXPECT_FALSE(Vb::CBool(f)) << f;
  for (const char* bad : {"", "yes", "1x"}) EXPECT_EQ(ErrorNumberOf([&] { Vb::CBool(bad); }), 13) << bad;
}

}  // namespace

// ---- Independence from the user's locale ----

namespace {

// A locale whose decimal separator is a comma, for the C library: an installed
// one, or one compiled into a temporary folder (found through LOCPATH).
// Returns its name, or "" when the machine can make none.
std::string CommaLocale() {
  // The search runs once, on the first call, and later calls get the same answer, including an
  // empty one.
  static std::string found = [] {
    // Copied into a string because the pointer from setlocale may be overwritten by the next call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // Tries a locale by name, checks that its decimal point really is a comma, and puts the old
    // one back, so the search leaves the process's locale as it was.
    auto usable = [&](const char* name) {
      const bool ok = std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",";
      std::setlocale(LC_NUMERIC, saved.c_str());
      return ok;
    };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (usable(name)) return std::string(name);
    // Static, so the folder lasts until the program ends: the compiled locale is needed again by
    // later setlocale calls and by the child process.
    static QTemporaryDir dir;
    const QString localedef = QStandardPaths::findExecutable("localedef");
    if (!dir.isValid() || localedef.isEmpty()) return std::string();
    QProcess make;
    make.start(localedef, {"-i", "de_DE", "-f", "UTF-8", dir.path() + "/de_DE.UTF-8"});
    if (!make.waitForFinished(30000)) return std::string();
    // Set in this process's environment, which the child test later copies, so the child finds the
    // compiled locale as well.
    setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
    if (usable("de_DE.UTF-8")) return std::string("de_DE.UTF-8");
    unsetenv("LOCPATH");
    return std::string();
  }();
  return found;
}

// Sets the C library's whole locale for the scope.
class CLibraryLocale {
 public:
  // The old name is saved before the body changes the locale, and as a copy, since setlocale may
  // reuse its buffer.
  explicit CLibraryLocale(const std::string& name) : m_saved(std::setlocale(LC_ALL, nullptr)) {
    std::setlocale(LC_ALL, name.c_str());
  }
  ~CLibraryLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }

 private:
  std::string m_saved;
};

}  // namespace

TEST(VbLocale, NumberRulesIgnoreTheCLibraryLocale) {
  const std::string comma = CommaLocale();
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma";
  // Lasts to the end of the test and is undone even when the ASSERT below leaves early, so later
  // tests see the old locale.
  CLibraryLocale german(comma);
  char probe[16];
  // Proves that the comma is in force; without this the checks below could pass without testing
  // anything.
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  ASSERT_STREQ(probe, "2,5");  // the C library now writes commas

  EXPECT_DOUBLE_EQ(Vb::Val("5 0.5"), 50.5);
  EXPECT_DOUBLE_EQ(Vb::Val("-3.5e2"), -350);
  EXPECT_DOUBLE_EQ(Vb::Val("12,5"), 12);
  EXPECT_TRUE(Vb::IsNumeric("1.5"));
  EXPECT_FALSE(Vb::IsNumeric("1,5"));
  EXPECT_TRUE(Vb::CBool("0.5"));
  EXPECT_EQ(Vb::Format(3.14159, "0.00"), "3.14");
  EXPECT_EQ(Vb::Format(2.675, "0.00"), "2.68");
  EXPECT_EQ(Vb::Format(1234567.891, "#,##0.00"), "1,234,567.89");
  EXPECT_EQ(Vb::Str(52.1), " 52.1");
  EXPECT_EQ(Vb::CStr(2.5e-7), "2.5E-07");
  EXPECT_EQ(Vb::CStr(1.0 / 3), "0.333333333333333");
}

// Run as a program in a comma locale, the application object must not hand
// that locale to the C library's number functions (its printf and strtod
// write the files of libraries that are not ours).
TEST(VbLocale, ProgramKeepsCNumbersUnderACommaLocale) {
  // The test starts its own program again, and this variable marks the child. The child makes its
  // checks and returns here, otherwise it would start another child in turn.
  if (qEnvironmentVariableIsSet("VB_LOCALE_CHILD")) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
    EXPECT_DOUBLE_EQ(std::strtod("2.5", nullptr), 2.5);
    EXPECT_EQ(Vb::Format(2.5, "0.0"), "2.5");
    return;
  }
  const std::string comma = CommaLocale();
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VB_LOCALE_CHILD", "1");
  // LC_ALL overrides LANG and the single LC_ variables, whatever the user has set.
  env.insert("LC_ALL", QString::fromStdString(comma));
  QProcess child;
  child.setProcessEnvironment(env);
  // The filter in the arguments spells out this test's own name, so renaming the test means
  // changing it there too.
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=VbLocale.ProgramKeepsCNumbersUnderACommaLocale"});
  ASSERT_TRUE(child.waitForFinished(30000));
  const QByteArray output = child.readAllStandardOutput() + child.readAllStandardError();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // A run whose filter matches no test can also end with 0, so the output must say that one test
  // passed.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
