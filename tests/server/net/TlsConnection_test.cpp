/*
 * Tests the server's TLS support end to end. TlsConnectionTest starts a ServerHarness whose client
 * port uses a self-signed certificate made in a temporary folder. It also builds a client context
 * that loads that certificate as its trust anchor. Its tests check that a TLS client signs in,
 * that plain or silent connections are closed without disturbing TLS clients, and that a client
 * trusting a different certificate fails its handshake. ServerTlsContextTest gives
 * MakeServerTlsContext bad file pairs and expects a runtime_error that holds both the complaint
 * and the path at fault. TlsSuitesTest runs the openssl command-line client against a live server
 * to see which suites are agreed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <asio/ssl/context.hpp>

#include "server/net/ServerTlsContext.h"
#include "support/server/ProgramRun.h"
#include "support/server/ServerHarness.h"
#include "support/server/TemporaryFolder.h"
#include "support/tls/TestCertificate.h"

namespace orvane::server {
namespace {

using testing::ServerHarness;
using testing::TestClient;

/// A server whose client port speaks TLS with a certificate made for the test, and a client
/// side that trusts it.
class TlsConnectionTest : public ::testing::Test {
 protected:
  static ServerConfig TlsConfig(const orvane::testing::CertificateFiles& files) {
    ServerConfig config;
    config.tls.enabled = true;
    config.tls.certificate = files.certificate;
    config.tls.privateKey = files.privateKey;
    // Short, so a client that never finishes its handshake is seen to be closed.
    config.connection.initTimeout = std::chrono::seconds(1);
    return config;
  }

  std::unique_ptr<TestClient> ConnectTls() {
    // The client handshakes on construction. A failure is reported through HandshakeError rather
    // than thrown, which is why callers check it first.
    return std::make_unique<TestClient>(harness.Port(), trusting);
  }

  // Declaration order matters: each initializer below uses the members declared before it, folder
  // first and files before harness and trusting.
  testing::TemporaryFolder folder;
  orvane::testing::CertificateFiles files =
      orvane::testing::MakeSelfSignedCertificate(folder.Path());
  ServerHarness harness{TlsConfig(files)};
  // The lambda is invoked at once so the context can be configured inside a member initializer.
  // Only the test's certificate file is loaded for verification.
  asio::ssl::context trusting = [this] {
    asio::ssl::context context(asio::ssl::context::tls_client);
    context.load_verify_file(files.certificate);
    return context;
  }();
};

TEST_F(TlsConnectionTest, TlsClientGreetsAndSignsIn) {
  auto client = ConnectTls();
  // The streamed message is evaluated and printed only when the handshake failed.
  ASSERT_FALSE(client->HandshakeError()) << client->HandshakeError().message();
  client->Request("Init");
  EXPECT_EQ(client->Request("Login", "PC01/alice", ServerHarness::kPassword).RequestCC,
            "Status->LoginSuccess");
  EXPECT_EQ(client->Request("GetTest", "t-students").RequestCC, "TestData");
}

// Someone speaking the plain protocol to the TLS port gets nothing it can read and is closed;
// the clients speaking TLS are served on.
TEST_F(TlsConnectionTest, PlainClientIsClosedAndOthersAreServed) {
  auto tlsClient = ConnectTls();
  ASSERT_FALSE(tlsClient->HandshakeError()) << tlsClient->HandshakeError().message();
  tlsClient->Request("Init");
  // Connect opens an unencrypted client on the same TLS port.
  auto plain = harness.Connect();
  plain->Post("Init");
  // The plain client is closed, while the TLS client, already past Init, can still sign in.
  EXPECT_TRUE(plain->WaitForClose());
  EXPECT_EQ(tlsClient->Request("Login", "PC01/bob", ServerHarness::kPassword).RequestCC,
            "Status->LoginSuccess");
}

TEST_F(TlsConnectionTest, ClientThatNeverFinishesItsHandshakeIsClosed) {
  // The client connects but sends nothing, so it is closed once the one-second initTimeout runs
  // out.
  auto silent = harness.Connect();
  EXPECT_TRUE(silent->WaitForClose());
  // A fresh TLS connection after the closed one still completes its handshake.
  EXPECT_FALSE(ConnectTls()->HandshakeError());
}

TEST_F(TlsConnectionTest, ClientThatTrustsAnotherCertificateRefusesTheServer) {
  // A second self-signed pair, named "other", is made in the same folder.
  const auto other = orvane::testing::MakeSelfSignedCertificate(folder.Path(), "other");
  asio::ssl::context trustingOther(asio::ssl::context::tls_client);
  trustingOther.load_verify_file(other.certificate);
  TestClient client(harness.Port(), trustingOther);
  // The server's certificate cannot be verified against the other one, so the handshake fails.
  EXPECT_TRUE(client.HandshakeError());
  EXPECT_FALSE(ConnectTls()->HandshakeError());
}

struct BadTlsFiles {
  const char* name;
  // Which files the settings name, given the good ones and a second pair.
  std::function<TlsSettings(const orvane::testing::CertificateFiles& good,
                            const orvane::testing::CertificateFiles& other,
                            const std::string& folder)>
      settings;
  // A substring the exception message must contain.
  const char* complaint;
  // The file the message must name: "certificate" or "key".
  const char* names;
};

class ServerTlsContextTest : public ::testing::TestWithParam<BadTlsFiles> {};

// Start-up stops before serving, with a message naming the file at fault.
TEST_P(ServerTlsContextTest, RefusesNamingTheFile) {
  testing::TemporaryFolder folder;
  const auto good = orvane::testing::MakeSelfSignedCertificate(folder.Path());
  const auto other = orvane::testing::MakeSelfSignedCertificate(folder.Path(), "other");
  std::ofstream(folder.File("notes.txt")) << "not a certificate\n";
  const TlsSettings settings = GetParam().settings(good, other, folder.Path().string());
  // Chooses which configured path, key or certificate, must appear in the message.
  const std::string& named =
      std::string(GetParam().names) == "key" ? settings.privateKey : settings.certificate;
  // FAIL() records a fatal failure and returns from the test without throwing, so the catch below
  // never swallows it.
  try {
    MakeServerTlsContext(settings);
    FAIL() << "accepted";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(GetParam().complaint), std::string::npos) << message;
    EXPECT_NE(message.find(named), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ServerTlsContextTest,
    ::testing::Values(
        BadTlsFiles{"MissingCertificate",
                    [](const auto&, const auto& other, const std::string& folder) {
                      // Pairs a path that does not exist with a real key, so only the certificate
                      // can be at fault.
                      return TlsSettings{true, folder + "/none.crt", other.privateKey};
                    },
                    "cannot be read: No such file", "certificate"},
        BadTlsFiles{"MissingKey",
                    [](const auto& good, const auto&, const std::string& folder) {
                      return TlsSettings{true, good.certificate, folder + "/none.key"};
                    },
                    "cannot be read: No such file", "key"},
        BadTlsFiles{"CertificateNotPem",
                    [](const auto& good, const auto&, const std::string& folder) {
                      // The notes file written above is readable but holds no PEM at all.
                      return TlsSettings{true, folder + "/notes.txt", good.privateKey};
                    },
                    "holds no PEM certificate", "certificate"},
        BadTlsFiles{"KeyNotPem",
                    [](const auto& good, const auto&, const std::string&) {
                      // The certificate file is valid PEM but holds a certificate, not a private
                      // key.
                      return TlsSettings{true, good.certificate, good.certificate};
                    },
                    "holds no PEM private key", "key"},
        BadTlsFiles{"KeyOfAnotherCertificate",
                    [](const auto& good, const auto& other, const std::string&) {
                      // Both files are valid, but the key belongs to the other certificate.
                      return TlsSettings{true, good.certificate, other.privateKey};
                    },
                    "does not belong to the certificate", "key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerTlsContextTest, MatchingFilesAreAccepted) {
  testing::TemporaryFolder folder;
  const auto good = orvane::testing::MakeSelfSignedCertificate(folder.Path());
  EXPECT_NO_THROW(MakeServerTlsContext({true, good.certificate, good.privateKey}));
}

struct SuiteCase {
  const char* name;
  std::string clientOptions;  // what OpenSSL's own client offers
  std::string negotiated;     // what it reports it got; empty when the handshake must fail
};

class TlsSuitesTest : public ::testing::TestWithParam<SuiteCase> {};

// With an RSA certificate, so that the RSA suites are refused because the server does not offer
// them, not for want of a key to use them with.
TEST_P(TlsSuitesTest, OnlyForwardSecretAeadSuitesAreAgreedAndTls13IsPreferred) {
  testing::TemporaryFolder folder;
  const std::string certificate = folder.File("rsa.crt");
  const std::string key = folder.File("rsa.key");
  // Creates an RSA certificate and key without a passphrase. The paths are single-quoted for the
  // shell.
  ASSERT_EQ(
      testing::RunShell("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                        " -keyout '" +
                        key + "' -out '" + certificate + "'")
          .exitCode,
      0);
  ServerConfig config;
  config.tls = {true, certificate, key};
  ServerHarness harness(config);
  const testing::Outcome outcome =
      testing::RunShell("openssl s_client -connect 127.0.0.1:" + std::to_string(harness.Port()) +
                        " " + GetParam().clientOptions + " </dev/null");
  if (GetParam().negotiated.empty()) {
    EXPECT_NE(outcome.exitCode, 0) << outcome.output;
    // When the handshake fails, the server's certificate must never show up in the output.
    EXPECT_EQ(outcome.output.find("BEGIN CERTIFICATE"), std::string::npos) << outcome.output;
  } else {
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(GetParam().negotiated), std::string::npos) << outcome.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Suites, TlsSuitesTest,
    ::testing::Values(SuiteCase{"StaticRsaCbc", "-tls1_2 -cipher AES128-SHA", ""},
                      SuiteCase{"EphemeralCbcSha1", "-tls1_2 -cipher ECDHE-RSA-AES128-SHA", ""},
                      SuiteCase{"EphemeralGcm", "-tls1_2 -cipher ECDHE-RSA-AES128-GCM-SHA256",
                                "Cipher is ECDHE-RSA-AES128-GCM-SHA256"},
                      SuiteCase{"WhateverTheClientOffers", "", "TLSv1.3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::server
