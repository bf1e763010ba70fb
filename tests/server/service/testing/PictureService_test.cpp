#include "server/service/testing/PictureService.h"

#include <gtest/gtest.h>

#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FakeRequest;
using testing::ServerHarness;
using testing::TemporaryFolder;

// Every byte value, so a picture that went through text handling anywhere shows it.
std::string PictureBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

class PictureServiceTest : public ::testing::Test {
 protected:
  // Larger than what loopback sockets buffer, so it is still going out when a cancel comes.
  static constexpr std::size_t kLargeSize = 32 * 1024 * 1024;

  static std::string SeededDatabase(const TemporaryFolder& folder) {
    const std::string path = folder.File("pictures.db");
    SqliteStore store(path);
    ServerHarness::Seed(store);
    store.PutPicture("small.png", PictureBytes(3000));
    store.PutPicture("large.bmp", PictureBytes(kLargeSize));
    store.PutPicture("answers.png", PictureBytes(10));
    // Students take a test naming the first two, one beside a question and one from a script;
    // only the administrators' test names the third.
    store.PutTest({"t-pictures", "Pictures",
                   "{HEADER}|Pictures\r\nq1|One?|1|1|1|small.png|a|b||||0|0|0|\r\n"
                   "{TRIGGER}|:|Show|:||:|1,1|:|Test starts;0;|:||:|Big;0;GetImage(large.bmp)|:|"
                   "\r\n"});
    store.GrantTestToGroup("t-pictures", "Students");
    store.PutTest({"t-key", "Key", "{HEADER}|Key\r\nq1|See answers.png|1|1|1|answers.png|a|b\r\n"});
    store.GrantTestToGroup("t-key", "Admins");
    return path;
  }

  TemporaryFolder folder;
  ServerHarness harness{{}, SeededDatabase(folder)};
};

TEST_F(PictureServiceTest, PictureGoesOutWithNameAndLengthInFramesOf1024) {
  auto client = harness.SignedIn("alice");
  auto reply = client->Request("GetImage", "small.png");
  EXPECT_EQ(reply.RequestCC, "Image->Data");
  EXPECT_EQ(reply.RequestParam, "small.png 3000");
  EXPECT_EQ(reply.RequestData, PictureBytes(3000));
  EXPECT_EQ(client->Partial(), (std::vector<std::int32_t>{1024, 2048}));
  // The client's confirmation needs no answer: the next reply is the NOOP's.
  client->Post("Image->OK");
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

TEST_F(PictureServiceTest, CancelStopsThePictureMidway) {
  auto client = harness.SignedIn("alice");
  client->Post("GetImage", "large.bmp");
  ASSERT_TRUE(client->WaitForFrames(3));
  client->Post("CancelData", "GetImage");
  auto confirmed = client->Next();
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(confirmed->RequestCC, "Cancel->OK");
  // Whatever frames were on their way arrive before the NOOP's answer; none come after.
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
  ASSERT_FALSE(client->Partial().empty());
  EXPECT_LT(client->Partial().back(), static_cast<std::int32_t>(kLargeSize));
  const std::size_t framesSeen = client->Partial().size();
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
  EXPECT_EQ(client->Partial().size(), framesSeen);
  // The connection still serves pictures.
  EXPECT_EQ(client->Request("GetImage", "small.png").RequestParam, "small.png 3000");
}

TEST_F(PictureServiceTest, CancelWithNothingGoingOutIsStillConfirmed) {
  auto client = harness.SignedIn("alice");
  EXPECT_EQ(client->Request("CancelData", "GetImage").RequestCC, "Cancel->OK");
}

TEST_F(PictureServiceTest, NamesThatAreNotPlainFileNamesOrUnknownAreRefused) {
  auto client = harness.SignedIn("alice");
  for (const char* name : {"", ".", "..", "../pictures.db", "sub/small.png", "sub\\small.png",
                           "/etc/passwd", "C:small.png", "small\x7F.png", "missing.png"}) {
    auto reply = client->Request("GetImage", name);
    EXPECT_EQ(reply.RequestCC, "Image->Error") << name;
    EXPECT_EQ(reply.RequestParam, name);  // so a client can tell which request it answers
    EXPECT_FALSE(reply.RequestData.empty()) << name;
  }
  EXPECT_EQ(client->Request("GetImage", "SMALL.PNG").RequestCC, "Image->Data");
}

TEST_F(PictureServiceTest, OnlyPicturesOfTheUsersOwnTestsAreServed) {
  auto student = harness.SignedIn("alice");
  const auto refused = student->Request("GetImage", "answers.png");
  EXPECT_EQ(refused.RequestCC, "Image->Error");
  // Told as a missing picture is, so the answer does not say which pictures exist.
  EXPECT_EQ(refused.RequestData, "The picture 'answers.png' does not exist.");
  EXPECT_EQ(harness.SignedIn("root")->Request("GetImage", "answers.png").RequestCC, "Image->Data");
}

TEST_F(PictureServiceTest, PicturesNeedASignedInUser) {
  auto client = harness.Connect();
  client->Request("Init");
  EXPECT_EQ(client->Request("GetImage", "small.png").RequestCC, "Error->Other");
}

struct CancelCase {
  const char* what;
  std::vector<std::string> cancelled;
  std::vector<std::string> replies;
};

class CancelTest : public ::testing::TestWithParam<CancelCase> {};

// Whether the transport was asked to stop the picture cannot be seen through a socket when
// the picture has already gone out; the fake records it.
TEST_P(CancelTest, OnlyAPictureRequestIsCancelledAndConfirmed) {
  testing::ServiceHarness<> harness;
  PictureService pictures(harness.Context());
  pictures.Register(harness.Routes());
  FakeRequest sender = harness.SignedIn("alice");
  harness.Dispatch(sender, "CancelData", GetParam().what);
  EXPECT_EQ(sender.Cancelled(), GetParam().cancelled);
  std::vector<std::string> replies;
  for (const CommandMessage& reply : sender.Replies()) replies.push_back(reply.RequestCC);
  EXPECT_EQ(replies, GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(Requests, CancelTest,
                         ::testing::Values(CancelCase{"GetImage", {"Image->Data"}, {"Cancel->OK"}},
                                           CancelCase{"GetTest", {}, {}},
                                           CancelCase{"getimage", {}, {}}, CancelCase{"", {}, {}}));

}  // namespace
}  // namespace orvane::server
