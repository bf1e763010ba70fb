/*
 * Builds the sign-in window, routes each message its client receives to DispatchCommand, and lets
 * Start run the window's loading.
 */
#include "client/ClientApplication.h"

#include "client/session/DispatchCommand.h"
#include "client/session/SignIn.h"

namespace orvane::client {

ClientApplication::ClientApplication(SignInServices services, SignInOptions options)
    : m_signIn(std::make_unique<SignIn>(services, std::move(options))) {
  SignIn& signIn = *m_signIn;
  // Captures the window by reference; it stays valid while m_signIn owns it.
  signIn.Client().MessageReceived = [&signIn](const orvane::CommandMessage& message) {
    DispatchCommand(signIn, message);
  };
}

ClientApplication::~ClientApplication() = default;

void ClientApplication::Start() {
  m_signIn->Load();
}

}  // namespace orvane::client
