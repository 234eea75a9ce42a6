// tidepredict as a user runs it: a year whose files are of another century,
// or damaged, is refused with the file named and exit code 1.
#include <gtest/gtest.h>

#include <QProcess>

#include <cstring>

#include "platform/fs.h"
#include "tide_kit_test.h"

namespace {

class TidepredictTest : public TideKitTest {
 protected:
  struct Result {
    int code = -1;
    std::string out, err;
  };
  static Result Predict(const QStringList& args) {
    QProcess p;
    p.start(TIDEPREDICT_PATH, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
  }
};

TEST_F(TidepredictTest, AYearOfAnotherCenturyOrADamagedFileIsRefusedWithItsName) {
  UseKitYear(QDate(1950, 3, 1), QTime(12, 0));
  // 1950's files answer for 1950, and never for 2050, whose names they share.
  const Result ok = Predict({"9001", "1950-03-01", "--interval", "0"});
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_NE(ok.out.find(" HW"), std::string::npos) << ok.out;
  const Result other = Predict({"9001", "2050-03-01", "--interval", "0"});
  EXPECT_EQ(other.code, 1);
  EXPECT_EQ(other.out, "");
  EXPECT_EQ(other.err.rfind("tidepredict: MOON50.DAT: record 1: a moon phase in 1949, not near 2050", 0), 0u)
      << other.err;
  // A damaged angle: refused at once, never a hang.
  const std::string taf = GetTideDataPath() + "TAF50.DAT";
  std::string bytes = Platform::Fs::ReadAll(taf);
  const double far = -1e300;
  std::memcpy(bytes.data() + 640, &far, sizeof far);
  Platform::Fs::AtomicWrite(taf, bytes);
  const Result damaged = Predict({"9001", "1950-03-01", "--interval", "0"});
  EXPECT_EQ(damaged.code, 1);
  EXPECT_EQ(damaged.err.rfind("tidepredict: TAF50.DAT: record 11: a tidal angle outside 0 to 360 degrees", 0), 0u)
      << damaged.err;
}


// A port name of the data's own code page (Windows-1252) is printed as UTF-8.
TEST_F(TidepredictTest, PortNamesArePrintedAsUtf8) {
  UseKitYear(QDate(2026, 3, 1), QTime(12, 0));
  const std::string part3 = GetTideDataPath() + "Part326.DAT";
  std::string bytes = Platform::Fs::ReadAll(part3);
  const std::string name("M\xE1laga", 7);  // Windows-1252, with its ending zero
  for (size_t i = 0; i < name.size() + 1; ++i)
    bytes[9 + i] = static_cast<char>(255 - static_cast<unsigned char>(i < name.size() ? name[i] : '\0'));
  Platform::Fs::AtomicWrite(part3, bytes);
  const Result r = Predict({"9001", "2026-03-01", "--interval", "0"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string line = r.out.substr(0, r.out.find('\n'));
  EXPECT_EQ(QString::fromUtf8(line).toUtf8().toStdString(), line);  // valid UTF-8
  EXPECT_EQ(line.rfind("9001 M\xC3\xA1laga, times ", 0), 0u) << line;
}

}  // namespace
