// The real client against the real server speaking TLS: it signs in when told to trust the
// server's certificate, and tells the user plainly when it does not trust it.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "ClientUnderTest.h"
#include "ServerProcess.h"
#include "client/session/ClientSession.h"
#include "support/client/WaitUntil.h"
#include "support/tls/TestCertificate.h"

namespace orvane::e2e {
namespace {

using client::ClientSession;
using support::WaitUntil;

constexpr const char* kNotTrusted = "The server's certificate is not trusted";

class TlsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartServer()); }

  bool StartServer() {
    QFile config(m_folder.filePath("server.toml"));
    if (!config.open(QIODevice::WriteOnly)) return false;
    config.write(QString("[tls]\nenabled = true\ncertificate = \"%1\"\nprivate_key = \"%2\"\n")
                     .arg(QString::fromStdString(m_files.certificate),
                          QString::fromStdString(m_files.privateKey))
                     .toUtf8());
    config.close();
    m_server.UseConfig(config.fileName());
    return m_server.Start();
  }

  /// Every text the client showed that contains this.
  static QStringList ShownWith(ClientUnderTest& client, const QString& part) {
    QStringList shown;
    for (const QString& text : client.Prompts().Texts()) {
      if (text.contains(part)) shown << text;
    }
    return shown;
  }

  /// The warnings about the certificate the client showed so far.
  static qsizetype NotTrustedWarnings(ClientUnderTest& client) {
    return ShownWith(client, kNotTrusted).size();
  }

  QTemporaryDir m_folder;
  orvane::testing::CertificateFiles m_files =
      orvane::testing::MakeSelfSignedCertificate(m_folder.path().toStdString());
  ServerProcess m_server;
};

TEST_F(TlsEndToEnd, ClientTrustingTheCertificateSignsIn) {
  ClientUnderTest client(
      m_server.Address(), {},
      {{ClientSession::kUseTlsSetting, "1"},
       {ClientSession::kTlsCaFileSetting, QString::fromStdString(m_files.certificate)}});
  ASSERT_TRUE(WaitUntil([&] { return client.Status() == "Connected!"; }));
  ASSERT_TRUE(client.LogIn("student1", m_server.Password("student1")));
  EXPECT_GE(client.ListedTests().size(), 1);
  EXPECT_EQ(NotTrustedWarnings(client), 0);
}

// Without the certificate to trust the client does not connect, and says why once, though it
// keeps trying.
TEST_F(TlsEndToEnd, ClientWithoutTheCertificateSaysItIsNotTrusted) {
  ClientUnderTest client(m_server.Address(), {}, {{ClientSession::kUseTlsSetting, "1"}});
  ASSERT_TRUE(WaitUntil([&] { return NotTrustedWarnings(client) > 0; }));
  // Let a few retries (every 200 ms here) come and go.
  WaitUntil([] { return false; }, 1000);
  EXPECT_EQ(NotTrustedWarnings(client), 1);
  EXPECT_EQ(client.Status(), "Not Connected!");
}

// A certificate the client trusts, but made out to another name, is refused all the same.
class TlsEndToEndOtherName : public TlsEndToEnd {
 protected:
  void SetUp() override {
    m_files = orvane::testing::MakeSelfSignedCertificate(m_folder.path().toStdString(), "other",
                                                         "DNS:exam-server.invalid");
    ASSERT_TRUE(StartServer());
  }
};

TEST_F(TlsEndToEndOtherName, ClientRefusesACertificateForAnotherHost) {
  ClientUnderTest client(
      m_server.Address(), {},
      {{ClientSession::kUseTlsSetting, "1"},
       {ClientSession::kTlsCaFileSetting, QString::fromStdString(m_files.certificate)}});
  ASSERT_TRUE(WaitUntil([&] { return NotTrustedWarnings(client) > 0; }));
  EXPECT_EQ(ShownWith(client, "host name").size(), 1)
      << ShownWith(client, kNotTrusted).join("\n").toStdString();
  EXPECT_EQ(client.Status(), "Not Connected!");
}

TEST_F(TlsEndToEnd, UnreadableCertificateFileIsNamedToTheUser) {
  const QString missing = m_folder.filePath("missing.crt");
  ClientUnderTest client(
      m_server.Address(), {},
      {{ClientSession::kUseTlsSetting, "1"}, {ClientSession::kTlsCaFileSetting, missing}});
  ASSERT_TRUE(WaitUntil([&] { return NotTrustedWarnings(client) > 0; }));
  EXPECT_EQ(ShownWith(client, missing).size(), 1);
  EXPECT_EQ(client.Status(), "Not Connected!");
}

}  // namespace
}  // namespace orvane::e2e
