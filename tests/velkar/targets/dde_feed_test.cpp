// The DDE target feed over its real socket (the ddefeed tool and Python's
// socket module as clients), the execute parser's cases, another user kept
// out, and the options dialog with its key filters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include "dde_env.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/targets/frm_comm_dde.h"

namespace {

namespace Mb = Platform::Mb;
using Targets::Dde;
using Targets::ExecuteDdeCommand;

class DdeFeedTest : public DdeEnv {};

TEST_F(DdeFeedTest, TheToolFeedsTargetsOverTheSocket) {
  const auto answers = Feed({"REQUEST DataBuffer", "EXECUTE BEGINTRANS", "REQUEST DataBuffer",
                             "EXECUTE POSITION,3,50.5,-1.25,12.0,270,ALPHA,0",
                             "EXECUTE position,4,50.25,-1.5,5,90,BRAVO,0", "EXECUTE HELLO"});
  EXPECT_EQ(answers, (std::vector<std::string>{"READY", "PROCESSED", "GO", "PROCESSED", "PROCESSED", "PROCESSED"}));
  EXPECT_TRUE(Dde().Online);
  EXPECT_TRUE(MainMenus::IsChecked("mnuDDE", 0));
  EXPECT_EQ(Dde().ActiveDde, -1);
  EXPECT_EQ(Dde().HighestDde, 3);
  const auto& t = T(2);
  EXPECT_DOUBLE_EQ(t.Position.wgs84.lat, 181800);
  EXPECT_DOUBLE_EQ(t.Position.wgs84.lon, -4500);
  EXPECT_DOUBLE_EQ(t.Speed, 12);
  EXPECT_DOUBLE_EQ(t.Course, 270);
  EXPECT_EQ(t.Name, "ALPHA");
  EXPECT_EQ(t.ErrorFlag, 0);
  EXPECT_EQ(T(3).Name, "BRAVO");
  EXPECT_FALSE(T(0).Received);
}

TEST_F(DdeFeedTest, PythonClientOfflineErrorsAndTheEnd) {
  // Offline: not processed, nothing stored.
  EXPECT_EQ(Python({"EXECUTE POSITION,3,50.5,-1.25,12.0,270,ALPHA,0"}), (std::vector<std::string>{"NOT PROCESSED"}));
  EXPECT_FALSE(T(2).Received);
  EXPECT_TRUE(T(2).Name.empty());
  // Online; a longitude that is no number keeps the index and the latitude.
  Prompter().QueueMsgBox(Mb::No);
  std::vector<std::string> lines = {"EXECUTE BEGINTRANS", "EXECUTE POSITION,5,51.5,east,1,2,X,0"};
  for (int i = 0; i < 10; ++i) lines.push_back("EXECUTE POSITION,0,1,1,1,1,X,0");
  const auto answers = Python(lines);
  ASSERT_EQ(answers.size(), 12u);
  EXPECT_EQ(answers[0], "PROCESSED");
  for (std::size_t i = 1; i < 12; ++i) EXPECT_EQ(answers[i], "NOT PROCESSED") << i;
  EXPECT_EQ(Dde().HighestDde, 4);
  EXPECT_DOUBLE_EQ(T(4).Position.wgs84.lat, 51.5 * 3600);
  // The eleventh failure asked; No went offline and the count starts again.
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "A number of errors have occurred during DDE parsing.\n                Keep trying?");
  EXPECT_EQ(Prompter().Last().title, "Quorvel DDE");
  EXPECT_EQ(Prompter().Last().flags, Mb::YesNo | Mb::Question);
  EXPECT_FALSE(Dde().Online);
  EXPECT_EQ(Dde().ParseErrors, 0);
  // ENDTRANS says so and goes offline.
  ExecuteDdeCommand("BEGINTRANS");
  Prompter().Clear();
  EXPECT_EQ(Python({"EXECUTE ENDTRANS"}), (std::vector<std::string>{"PROCESSED"}));
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "The DDE link has been closed down by the data source.");
  EXPECT_EQ(Prompter().Last().flags, Mb::OKOnly | Mb::Exclamation);
  EXPECT_FALSE(Dde().Online);
}

TEST_F(DdeFeedTest, AnAdviseReceivesReadyThenGo) {
  QProcess watcher;
  const char* script =
      "import socket, sys\n"
      "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM); s.connect(sys.argv[1])\n"
      "f = s.makefile('rb'); s.sendall(b'ADVISE DataBuffer\\n')\n"
      "for i in range(2): print(f.readline().decode().rstrip('\\n'), flush=True)\n";
  watcher.start("/usr/bin/python3", {"-c", script, QString::fromStdString(SocketPath())});
  ASSERT_TRUE(watcher.waitForStarted(5000));
  QElapsedTimer t;
  t.start();
  while (!watcher.canReadLine() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(watcher.readLine().trimmed().toStdString(), "ADVISE DataBuffer READY");
  EXPECT_EQ(Feed({"EXECUTE BEGINTRANS"}), (std::vector<std::string>{"PROCESSED"}));
  while (watcher.state() != QProcess::NotRunning && t.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    watcher.waitForFinished(5);
  }
  // The tool's own connection set READY again before its BEGINTRANS.
  const std::string rest = watcher.readAllStandardOutput().toStdString();
  EXPECT_EQ(rest, "ADVISE DataBuffer READY\n");
  EXPECT_EQ(Targets::DdeServer()->Item("DataBuffer"), "GO");
}

TEST_F(DdeFeedTest, AnotherUserCannotConnect) {
  struct stat st {};
  ASSERT_EQ(::stat(Targets::DdeServer()->SocketPath().parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
  if (QStandardPaths::findExecutable("setpriv").isEmpty()) GTEST_SKIP() << "setpriv is not installed";
  // The runtime folder lets "nobody" pass; the feed's own folder does not.
  ::chmod((Home()).c_str(), 0755);
  ::chmod((Home() / "run").c_str(), 0755);
  const auto answers =
      Python({"EXECUTE BEGINTRANS"}, {"setpriv", "--reuid", "nobody", "--regid", "nogroup", "--clear-groups"});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].rfind("REFUSED", 0), 0u) << answers[0];
  EXPECT_FALSE(Dde().Online);
  EXPECT_EQ(Dde().DataBuffer, "");
}

TEST_F(DdeFeedTest, ExecuteCommands) {
  ExecuteDdeCommand("BEGINTRANS");
  struct Case {
    std::string command;
    bool processed;
    int index;  // the entry it names, -1 none
    std::string name;
  };
  const Case cases[] = {
      {"POSITION,1,10,20,3,4,ONE,0", true, 0, "ONE"},
      {"Position, 101 ,-10.5,+20.25,3e0,4,HUNDRED AND ONE,0", true, 100, "HUNDRED AND ONE"},
      {"POSITION,102,1,1,1,1,X,0", false, -1, ""},
      {"POSITION,0,1,1,1,1,X,0", false, -1, ""},
      {"POSITION,2.5,1,1,1,1,X,0", false, -1, ""},
      {"POSITION,3,1,1,1,1,NOFLAG", false, 2, ""},  // a name without its flag field
      {"POSITION,4,1,1,1,1", false, 3, ""},         // no name
      {"POSITION,5,1,1,1,nan,X,0", false, 4, ""},
      {"POSITION,6,1,0x10,1,1,X,0", false, 5, ""},
      {"POSITION,7,1,1,inf,1,X,0", false, 6, ""},
      {"POSITION,8,1,1,12.5,1,X,0", true, 7, "X"},  // a decimal point whatever the locale
      {"POSITION", false, -1, ""},
      {"POSITION,,,,,,,", false, -1, ""},
      {"POSITION,9,1,1,1,1,,0", true, 8, ""},
      {"NONSENSE,1,2", true, -1, ""},
      {"", true, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(ExecuteDdeCommand(c.command), c.processed);
    if (c.index >= 0) {
      EXPECT_EQ(T(c.index).Name, c.name);
    }
  }
  EXPECT_DOUBLE_EQ(T(100).Position.wgs84.lat, -10.5 * 3600);
  EXPECT_DOUBLE_EQ(T(7).Speed, 12.5);
  EXPECT_EQ(Dde().HighestDde, 100);
  // A BEGINTRANS without a chart: the message, and the feed stays offline.
  Dde().Online = false;
  Chart::S().rasterPath.clear();
  Prompter().Clear();
  EXPECT_TRUE(ExecuteDdeCommand("BEGINTRANS"));
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text,
            "    DDE Data source has requested communication.\nData will be available when you have loaded a chart.");
  EXPECT_EQ(Prompter().Last().flags, Mb::OKOnly | Mb::Information);
  EXPECT_FALSE(Dde().Online);
}

// Finite numbers that no target can have: a latitude beyond 90 degrees, a
// longitude beyond 180, a speed below 0 or above 1000 knots, a course below
// 0 or above 360. Each is a parse error like a word: not processed, counted,
// and the fields before it stay (the target's others keep their values).
TEST_F(DdeFeedTest, PositionsOffTheGlobeAndAbsurdSpeedsAndCoursesAreRefused) {
  ExecuteDdeCommand("BEGINTRANS");
  struct Row {
    const char* fields;  // after "POSITION,6,"
    bool processed;
    double lat, lon, speed, course;  // target 6 afterwards
  } rows[] = {
      {"90,180,0,0,EDGE,0", true, 90, 180, 0, 0},
      {"-90,-180,1000,360,EDGE,0", true, -90, -180, 1000, 360},
      {"95,500,5,90,OFFGLOBE,0", false, -90, -180, 1000, 360},
      {"-90.0001,1,5,90,SOUTH,0", false, -90, -180, 1000, 360},
      {"10,180.5,5,90,EAST,0", false, 10, -180, 1000, 360},
      {"1e300,-1e300,1e308,1e308,HUGE,0", false, 10, -180, 1000, 360},
      {"11,12,-1,90,BACK,0", false, 11, 12, 1000, 360},
      {"11,12,1001,90,FAST,0", false, 11, 12, 1000, 360},
      {"11,12,1000,361,ROUND,0", false, 11, 12, 1000, 360},
      {"11,12,3,-0.5,ROUND,0", false, 11, 12, 3, 360},
  };
  int16_t errors = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.fields);
    EXPECT_EQ(ExecuteDdeCommand(std::string("POSITION,6,") + r.fields), r.processed);
    if (!r.processed) ++errors;
    EXPECT_EQ(Dde().ParseErrors, errors);
    EXPECT_DOUBLE_EQ(T(5).Position.wgs84.lat, r.lat * 3600);
    EXPECT_DOUBLE_EQ(T(5).Position.wgs84.lon, r.lon * 3600);
    EXPECT_DOUBLE_EQ(T(5).Speed, r.speed);
    EXPECT_DOUBLE_EQ(T(5).Course, r.course);
    EXPECT_EQ(T(5).Name, "EDGE");
  }
}

TEST_F(DdeFeedTest, AReportedErrorAsksOnceUntilCleared) {
  ExecuteDdeCommand("BEGINTRANS");
  // With the option off, no question.
  EXPECT_TRUE(ExecuteDdeCommand("POSITION,2,50,-1,5,90,TUG,1"));
  EXPECT_TRUE(Prompter().Records().empty());
  Dde().ShowParseErrors = true;
  Prompter().QueueMsgBox(Mb::No);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ExecuteDdeCommand("POSITION,2,50,-1,5,90,TUG,1"));
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "'TUG' has reported an error!\nZoom to target?");
  EXPECT_EQ(T(1).ErrorFlag, -1);
  EXPECT_TRUE(ExecuteDdeCommand("POSITION,2,50,-1,5,90,TUG,0"));
  EXPECT_EQ(T(1).ErrorFlag, 0);
  // Asked again; Yes opens zoom to chart at the target.
  std::string shown;
  Prompter().QueueMsgBox(Mb::Yes);
  Prompter().QueueForm([&shown](QDialog* d) {
    shown = d->objectName().toStdString();
    return 0;
  });
  EXPECT_TRUE(ExecuteDdeCommand("POSITION,2,50,-1,5,90,TUG,1"));
  EXPECT_EQ(Prompter().Records().size(), 3u);
  EXPECT_EQ(shown, "FrmZoomToChart");
  EXPECT_DOUBLE_EQ(Zooming::S().stored.wgs84.lat, 50 * 3600);
}

// The options dialog as a user fills it: typed keys, OK or Cancel.
class DdeOptionsTest : public DdeEnv {
 protected:
  void Options(const std::string& active, const std::string& interval, const std::string& minutes,
               bool ok = true) {
    Prompter().QueueForm([=, this](QDialog* d) {
      auto* form = dynamic_cast<Targets::FrmCommDDE*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      seen = {form->TxtActiveTarget()->text().toStdString(), form->TxtInterval()->text().toStdString(),
              form->TxtPTime()->text().toStdString()};
      for (auto [edit, text] : {std::pair{form->TxtActiveTarget(), active}, std::pair{form->TxtInterval(), interval},
                                std::pair{form->TxtPTime(), minutes}}) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromStdString(text));
      }
      typed = {form->TxtActiveTarget()->text().toStdString(), form->TxtInterval()->text().toStdString()};
      form->ChkPredictors()->setChecked(true);
      (ok ? form->CmdOK() : form->CmdCancel())->click();
      return 0;
    });
    Targets::ShowDDEOptions();
  }
  std::vector<std::string> seen, typed;
};

TEST_F(DdeOptionsTest, ActiveTargetIntervalAndPredictorTime) {
  Options("5", "250", "6");
  EXPECT_EQ(seen, (std::vector<std::string>{"1", " 1000", " 0"}));
  EXPECT_EQ(Dde().ActiveDde, 4);
  EXPECT_EQ(Dde().IntervalMs, 250);
  EXPECT_FLOAT_EQ(Dde().PredictorMinutes, 6);
  EXPECT_TRUE(Dde().Predictors);
  // Two characters of interval are ignored; letters are filtered out; an
  // emptied active target keeps it; a time that is no number counts 0.
  Options("", "5x0", "soon");
  EXPECT_EQ(typed, (std::vector<std::string>{"", "50"}));
  EXPECT_EQ(Dde().ActiveDde, 4);
  EXPECT_EQ(Dde().IntervalMs, 250);
  EXPECT_FLOAT_EQ(Dde().PredictorMinutes, 0);
  // At most 2 and 4 characters; 0 makes none active.
  Options("0", "123456", "2.5");
  EXPECT_EQ(typed, (std::vector<std::string>{"0", "1234"}));
  EXPECT_EQ(Dde().ActiveDde, -1);
  EXPECT_EQ(Dde().IntervalMs, 1234);
  // Cancel keeps everything.
  Dde().Predictors = false;
  Options("7", "999", "9", false);
  EXPECT_EQ(Dde().ActiveDde, -1);
  EXPECT_FALSE(Dde().Predictors);
}

}  // namespace
