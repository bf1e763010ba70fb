/*
 * Tests the login service in two ways. ServerHarness drives whole connections through "Init",
 * "Login", "Login->Registration" and "LogOut", and checks each reply's code, parameter and data.
 * ServiceHarness instead hands single FakeRequest senders to a LoginService registered on its
 * routes, and posted hashing and store work runs only when RunPosted is called. That second way
 * shows the gap after dispatch, while a sender is held and has no answer yet. WithRegistration and
 * WithIdentityFor build configs that turn on registration or identity sign-in for chosen networks,
 * and parameterised suites cover refused registrations, greetings by sender address and store
 * failures at each StoreTiming.
 */
#include "server/service/accounts/LoginService.h"

#include <gtest/gtest.h>

#include <tuple>

#include "server/security/PasswordHasher.h"
#include "server/util/ServerVersion.h"
#include "support/server/FailingStore.h"
#include "support/server/ServerHarness.h"
#include "support/server/ServiceHarness.h"

namespace orvane::server {
namespace {

using testing::FailingStore;
using testing::FakeRequest;
using testing::ServerHarness;
using testing::ServiceHarness;
using testing::StoreTiming;

// Turns registration on with a group list that mixes a lowercase name with one the store does not
// have, so the offer test can check that only existing groups come back, in the store's spelling
// ("Students").
ServerConfig WithRegistration() {
  ServerConfig config;
  config.registration = true;
  config.registrationGroups = {"students", "NoSuchGroup"};
  return config;
}

ServerConfig WithIdentityFor(const char* network) {
  ServerConfig config;
  config.useNtAuth = true;
  config.ntAuthNetworks = {*NetworkRange::Parse(network)};
  return config;
}

TEST(LoginServiceTest, InitEchoesSettingsAndNoopIsAnswered) {
  ServerHarness harness;
  auto client = harness.Connect();
  auto echo = client->Request("Init");
  EXPECT_EQ(echo.RequestCC, "Init->Echo");
  // The Init parameter starts with the settings, and the default config has identity sign-in off,
  // so "UseNTAuth=False||" is found at offset 0.
  EXPECT_EQ(echo.RequestParam.find("UseNTAuth=False||"), 0u) << echo.RequestParam;
  EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
}

TEST(LoginServiceTest, IdentitySignInIsOfferedOnlyInsideConfiguredNetworks) {
  {
    ServerHarness harness(WithIdentityFor("127.0.0.0/8"));
    auto client = harness.Connect();
    EXPECT_EQ(client->Request("Init").RequestParam.find("UseNTAuth=True||"), 0u);
    auto reply = client->Request("Login", "PC01/Alice", "");
    EXPECT_EQ(reply.RequestCC, "Status->LoginSuccess");
    EXPECT_EQ(reply.RequestParam, "Students|alice|0,0,0");
  }
  {
    ServerHarness harness(WithIdentityFor("10.0.0.0/8"));
    auto client = harness.Connect();
    EXPECT_EQ(client->Request("Init").RequestParam.find("UseNTAuth=False||"), 0u);
    EXPECT_EQ(client->Request("Login", "PC01/alice", "").RequestCC, "Error->LoginFailed");
  }
}

TEST(LoginServiceTest, PasswordLoginSendsGroupUserPermissionsAndTestList) {
  ServerHarness harness;
  auto client = harness.Connect();
  client->Request("Init");
  // "ROOT" finds root whatever its case. The parameter is group|user|permissions, with root's
  // first flag set to 1, and the data lists his tests as id|title.
  auto reply = client->Request("Login", "PC01/ROOT", ServerHarness::kPassword);
  EXPECT_EQ(reply.RequestCC, "Status->LoginSuccess");
  EXPECT_EQ(reply.RequestParam, "Admins|root|1,0,0");
  EXPECT_EQ(reply.RequestData, "t-admins|Admin Test");
}

TEST(LoginServiceTest, RefusedLoginsLookAlikeAndNeedNoRegistration) {
  ServerHarness harness;
  auto client = harness.Connect();
  client->Request("Init");
  auto wrongPassword = client->Request("Login", "PC01/alice", "wrong");
  auto unknownUser = client->Request("Login", "PC01/nobody", "secret");
  auto noPassword = client->Request("Login", "PC01/alice", "");
  // All three refusals carry the same code and text, so a client cannot tell a wrong password from
  // an unknown name or an empty password.
  for (const auto& reply : {wrongPassword, unknownUser, noPassword}) {
    EXPECT_EQ(reply.RequestCC, "Error->LoginFailed");
    EXPECT_EQ(reply.RequestParam, "Invalid user name or password.");
  }
  // A machine prefix with nothing after the slash leaves an empty name and is refused. alice's
  // right password still works afterwards, so these four failures have not locked her under the
  // default config.
  EXPECT_EQ(client->Request("Login", "PC01/", "secret").RequestCC, "Error->LoginFailed");
  EXPECT_EQ(client->Request("Login", "PC01/alice", "secret").RequestCC, "Status->LoginSuccess");
}

TEST(LoginServiceTest, UnknownNameIsOfferedRegistrationAndRegisteredUserCanLogIn) {
  ServerHarness harness(WithRegistration());
  auto client = harness.Connect();
  client->Request("Init");
  // With registration on, an unknown name is offered registration instead of a failure, and the
  // data lists the groups open to it.
  auto offer = client->Request("Login", "PC01/newbie", "pw");
  EXPECT_EQ(offer.RequestCC, "Login->RegistrationRequired");
  // Groups that do not exist are not offered; the store's spelling is.
  EXPECT_EQ(offer.RequestData, "Students");

  // A comma inside the password must not shift the alias and group.
  auto registered =
      client->Request("Login->Registration", "newbie", "newbie,pass,word,New Bie,students");
  // The later login shows that the record "newbie,pass,word,New Bie,students" kept "pass,word" as
  // the password and matched "students" to the stored group "Students".
  EXPECT_EQ(registered.RequestCC, "Login->RegistrationSuccess");
  EXPECT_EQ(registered.RequestParam, "newbie");

  auto login = client->Request("Login", "PC01/newbie", "pass,word");
  EXPECT_EQ(login.RequestCC, "Status->LoginSuccess");
  EXPECT_EQ(login.RequestParam, "Students|newbie|0,0,0");
  EXPECT_EQ(login.RequestData, "t-students|Student Test");
}

// One refused registration: name labels the instance, record is the data sent with
// "Login->Registration", and reply is the error text expected in the reply data.
struct RegistrationCase {
  const char* name;
  const char* record;
  const char* reply;
};

class RegistrationRefusedTest : public ::testing::TestWithParam<RegistrationCase> {};

TEST_P(RegistrationRefusedTest, IsAnsweredWithErrorOtherAndCreatesNobody) {
  ServerHarness harness(WithRegistration());
  auto client = harness.Connect();
  client->Request("Init");
  auto reply = client->Request("Login->Registration", "x", GetParam().record);
  EXPECT_EQ(reply.RequestCC, "Error->Other");
  EXPECT_EQ(reply.RequestData, GetParam().reply);
  // Every refused record names carol, so her name still being offered registration proves that no
  // account was made, whatever the parameter "x" says.
  EXPECT_EQ(client->Request("Login", "PC01/carol", "pw").RequestCC, "Login->RegistrationRequired");
}

// "Admins" is not among the registration groups, "carol,,,Students" has an empty password,
// "carol,pw" has too few fields to read, and "car|ol" holds a forbidden character.
INSTANTIATE_TEST_SUITE_P(
    Records, RegistrationRefusedTest,
    ::testing::Values(
        RegistrationCase{"GroupNotOpen", "carol,long-enough,,Admins",
                         "That group is not open for registration."},
        RegistrationCase{"EmptyPassword", "carol,,,Students", "The password may not be empty."},
        RegistrationCase{"Unreadable", "carol,pw", "The registration could not be read."},
        RegistrationCase{"BadName", "car|ol,long-enough,,Students",
                         "A user name may not contain '|', ',' or control characters."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginServiceTest, RegistrationOfTakenNameOrWhenSwitchedOffIsRefused) {
  {
    ServerHarness harness(WithRegistration());
    auto client = harness.Connect();
    // "ALICE" clashes with the existing alice whatever the case, and her old password still
    // working shows that the refusal wrote nothing.
    auto reply = client->Request("Login->Registration", "ALICE", "ALICE,long-enough,,Students");
    EXPECT_EQ(reply.RequestData, "That user name is already taken.");
    EXPECT_EQ(client->Request("Login", "PC01/alice", "secret").RequestCC, "Status->LoginSuccess");
  }
  {
    // With the default config, where registration is off, an unknown name simply fails to log in,
    // and a registration sent anyway is refused outright.
    ServerHarness harness;
    auto client = harness.Connect();
    EXPECT_EQ(client->Request("Login", "PC01/carol", "pw").RequestCC, "Error->LoginFailed");
    auto reply = client->Request("Login->Registration", "carol", "carol,long-enough,,Students");
    EXPECT_EQ(reply.RequestData, "This server does not allow registration.");
  }
}

TEST(LoginServiceTest, RepeatedFailuresLockTheAccountButNotOthers) {
  ServerConfig config;
  // Under this throttle, three wrong passwords for alice are enough to lock her. Each of the three
  // is still answered with the plain invalid-login text.
  config.throttle = {2, 20, std::chrono::hours(1), std::chrono::hours(1)};
  ServerHarness harness(config);
  auto client = harness.Connect();
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_EQ(client->Request("Login", "PC01/alice", "wrong").RequestParam,
              "Invalid user name or password.");
  }
  // Locked now: even the right password is refused, from any connection and in any case.
  auto other = harness.Connect();
  // The lock follows the user name across connections and case, so "PC02/ALICE" is refused with
  // the right password. The reason only has to start with the lock text.
  auto locked = other->Request("Login", "PC02/ALICE", "secret");
  EXPECT_EQ(locked.RequestCC, "Error->LoginFailed");
  EXPECT_EQ(locked.RequestParam.find("Too many failed logins for this user."), 0u);
  // bob, on the same connection, is not affected by alice's lock.
  EXPECT_EQ(other->Request("Login", "PC02/bob", "secret").RequestCC, "Status->LoginSuccess");
}

// Logins handed to the service one by one, the hashing pool's results run when the test says.
class PasswordCheckTest : public ::testing::Test {
 protected:
  // Registering on the harness routes lets Dispatch reach the service. The shared login state
  // passed in is what follows a user's pending check across separate senders.
  PasswordCheckTest() { logins.Register(harness.Routes()); }

  ServiceHarness<> harness;
  // Declared after harness, so it is built after it and harness.Context() already exists when it
  // is made.
  LoginService logins{harness.Context(), harness.Shared().logins};
};

// The lock is tested before the password check and the failure counted after it, so
// guesses sent side by side must not all be checked.
TEST_F(PasswordCheckTest, GuessesSentSideBySideAreCheckedOneAtATime) {
  // All twenty senders are dispatched before any posted work runs, so each one arrives while the
  // first check for alice is still pending.
  std::vector<FakeRequest> guessers(20);
  for (FakeRequest& guesser : guessers) {
    harness.Dispatch(guesser, "Login", "PC/alice", "guess");
  }
  ASSERT_TRUE(harness.RunPosted());
  int checked = 0;
  for (const FakeRequest& guesser : guessers) {
    ASSERT_EQ(guesser.Replies().size(), 1u);
    const std::string& reason = guesser.Replies()[0].RequestParam;
    if (reason == "Invalid user name or password.") {
      ++checked;
    } else {
      EXPECT_EQ(reason, "A sign-in for this user is being checked. Try again in a moment.");
    }
  }
  // Exactly one guess reached the password verdict; the other nineteen got the busy text.
  EXPECT_EQ(checked, 1);
  // The check is over: the next attempt is checked again.
  FakeRequest student;
  harness.Dispatch(student, "Login", "PC/alice", ServerHarness::kPassword);
  ASSERT_TRUE(harness.RunPosted());
  // This also shows that the one checked wrong guess did not lock alice under the default config.
  EXPECT_EQ(student.Replies().at(0).RequestCC, "Status->LoginSuccess");
}

TEST_F(PasswordCheckTest, AClaimedCheckIsGivenBackWhenTheGuesserHangsUp) {
  FakeRequest leaving;
  harness.Dispatch(leaving, "Login", "PC/alice", "guess");
  // The sender closes before its check result runs. Its claim on alice must still be released, or
  // the next sender would get the busy text instead of a check.
  leaving.Close();
  ASSERT_TRUE(harness.RunPosted());
  FakeRequest student;
  harness.Dispatch(student, "Login", "PC/alice", ServerHarness::kPassword);
  ASSERT_TRUE(harness.RunPosted());
  EXPECT_EQ(student.Replies().at(0).RequestCC, "Status->LoginSuccess");
}

// A hash made at another cost is replaced at the first sign-in that proves the password, and
// only then: a wrong guess must not let anyone change the stored hash.
TEST_F(PasswordCheckTest, AHashOfAnotherCostIsMadeAgainAtTheNextSignIn) {
  // A hash made with passes = 3, which NeedsRehash confirms is not the default cost.
  const std::string older = *PasswordHasher::Hash(ServerHarness::kPassword, {.passes = 3});
  harness.Storage().SetPasswordHash("alice", older);
  ASSERT_TRUE(PasswordHasher::NeedsRehash(older, PasswordCost{}));

  FakeRequest guesser;
  harness.Dispatch(guesser, "Login", "PC/alice", "guess");
  ASSERT_TRUE(harness.RunPosted());
  // A wrong guess leaves the older hash in place.
  EXPECT_EQ(harness.Storage().FindUser("alice")->passwordHash, older);

  FakeRequest student;
  harness.Dispatch(student, "Login", "PC/alice", ServerHarness::kPassword);
  ASSERT_TRUE(harness.RunPosted());
  EXPECT_EQ(student.Replies().at(0).RequestCC, "Status->LoginSuccess");
  const std::string renewed = harness.Storage().FindUser("alice")->passwordHash;
  // After the right password, the stored hash is at the default cost and still verifies the same
  // password.
  EXPECT_FALSE(PasswordHasher::NeedsRehash(renewed, PasswordCost{}));
  EXPECT_TRUE(PasswordHasher::Verify(renewed, ServerHarness::kPassword));
}

TEST_F(PasswordCheckTest, AnUnknownNameIsRefusedOnlyAfterAPasswordCheck) {
  // The empty password is tried too, so even that case waits for a check for an unknown name
  // instead of being answered at once.
  for (const char* password : {"guess", ""}) {
    FakeRequest guesser;
    harness.Dispatch(guesser, "Login", "PC/nobody", password);
    // Nothing is answered before the check has run, as for a name that exists.
    EXPECT_TRUE(guesser.Replies().empty()) << password;
    ASSERT_TRUE(harness.RunPosted());
    ASSERT_EQ(guesser.Replies().size(), 1u);
    EXPECT_EQ(guesser.Replies()[0].RequestParam, "Invalid user name or password.");
  }
}

// After a password sign-in, LogOut ends the session, so TestList fails, but the connection stays
// open and NOOP is answered.
TEST(LoginServiceTest, LogOutEndsTheSessionAndClosesOnlyIdentityClients) {
  {
    ServerHarness harness;
    auto client = harness.SignedIn("alice");
    client->Post("LogOut", "alice");
    EXPECT_EQ(client->Request("TestList", "alice").RequestCC, "Error->Other");
    EXPECT_EQ(client->Request("NOOP").RequestCC, "NOOP->OK");
  }
  {
    ServerHarness harness(WithIdentityFor("127.0.0.1"));
    auto client = harness.Connect();
    client->Request("Init");
    EXPECT_EQ(client->Request("Login", "PC01/alice", "").RequestCC, "Status->LoginSuccess");
    client->Post("LogOut", "alice");
    EXPECT_TRUE(client->WaitForClose());
  }
}

TEST(LoginServiceTest, ConnectionsOverTheLimitAreToldSoAtInit) {
  ServerConfig config;
  // With a limit of one, the second connection gets InitFailed at Init and is closed. The first
  // connection keeps working.
  config.maxConnections = 1;
  ServerHarness harness(config);
  auto first = harness.Connect();
  EXPECT_EQ(first->Request("Init").RequestCC, "Init->Echo");
  auto second = harness.Connect();
  auto refused = second->Request("Init");
  EXPECT_EQ(refused.RequestCC, "Error->InitFailed");
  EXPECT_EQ(refused.RequestParam, "The server has too many connections.");
  EXPECT_TRUE(second->WaitForClose());
  // Skipping "Init" does not get round the limit.
  auto third = harness.Connect();
  // A third connection that sends Login first still gets InitFailed and is closed.
  EXPECT_EQ(third->Request("Login", "PC/alice", "secret").RequestCC, "Error->InitFailed");
  EXPECT_TRUE(third->WaitForClose());
  EXPECT_EQ(first->Request("NOOP").RequestCC, "NOOP->OK");
}

// One greeting: peer is the sender's address given to FakeRequest, registration is the config
// switch, and settings is the expected start of the Init parameter.
struct GreetingCase {
  const char* name;
  const char* peer;
  bool registration;
  const char* settings;
};

class GreetingTest : public ::testing::TestWithParam<GreetingCase> {};

// Loopback clients all come from 127.0.0.1; here the sender's address decides the offer.
TEST_P(GreetingTest, OffersIdentitySignInByTheSendersAddress) {
  ServerConfig config = WithIdentityFor("192.168.1.0/24");
  config.registration = GetParam().registration;
  ServiceHarness<> harness(config);
  LoginService login(harness.Context(), harness.Shared().logins);
  login.Register(harness.Routes());
  FakeRequest sender(GetParam().peer);
  harness.Dispatch(sender, "Init");
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0].RequestCC, "Init->Echo");
  // The full parameter joins the settings, "ServerVersion=" with the version, and
  // "ParameterEscapes=True", with "||" between them.
  EXPECT_EQ(sender.Replies()[0].RequestParam, std::string(GetParam().settings) +
                                                  "||ServerVersion=" + ServerVersion() +
                                                  "||ParameterEscapes=True");
  // The session's ntAuthOffered must match what the client was told, so a later identity login is
  // judged by the greeting this sender actually got.
  EXPECT_EQ(sender.Session().ntAuthOffered,
            sender.Replies()[0].RequestParam.starts_with("UseNTAuth=True"));
}

INSTANTIATE_TEST_SUITE_P(Peers, GreetingTest,
                         ::testing::Values(GreetingCase{"Inside", "192.168.1.20", false,
                                                        "UseNTAuth=True||Registration=False"},
                                           GreetingCase{"NextNetwork", "192.168.2.1", false,
                                                        "UseNTAuth=False||Registration=False"},
                                           GreetingCase{"Elsewhere", "10.0.0.5", true,
                                                        "UseNTAuth=False||Registration=True"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One failing request: code, param and data make up what is sent, and reply is the whole message
// expected back.
struct StorageFailureCase {
  const char* name;
  const char* code;
  const char* param;
  const char* data;
  CommandMessage reply;
};

class StorageFailureAfterHashingTest
    : public ::testing::TestWithParam<std::tuple<StorageFailureCase, StoreTiming>> {};

// The store fails once the password is hashed, after the dispatcher's guard has returned, with
// the store answering at once or each step later: the sender is still answered, signed in by
// nobody, and its next requests go on.
TEST_P(StorageFailureAfterHashingTest, IsAnsweredAndReleasesTheSender) {
  // Each instance pairs one failure case with one store timing.
  const auto& [failure, timing] = GetParam();
  ServiceHarness<FailingStore> harness(WithRegistration(), timing);
  LoginService login(harness.Context(), harness.Shared().logins);
  login.Register(harness.Routes());
  FakeRequest sender;
  harness.Storage().StartFailing();
  harness.Dispatch(sender, failure.code, failure.param, failure.data);
  // The store is failing before dispatch, yet the sender is held, so the answer can only come from
  // posted work run later.
  ASSERT_TRUE(sender.Held());

  while (sender.Held()) ASSERT_TRUE(harness.RunPosted());
  ASSERT_EQ(sender.Replies().size(), 1u);
  EXPECT_EQ(sender.Replies()[0], failure.reply);
  EXPECT_FALSE(sender.Session().signedIn);
}

// Combine runs both requests under every timing in kStoreTimings. Names are built as the case
// name, "_", and StoreTimingName of the timing.
INSTANTIATE_TEST_SUITE_P(
    Requests, StorageFailureAfterHashingTest,
    ::testing::Combine(
        ::testing::Values(StorageFailureCase{"Login",
                                             "Login",
                                             "PC01/alice",
                                             "secret",
                                             {"Error->LoginFailed",
                                              "The server could not complete the login.", "", ""}},
                          StorageFailureCase{"Registration",
                                             "Login->Registration",
                                             "carol",
                                             "carol,long-enough,,Students",
                                             {"Error->Other", "",
                                              "The registration could not be completed.", ""}}),
        ::testing::ValuesIn(testing::kStoreTimings)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" +
             testing::StoreTimingName(std::get<1>(info.param));
    });

}  // namespace
}  // namespace orvane::server
