/*
 * Checks message registration, posting and handling in Platform::Messages against a live Qt event
 * loop. A test gets a number from Register for a name, attaches a handler to a QObject with
 * Handle, queues messages with Post and then calls processEvents. Nothing is delivered until the
 * loop turns, so the results are collected in a local vector and compared only after that.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <vector>

#include "platform/messages.h"
#include "testenv/test_env.h"

namespace {

namespace M = Platform::Messages;

TEST(RegisteredMessages, OneNumberPerNameFromC000) {
  const unsigned a = M::Register("UM_TEST_ONE-{00000000-0000-0000-0000-000000000001}");
  const unsigned b = M::Register("UM_TEST_TWO-{00000000-0000-0000-0000-000000000002}");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_NE(a, b);
  EXPECT_EQ(M::Register(std::string("UM_TEST_ONE-{00000000-0000-0000-0000-000000000001}")), a);
  EXPECT_EQ(M::Register(""), 0u);
}

// Posted, never sent: the receiver runs after the poster's handler returned,
// and the receiver handles only the numbers it asked for.
TEST(RegisteredMessages, PostedMessageArrivesAfterThePostersHandler) {
  const unsigned message = M::Register("UM_TEST_POST-{00000000-0000-0000-0000-000000000003}");
  const unsigned other = M::Register("UM_TEST_OTHER-{00000000-0000-0000-0000-000000000004}");
  QObject receiver;
  std::vector<std::string> order;
  M::Handle(&receiver, message, [&](const M::MessageEvent& e) {
    order.push_back("handled " + std::to_string(e.WParam()) + "," + std::to_string(e.LParam()));
  });
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(M::Post(&receiver, message, 7, -1));
    EXPECT_TRUE(M::Post(&receiver, other, 8, 0));
    order.push_back("poster returns");
  });
  // The zero timer has to fire before anything is posted, and the posted events may need a further
  // pass, so the loop is turned several times. Message `other` has no handler and must leave no
  // entry in `order`.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector<std::string>{"poster returns", "handled 7,-1"}));
  EXPECT_FALSE(M::Post(nullptr, message, 0, 0));
}

// The object handed along is a weak reference: gone when it was destroyed
// before the message was handled.
TEST(RegisteredMessages, ObjectDestroyedBeforeHandlingIsNull) {
  const unsigned message = M::Register("UM_TEST_OBJECT-{00000000-0000-0000-0000-000000000005}");
  QObject receiver;
  std::vector<QObject*> seen;
  M::Handle(&receiver, message, [&](const M::MessageEvent& e) { seen.push_back(e.Object()); });
  QObject kept;
  auto* gone = new QObject;
  M::Post(&receiver, message, 1, 0, &kept);
  M::Post(&receiver, message, 2, 0, gone);
  // Deleted while its message is still queued, so the second event must report null and not a
  // dangling pointer; `kept` outlives the loop and comes through unchanged.
  delete gone;
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, (std::vector<QObject*>{&kept, nullptr}));
}

}  // namespace
