#pragma once

#include <memory>

#include "client/session/ClientSession.h"

namespace orvane::client {

class SignIn;

/// The client's composition root: creates the sign-in window (which owns the session and, for
/// now, the other windows) and routes every message the session receives to DispatchCommand, so
/// no window has to know the dispatcher.
class ClientApplication {
 public:
  ClientApplication(SignInServices services, SignInOptions options);
  ~ClientApplication();
  ClientApplication(const ClientApplication&) = delete;
  ClientApplication& operator=(const ClientApplication&) = delete;

  SignIn& SignInWindow() { return *m_signIn; }
  /// The start-up steps of the sign-in window: command line, settings, showing it, connecting.
  void Start();

 private:
  std::unique_ptr<SignIn> m_signIn;
};

}  // namespace orvane::client
