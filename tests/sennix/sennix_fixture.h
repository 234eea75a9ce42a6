// A fixture for tests of the harmonic prediction library: the library's
// messages are recorded, and model files are written under the test's home.
#pragma once

#include <string>
#include <vector>

#include "model_writer.h"
#include "sennix/sennix.h"
#include "testenv/test_env.h"

namespace SennixTest {

class SennixModel : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Messages().clear();
    SennixSetMessageCallback(&Record, nullptr);
  }
  void TearDown() override {
    SetHarmonicsFile("");  // leaves no model behind for the next test
    SennixSetMessageCallback(nullptr, nullptr);
    TestEnv::TearDown();
  }

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
  static void Record(const char* text, void*) { Messages().push_back(text); }

  std::string Write(const std::string& name, const std::string& bytes) {
    return WriteFile(name, bytes).string();
  }
  // Writes the model and makes it the library's model.
  std::string Load(const GridModel& model, const std::string& name = "model.hcf") {
    const std::string path = Write(name, model.HarmonicsBytes());
    EXPECT_EQ(SetHarmonicsFile(path.c_str()), 0);
    return path;
  }

  // A 3 x 3 grid from 50 N 5 W, 0.5 degrees by 1 degree, carrying M2 and O1;
  // the M2 height amplitude of node (r, c) is 10 r + c.
  static GridModel Grid3() {
    GridModel m(3, 3, 50.0, -5.0, 0.5, 1.0, {31, 10}, {1.0, 30, 0.5, 60, 0.25, 90});
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) m.Node(r, c).constituents[0][0] = 10 * r + c;
    }
    return m;
  }

  // Height only at a position.
  static int Height(int interpolate, double& latitude, double& longitude, double& height,
                    int day = 15, int month = 6, int year = 2020, int hour = 12) {
    double east = 0, north = 0;
    return DoPrediction(1, interpolate, &latitude, &longitude, day, month, year, hour, 0, 0, 0.0,
                        0.0, &height, &east, &north, nullptr, nullptr);
  }
};

}  // namespace SennixTest
