// The button box poller with a scripted source: only changes are posted
// (the first poll always), the display travels with each message and is
// kept in the INI store, and a stop ends the poller within one period.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <chrono>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "common/settings.h"
#include "platform/messages.h"
#include "plenara/button_box.h"
#include "plenara/grid_view.h"
#include "testenv/test_env.h"

namespace {

using namespace std::chrono_literals;

// Hands out the scripted codes one poll each, then repeats the last; a
// negative entry stands for a failed read, 99 for a read that throws.
class ScriptedSource : public ButtonCodeSource {
 public:
  explicit ScriptedSource(std::vector<int> codes) : m_codes(codes.begin(), codes.end()) {}
  bool Read(int& buttons) override {
    std::lock_guard lock(m_mutex);
    ++m_reads;
    const int code = m_codes.size() > 1 ? Pop() : m_codes.front();
    if (code == 99) throw std::runtime_error("read failed");
    if (code < 0) return false;
    buttons = code;
    return true;
  }
  int Reads() {
    std::lock_guard lock(m_mutex);
    return m_reads;
  }
  bool Done() {
    std::lock_guard lock(m_mutex);
    return m_codes.size() == 1;
  }

 private:
  int Pop() {
    const int code = m_codes.front();
    m_codes.pop_front();
    return code;
  }
  std::mutex m_mutex;
  std::deque<int> m_codes;
  int m_reads = 0;
};

class ButtonBoxTest : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    m_ini.SetLocation(Home().string().c_str(), "box", "INI");
    Platform::Messages::Handle(&m_target, Platform::Messages::Register(kUmButtonBox),
                               [this](const Platform::Messages::MessageEvent& e) {
                                 m_posted.emplace_back(static_cast<int>(e.WParam()), static_cast<int>(e.LParam()));
                               });
  }
  // Runs the poller until the script is used up and one more poll passed.
  void RunScript(CButtonBoxThread& box, ScriptedSource* source) {
    box.Start(&m_target);
    const auto until = std::chrono::steady_clock::now() + 5s;
    const int reads = [&] {
      while (!source->Done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
      return source->Reads();
    }();
    while (source->Reads() < reads + 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    box.Stop();
    QCoreApplication::sendPostedEvents(&m_target);
  }
  CIniFile m_ini;
  QObject m_target;
  std::vector<std::pair<int, int>> m_posted;
};

TEST_F(ButtonBoxTest, PostsTheFirstPollAndEachChange) {
  auto source = std::make_unique<ScriptedSource>(std::vector<int>{0, 6, 6, 6, -1, 99, 6, 0, 0});
  ScriptedSource* script = source.get();
  CButtonBoxThread box(std::move(source), m_ini);
  EXPECT_EQ(box.GetDisplay(), 1) << "no stored display: the remote screen";
  RunScript(box, script);
  EXPECT_EQ(m_posted, (std::vector<std::pair<int, int>>{{0, 1}, {6, 1}, {0, 1}}));
  EXPECT_FALSE(box.IsRunning());
}

TEST_F(ButtonBoxTest, DisplayIsStoredAndTravelsWithTheMessage) {
  {
    CButtonBoxThread box(std::make_unique<ScriptedSource>(std::vector<int>{0}), m_ini);
    box.SetDisplay(2);
  }
  EXPECT_EQ(m_ini.GetInt("Button Box", "Remote Display", -1), 2);
  auto source = std::make_unique<ScriptedSource>(std::vector<int>{4, 0});
  ScriptedSource* script = source.get();
  CButtonBoxThread box(std::move(source), m_ini);
  EXPECT_EQ(box.GetDisplay(), 2);
  RunScript(box, script);
  EXPECT_EQ(m_posted, (std::vector<std::pair<int, int>>{{4, 2}, {0, 2}}));
}

TEST_F(ButtonBoxTest, StopEndsThePollerWithinOnePeriod) {
  auto source = std::make_unique<ScriptedSource>(std::vector<int>{0});
  ScriptedSource* script = source.get();
  CButtonBoxThread box(std::move(source), m_ini);
  const auto polled = [script](int reads) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (script->Reads() < reads && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  };
  box.Start(&m_target);
  polled(1);  // the poller is waiting between polls now
  const auto start = std::chrono::steady_clock::now();
  box.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, CButtonBoxThread::kPollPeriod);
  EXPECT_FALSE(box.IsRunning());
  // A second start after a stop polls afresh, its first poll posted again.
  QCoreApplication::sendPostedEvents(&m_target);
  m_posted.clear();
  const int reads = script->Reads();
  box.Start(&m_target);
  polled(reads + 1);
  box.Stop();
  QCoreApplication::sendPostedEvents(&m_target);
  EXPECT_EQ(m_posted, (std::vector<std::pair<int, int>>{{0, 1}}));
}

// The joystick source with no device reports a failed read, so nothing is posted.
TEST_F(ButtonBoxTest, MissingJoystickReadsNothing) {
  JoystickButtonSource joystick((Home() / "no-js0").string());
  int buttons = -7;
  EXPECT_FALSE(joystick.Read(buttons));
  EXPECT_EQ(buttons, -7);
}

}  // namespace
