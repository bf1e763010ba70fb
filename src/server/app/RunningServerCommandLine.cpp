/*
 * Attaches status, message, boot and user unlock. Each builds an OperatorRequest and sends it
 * through AskRunningServer, which converts the request's name and text from UTF-8 to CP1252 and
 * refuses any text that cannot be converted. The request then goes to the control socket path from
 * the configuration, and SendOperatorRequest supplies the exit code.
 */
#include "server/app/RunningServerCommandLine.h"

#include <iostream>
#include <memory>
#include <string>

#include "core/util/Cp1252.h"
#include "server/app/ControlClient.h"

namespace orvane::server {
namespace {

// The names and texts the operator typed go to the server in the client's character set.
int AskRunningServer(const CommandContext& context, OperatorRequest request) {
  auto config = context.LoadConfig();
  if (!config) return kExitFailure;
  // Name and text are converted in place, and the first refusal ends the command before anything
  // is sent.
  for (std::string* text : {&request.name, &request.text}) {
    Cp1252Conversion conversion = ConvertUtf8ToCp1252(*text);
    if (!conversion.refusal.empty()) {
      std::cerr << "'" << *text << "': " << conversion.refusal << "\n";
      return kExitFailure;
    }
    *text = std::move(conversion.text);
  }
  return SendOperatorRequest(config->ControlSocketPath(), request, std::cout, std::cerr);
}

void AddMessage(CLI::App& app, CommandContext& context) {
  struct Given {
    std::string test, user, text;
  };
  auto given = std::make_shared<Given>();
  CLI::App* message = app.add_subcommand(
      "message", "Show a message to everyone taking a test, or to one user, on the running server");
  // --test and --user exclude each other at parse time, and the callback rejects the case where
  // neither is given.
  CLI::Option* toTest =
      message->add_option("--test", given->test, "Test identifier: everyone taking it");
  message->add_option("--user", given->user, "User name: every client he is signed in on")
      ->excludes(toTest);
  message->add_option("TEXT", given->text, "The message")->required();
  message->callback(context.Run([&context, given] {
    // This is true when both are empty or both are set; with the exclusion above, it catches the
    // case where neither was given.
    if (given->test.empty() == given->user.empty()) {
      std::cerr << "Name either --test or --user\n";
      return kExitFailure;
    }
    if (given->text.empty()) {
      std::cerr << "The message may not be empty\n";
      return kExitFailure;
    }
    // A test identifier goes out with Target::Test, and a user name with Target::User.
    const bool toEveryone = !given->test.empty();
    return AskRunningServer(
        context, {OperatorRequest::Action::Message,
                  toEveryone ? OperatorRequest::Target::Test : OperatorRequest::Target::User,
                  toEveryone ? given->test : given->user, given->text});
  }));
}

void AddBoot(CLI::App& app, CommandContext& context) {
  struct Given {
    std::string user, reason;
  };
  auto given = std::make_shared<Given>();
  CLI::App* boot = app.add_subcommand("boot", "Put a user out of the test he is taking");
  boot->add_option("--user", given->user, "User name")->required();
  // --reason is optional; when it is not given, the request carries empty text.
  boot->add_option("--reason", given->reason, "Shown to him after the notice");
  boot->callback(context.Run([&context, given] {
    return AskRunningServer(context, {OperatorRequest::Action::Boot, OperatorRequest::Target::User,
                                      given->user, given->reason});
  }));
}

void AddUnlock(CLI::App& user, CommandContext& context) {
  auto name = std::make_shared<std::string>();
  CLI::App* unlock = user.add_subcommand(
      "unlock", "Let a user locked out by failed logins sign in again, on the running server");
  unlock->add_option("NAME", *name, "User name")->required();
  // unlock sends only the user name and leaves the text empty.
  unlock->callback(context.Run([&context, name] {
    return AskRunningServer(
        context, {OperatorRequest::Action::Unlock, OperatorRequest::Target::User, *name, {}});
  }));
}

void AddStatus(CLI::App& app, CommandContext& context) {
  CLI::App* status =
      app.add_subcommand("status", "Say how the running server is: what its store refused");
  status->callback(context.Run([&context] {
    // Status names no one: Target::User fills the field, and the empty name and text convert to
    // empty text.
    return AskRunningServer(
        context, {OperatorRequest::Action::Status, OperatorRequest::Target::User, {}, {}});
  }));
}

}  // namespace

void AddRunningServerCommands(CLI::App& app, CLI::App& user, CommandContext& context) {
  AddStatus(app, context);
  AddMessage(app, context);
  AddBoot(app, context);
  AddUnlock(user, context);
}

}  // namespace orvane::server
