// geodemo renders each dialog off screen on its sample set-up, as a person
// would first see it: the picture is kept in the build folder and the
// result fields are filled.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>

#include <map>
#include <sstream>
#include <string>

namespace {

// Runs geodemo once for one dialog and returns the `id=value` lines of its standard output, keyed
// by id. The checks inside are EXPECTs, so a failed run is recorded but the caller still gets a
// map, possibly an empty one.
std::map<int, std::string> Render(const std::string& dialog, const QString& png) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child must not pick up an X display or a Qt platform set in the shell that runs the tests.
  env.remove("DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  p.setProcessEnvironment(env);
  p.start(GEODEMO_PATH, {QString::fromStdString(dialog), "--screenshot", png, "--fields"});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  std::map<int, std::string> fields;
  std::istringstream lines(p.readAllStandardOutput().toStdString());
  std::string line;
  while (std::getline(lines, line)) {
    const auto eq = line.find('=');
    // Only the first '=' splits: "28056=a=b" gives key 28056 and value "a=b". A repeated id keeps
    // its last value, and text that does not start with a number makes std::stoi throw.
    if (eq != std::string::npos) fields[std::stoi(line.substr(0, eq))] = line.substr(eq + 1);
  }
  return fields;
}

// A dialog with an empty list is still run and its picture checked.
TEST(GeodemoTest, EachDialogRendersWithItsResultsFilled) {
  // Dialog, then the result fields that must hold a computed value.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"datumshift", {28056, 28060, 28058, 28059, 28054, 28064, 28178, 28182}},
      {"gridgeog", {32072, 32161, 32324, 32325}},
      {"gridtogeogs", {32072, 32161, 32324, 28012, 28130, 28139, 28122, 28123, 28124}},
      {"bearing", {}},
      {"spheroideditor", {}},
      {"editprojection", {28116, 28117}},
      {"editlambert", {28116, 28050, 28117}},
      {"editmercator", {28116, 28112, 28117}},
      {"projectioneditor", {}},
      {"selectprojection", {28096, 28102, 28044, 28150}},
      {"projectionproperties", {}},
      {"datumeditor", {}},
      {"datumshifteditor", {}},
      {"datumproperties", {32155, 28015, 28016, 28017}},
  };
  for (const auto& [dialog, results] : cases) {
    const QString png = QString(TEST_BINARY_DIR) + "/geodemo_" + dialog + ".png";
    const auto fields = Render(dialog, png);
    const QImage image(png);
    EXPECT_FALSE(image.isNull()) << dialog;
    EXPECT_GT(image.width(), 100) << dialog;
    for (const int id : results) {
      const auto it = fields.find(id);
      // ASSERT because the iterator is dereferenced next; a missing field ends the whole test, so
      // later dialogs are not run.
      ASSERT_NE(it, fields.end()) << dialog << " " << id;
      EXPECT_FALSE(it->second.empty()) << dialog << " " << id;
      EXPECT_NE(it->second, "n/a") << dialog << " " << id;
      EXPECT_NE(it->second, "N/A") << dialog << " " << id;
    }
  }
}

// Starts the process itself, since Render expects exit code 0.
TEST(GeodemoTest, UnknownDialogIsRefused) {
  QProcess p;
  p.start(GEODEMO_PATH, {"nosuch"});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_TRUE(p.readAllStandardError().contains("Usage"));
}

}  // namespace
