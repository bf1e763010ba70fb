/*
 * Drives the client application against a fake server, a scripted prompter and settings in a
 * temporary folder. Start must come first; LogIn and LogInWith then fill in the sign-in window and
 * click Start. Deliver ends each batch of server messages with a marker box, and MarkSent and
 * SentSince use probe messages and packet numbers to learn when everything the client sent has
 * arrived.
 */
#include "support/client/SignInHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "client/signin/TestList.h"
#include "support/client/SentMessages.h"
#include "support/client/WaitUntil.h"

namespace orvane::support {

// m_folder is declared before m_settings, so its path exists when the settings are built from it.
SignInHarness::SignInHarness() : m_settings(m_folder.path()) {}

SignInHarness::~SignInHarness() = default;

bool SignInHarness::Start(const Options& options) {
  // Without this the client has no server to connect to, and no "Init" would come.
  if (options.pointAtServer) m_settings.WriteMachine("LastServer", m_server.Address());
  client::SignInOptions signInOptions;
  signInOptions.commandLine = options.commandLine;
  signInOptions.noopIntervalMs = options.noopIntervalMs;
  signInOptions.reconnectIntervalMs = options.reconnectIntervalMs;
  // Counting endings keeps the test process alive when the client asks to end the program.
  signInOptions.endProgram = [this] { ++m_endings; };
  signInOptions.pictureFolder = PictureFolder();
  signInOptions.journalFolder = JournalFolder();
  m_application = std::make_unique<client::ClientApplication>(
      client::SignInServices{m_settings, m_identity, m_prompter, m_eventLoop},
      std::move(signInOptions));
  m_application->UseSpreadsheetLauncher(m_spreadsheet);
  m_signIn = &m_application->SignInWindow();
  m_application->Start();
  if (!options.pointAtServer) return true;
  // Exactly one "Init", so a client that sent a second one fails the wait.
  return WaitUntil([this] { return m_server.CountOf("Init") == 1; });
}

bool SignInHarness::LogIn(const std::string& password) {
  Find<QLineEdit>("Login")->setText("ann");
  Find<QLineEdit>("Password")->setText(QString::fromStdString(password));
  // Counted before the click, so only the login this click sends satisfies the wait.
  const std::size_t before = m_server.CountOf("Login");
  Find<QPushButton>("Start")->click();
  return WaitUntil([&] { return m_server.CountOf("Login") == before + 1; });
}

bool SignInHarness::LogInWith(const std::string& permissions, const std::string& testList) {
  m_server.Script("Login", {{"Status->LoginSuccess", "Students|ann|" + permissions, testList, ""}});
  // The test list window exists only once the login reply is handled, so both null and visibility
  // are checked.
  return LogIn() && WaitUntil([this] {
           return Windows().TestListWindow() != nullptr && Windows().TestListWindow()->isVisible();
         });
}

std::filesystem::path SignInHarness::JournalFolder() const {
  return std::filesystem::path(m_folder.path().toStdString()) / "journals";
}

std::filesystem::path SignInHarness::PictureFolder() const {
  return std::filesystem::path(m_folder.path().toStdString()) / "ImageSave";
}

QString SignInHarness::Status() const {
  return Find<QLabel>("SBPanel1")->text();
}

bool SignInHarness::Showed(const QString& text) const {
  const std::vector<QString> texts = m_prompter.Texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::optional<std::vector<client::Prompt>> SignInHarness::Deliver(
    const std::vector<orvane::CommandMessage>& messages) {
  // Messages are dispatched in order, so once this box shows, every message sent before it has
  // been handled.
  const QString marker = "(all delivered)";
  // Boxes shown before this call are left out of the result.
  const std::size_t before = m_prompter.Shown().size();
  for (const orvane::CommandMessage& message : messages) m_server.Send(message);
  m_server.Send({"SysMessage", "", marker.toStdString(), ""});
  if (!WaitUntil([&] {
        return m_prompter.Shown().size() > before && m_prompter.Shown().back().text == marker;
      })) {
    return std::nullopt;
  }
  const std::vector<client::Prompt>& shown = m_prompter.Shown();
  // From `before` to one short of the end drops the marker: with before 3 and six boxes shown,
  // boxes 3 and 4 are returned.
  return std::vector<client::Prompt>(shown.begin() + static_cast<std::ptrdiff_t>(before),
                                     shown.end() - 1);
}

namespace {

const char* const kProbe = "(probe)";

}  // namespace

long long SignInHarness::MarkSent() {
  // The client numbers its packets in the order it sends them, and a message without data can
  // overtake one whose data is still coming. Once a probe, sent last, has arrived, everything
  // numbered before it is waited for.
  const std::size_t probes = m_server.CountOf(kProbe);
  Client().SendData(kProbe, "", "");
  WaitUntil([&] { return m_server.CountOf(kProbe) > probes; });
  // The newest probe's number bounds what the client had sent before it.
  const long long probe = PacketNumber(m_server.ReceivedWith(kProbe).back().pID);
  WaitUntil([&] {
    long long before = 0;
    for (const orvane::CommandMessage& message : m_server.Received()) {
      if (PacketNumber(message.pID) < probe) ++before;
    }
    // Numbering starts at 1, so probe 7 waits until six messages numbered below 7 have arrived.
    return before >= probe - 1;
  });
  return probe;
}

std::vector<std::string> SignInHarness::SentSince(long long mark) {
  // A fresh probe closes the range, so everything numbered before it has arrived.
  const long long end = MarkSent();
  std::vector<orvane::CommandMessage> messages;
  for (const orvane::CommandMessage& message : m_server.Received()) {
    const long long number = PacketNumber(message.pID);
    // Both bounds are exclusive, so neither probe counts; keep-alives are dropped too.
    if (number > mark && number < end && message.RequestCC != "NOOP" &&
        message.RequestCC != kProbe) {
      messages.push_back(message);
    }
  }
  return InSendingOrder(std::move(messages));
}

}  // namespace orvane::support
