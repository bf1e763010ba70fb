#pragma once

#include <string>

namespace orvane::client {

/// Who and where this session is: the login name and the host name of the workstation, as the
/// sign-in sends them (8-bit text).
class OsIdentity {
 public:
  virtual ~OsIdentity() = default;

  /// The login name as a 25-character buffer holds it, first letter upper case.
  std::string GetNTUserName() const;
  /// The host name as a 25-character buffer holds it, unchanged.
  std::string GetNTComputerName() const;

 protected:
  /// The session's login name as the system gives it.
  virtual std::string LoginName() const;
  /// The workstation's host name as the system gives it.
  virtual std::string HostName() const;
};

}  // namespace orvane::client
