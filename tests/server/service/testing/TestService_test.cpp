#include "server/service/testing/TestService.h"

#include <gtest/gtest.h>

#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using testing::ServerHarness;
using testing::TemporaryFolder;

TEST(TestServiceTest, TestListHoldsOnlyTheSignedInUsersTests) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  // The parameter names another user; the list is still alice's own.
  auto reply = client->Request("TestList", "root");
  EXPECT_EQ(reply.RequestCC, "Status->TestListAuth");
  EXPECT_EQ(reply.RequestData, "t-students|Student Test");
}

TEST(TestServiceTest, GetTestSendsTheDocumentOrDeniesIt) {
  ServerHarness harness;
  auto client = harness.SignedIn("alice");
  auto allowed = client->Request("GetTest", "t-students");
  EXPECT_EQ(allowed.RequestCC, "TestData");
  EXPECT_EQ(allowed.RequestParam, "");
  EXPECT_EQ(allowed.RequestData, "{HEADER}|Student Test\r\nq1|One?\r\n");
  for (const char* test : {"t-admins", "no-such-test", ""}) {
    EXPECT_EQ(client->Request("GetTest", test).RequestCC, "Error->OpenTestDenied") << test;
  }
}

TEST(TestServiceTest, LargeDocumentArrivesIntactWhileOtherRequestsAreAnswered) {
  TemporaryFolder folder;
  const std::string database = folder.File("large.db");
  // Lines longer than a chunk, CR LF at chunk edges and high bytes, about 300 frames.
  std::string document = "{HEADER}|Large\r\n";
  for (int i = 0; document.size() < 300 * 1024; ++i) {
    document += "q" + std::to_string(i) + "|" + std::string(1500 + i % 7, '\xE9') + "\r\n";
  }
  {
    SqliteStore store(database);
    ServerHarness::Seed(store);
    store.PutTest({"big", "Large", document});
    store.GrantTestToGroup("big", "Students");
  }
  ServerHarness harness({}, database);
  auto client = harness.SignedIn("alice");
  client->PostTogether({{"GetTest", "big", ""}, {"NOOP", "", ""}});
  // The NOOP's answer is a headers frame of its own and comes before the long transfer ends.
  auto first = client->Next();
  auto second = client->Next();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->RequestCC, "NOOP->OK");
  EXPECT_EQ(second->RequestCC, "TestData");
  EXPECT_EQ(second->RequestData, document);
}

struct OpenedTestCase {
  const char* name;
  const char* test;
  const char* replyCode;
  const char* openTest;
  bool recordingKept;
};

class OpenedTestTest : public ::testing::TestWithParam<OpenedTestCase> {};

// Progress reports and saves go to the test the session names, so a denied request must not
// move it, and an opened test must start without what was recorded for the one before.
TEST_P(OpenedTestTest, OnlyAnOpenedTestReplacesTheRecording) {
  testing::ServiceHarness<> harness;
  TestService tests(harness.Context());
  tests.Register(harness.Routes());
  FakeRequest sender = harness.SignedIn("alice");
  SessionState& session = sender.Session();
  session.OpenTest("t-earlier");
  session.progress.SetOrder("q1");
  session.testState = "Correct #1";

  harness.Dispatch(sender, "GetTest", GetParam().test);
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0].RequestCC, GetParam().replyCode);
  EXPECT_EQ(session.testId, GetParam().openTest);
  EXPECT_EQ(session.progress.Data().order.has_value(), GetParam().recordingKept);
  EXPECT_EQ(session.testState.empty(), !GetParam().recordingKept);
}

INSTANTIATE_TEST_SUITE_P(
    Tests, OpenedTestTest,
    ::testing::Values(
        OpenedTestCase{"Allowed", "t-students", "TestData", "t-students", false},
        OpenedTestCase{"OtherGroups", "t-admins", "Error->OpenTestDenied", "t-earlier", true},
        OpenedTestCase{"Unknown", "no-such-test", "Error->OpenTestDenied", "t-earlier", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::server
