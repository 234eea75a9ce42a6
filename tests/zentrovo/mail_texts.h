// The mail tests' texts: a fixture mail read whole, one place in it
// replaced, and how often a text occurs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fs.h"

namespace TestSupport {

inline std::string Fixture(const std::string& name) {
  return Platform::Fs::ReadAll(std::filesystem::path(TEST_SOURCE_DIR) / "../fixtures/zentrovo" / name);
}

// `text` with its first `from` replaced by `to`; a `from` not there fails the test.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace TestSupport
