/*
 * Checks the user and computer names the sign-in sends. A test subclass feeds fixed login and host
 * names through the protected LoginName and HostName overrides. GetNTUserName and
 * GetNTComputerName are compared with rows in which only the login's first letter is raised and
 * both names are cut to 24 characters. A last test reads the running session through the base
 * class.
 */
#include "client/platform/OsIdentity.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace orvane::client {
namespace {

// Overrides the two name sources so the base class's formatting is tested without asking the
// system.
class Identity : public OsIdentity {
 public:
  Identity(std::string login, std::string host)
      : m_login(std::move(login)), m_host(std::move(host)) {}

 protected:
  std::string LoginName() const override { return m_login; }
  std::string HostName() const override { return m_host; }

 private:
  std::string m_login;
  std::string m_host;
};

struct IdentityCase {
  std::string login;
  std::string host;
  std::string userName;
  std::string computerName;
};

// Lets gtest print a row as "login @ host" in failure messages instead of raw bytes.
void PrintTo(const IdentityCase& row, std::ostream* out) {
  *out << row.login << " @ " << row.host;
}

class OsIdentityTest : public testing::TestWithParam<IdentityCase> {};

TEST_P(OsIdentityTest, NamesAsTheSignInSendsThem) {
  const Identity identity(GetParam().login, GetParam().host);
  EXPECT_EQ(identity.GetNTUserName(), GetParam().userName);
  EXPECT_EQ(identity.GetNTComputerName(), GetParam().computerName);
}

// The long row gives 26 letters and expects 24 back for both names; the empty row expects empty
// names, not a failure.
INSTANTIATE_TEST_SUITE_P(
    Names, OsIdentityTest,
    testing::Values(IdentityCase{"user", "COMPUTER", "User", "COMPUTER"},
                    // Only the user name gets its first letter upper case.
                    IdentityCase{"ann", "lab-pc", "Ann", "lab-pc"}, IdentityCase{"", "", "", ""},
                    // Names are cut to what a 25-character buffer holds.
                    IdentityCase{"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                 "Abcdefghijklmnopqrstuvwx", "ABCDEFGHIJKLMNOPQRSTUVWX"}));

TEST(OsIdentitySystemTest, TheSessionHasALoginAndAHostName) {
  // The base class itself reads the real session, so only non-emptiness is checked; the values
  // differ from machine to machine.
  const OsIdentity identity;
  EXPECT_FALSE(identity.GetNTUserName().empty());
  EXPECT_FALSE(identity.GetNTComputerName().empty());
}

}  // namespace
}  // namespace orvane::client
