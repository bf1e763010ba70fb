#include "client/session/ClientSession.h"

#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "client/platform/PictureCache.h"
#include "client/platform/Prompter.h"
#include "client/platform/SettingsStore.h"
#include "client/platform/WireText.h"
#include "core/quiz/PictureTransfer.h"
#include "core/quiz/RandomSource.h"
#include "core/script/ScriptEngine.h"
#include "core/session/OwnMessages.h"
#include "core/session/Permissions.h"
#include "core/session/ServerAddress.h"
#include "core/session/ServerSettings.h"
#include "core/transport/Commands.h"
#include "core/util/EventLoop.h"
#include "core/util/TempFiles.h"

namespace orvane::client {

ClientSession::ClientSession(SignInServices services, SignInOptions options, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_options(std::move(options)),
      m_engine(
          std::make_unique<orvane::ScriptEngine>(services.eventLoop, orvane::MakeClockRandom())),
      m_net("c", this),
      m_noopTimer(this),
      m_reconnectTimer(this) {
  setObjectName("ClientSession");
  m_net.setObjectName("Net");
  m_net.MessageComplete = [this](const orvane::CommandMessage& message) {
    if (message.RequestCC == orvane::kInitEchoCommand &&
        !orvane::IsOwnMessage(message.pID, m_net.NetDat().KeyCode())) {
      NoticeServerSettings(message.RequestParam);
    }
    if (MessageReceived) MessageReceived(message);
    m_state.ReceivingData = false;
  };
  m_net.MessageStatus = [this](const std::string& requestCC, std::int32_t received,
                               std::int32_t total) { Net_DataStatus(requestCC, received, total); };
  m_net.PeerClosed = [this] {
    if (ConnectionLost) ConnectionLost(false);
  };
  m_net.SocketError = [this] {
    m_state.WaitingForResponse = false;
    m_net.Close();
    if (ConnectionLost) ConnectionLost(true);
  };
  m_net.CertificateRefused = [this](const std::string& reason) {
    if (!std::exchange(m_toldUntrusted, true)) {
      m_services.prompter.Inform(
          QString::fromStdString(
              "The server's certificate is not trusted, so this computer did not connect. " +
              reason +
              " Ask the operator of the testing server for the certificate of the authority "
              "that signed it, and name that file in this computer's TlsCaFile setting."),
          {}, PromptIcon::Warning);
    }
    m_state.WaitingForResponse = false;
    if (ConnectionLost) ConnectionLost(true);
  };
  m_net.MessageRefused = [this](const orvane::CommandMessage& refused, const std::string& reason) {
    const std::string text = "The server sent more than this program accepts. " + reason;
    // A refused picture is the answer to the test window's request: it ends that download the
    // way the server's own refusal would, rather than leaving it waiting.
    if (refused.RequestCC == orvane::kImageDataCommand && MessageReceived) {
      MessageReceived({orvane::kImageErrorCommand,
                       orvane::ReadImageDataParameter(refused.RequestParam).name,
                       text,
                       {}});
      return;
    }
    m_services.prompter.Inform(QString::fromStdString(text), {}, PromptIcon::Warning);
  };
  m_net.MessageLost = [this](const orvane::CommandMessage& lost, const std::string& reason) {
    const std::string text = "A message from the server could not be read. " + reason;
    if (lost.RequestCC == orvane::kImageDataCommand && MessageReceived) {
      MessageReceived({orvane::kImageErrorCommand,
                       orvane::ReadImageDataParameter(lost.RequestParam).name,
                       text,
                       {}});
      return;
    }
    m_services.prompter.Inform(QString::fromStdString(text), {}, PromptIcon::Warning);
  };
  m_net.MessageUnsent = [this](const orvane::CommandMessage&, const std::string& reason) {
    m_services.prompter.Inform(QString::fromStdString("This was not sent to the server. " + reason),
                               {}, PromptIcon::Warning);
  };

  m_noopTimer.setObjectName("NOOPTimer");
  m_noopTimer.setInterval(m_options.noopIntervalMs);
  connect(&m_noopTimer, &QTimer::timeout, this, &ClientSession::NOOPTimer_Timer);
  m_reconnectTimer.setObjectName("ReconnectTimer");
  m_reconnectTimer.setInterval(m_options.reconnectIntervalMs);
  connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
    if (RetryDue) RetryDue();
  });
}

ClientSession::~ClientSession() = default;

std::filesystem::path ClientSession::JournalFolder() const {
  if (!m_options.journalFolder.empty()) return m_options.journalFolder;
  return std::filesystem::path(
             QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString()) /
         "journals";
}

std::filesystem::path ClientSession::PictureFolder() const {
  return m_options.pictureFolder.empty() ? PictureCacheFolder() : m_options.pictureFolder;
}

std::string ClientSession::SendData(const std::string& request, const std::string& arguements,
                                    const std::string& tData) {
  if (!m_net.IsConnected()) return {};
  const auto packet = m_net.NetDat().SendData(request, arguements, tData);
  m_state.WaitingForResponse = true;
  m_noopTimer.start();
  return packet ? packet->PacketID() : std::string();
}

bool ClientSession::CancelTransmission() {
  return !SendData(orvane::kCancelDataCommand, orvane::kGetImageCommand, "").empty();
}

QString ClientSession::GetSetting(const QString& sName, const QString& sDefault) const {
  const QString value = m_services.settings.ReadUser(sName);
  return value.isEmpty() && !sDefault.isEmpty() ? sDefault : value;
}

void ClientSession::SetSetting(const QString& sName, const QString& sValue) {
  m_services.settings.WriteUser(sName, sValue);
}

QString ClientSession::GetSetting2(const QString& sName, const QString& sDefault) const {
  const QString value = m_services.settings.ReadMachine(sName);
  return value.isEmpty() && !sDefault.isEmpty() ? sDefault : value;
}

void ClientSession::SetSetting2(const QString& sName, const QString& sValue) {
  m_services.settings.WriteMachine(sName, sValue);
}

bool ClientSession::HasPermission(int perm) const {
  return orvane::HasPermission(m_state.UserPermissions, perm);
}

bool ClientSession::Connect(const QString& serverText) {
  // The wait below handles timer ticks and clicks; a second connect started from one of them
  // would tear down the socket this one is waiting on.
  m_connecting = true;
  m_net.Close();
  const orvane::ServerAddress address = orvane::ParseServerAddress(ToWire(serverText));
  const LinkSecurity security{GetSetting2(kUseTlsSetting) == "1", GetSetting2(kTlsCaFileSetting)};
  m_net.ConnectTo(FromWire(address.host), address.port, security);
  m_services.eventLoop.RunUntil(
      [this] { return m_net.LinkState() != SocketLink::State::Connecting; });
  m_connecting = false;
  if (!m_net.IsConnected()) return false;
  m_toldUntrusted = false;
  m_reconnectTimer.stop();
  // A keep-alive left unanswered by the previous connection says nothing about this one; kept,
  // it would drop the new connection at its first tick.
  m_state.WaitForNoop = false;
  SendData(orvane::kInitCommand, "", "");
  SetSetting2("LastServer", serverText);
  m_noopTimer.start();
  m_state.LastConnectedAddress = ToWire(serverText);
  return true;
}

void ClientSession::NoticeServerSettings(const std::string& parameter) {
  // A server of ours reads parameters holding a frame marker in the escaped form, and so do
  // we; it is told so before anything else may need it.
  const orvane::ServerSettings settings = orvane::ParseServerSettings(parameter);
  const std::string* escapes = settings.Item(orvane::kParameterEscapesSetting);
  if (!escapes || *escapes != "True" || m_net.NetDat().PeerReadsEscapes()) return;
  m_net.NetDat().SetPeerReadsEscapes(true);
  SendData(orvane::kParameterEscapesCommand, "", "");
}

void ClientSession::ConnectionGone() {
  m_reconnectTimer.start();
  m_noopTimer.stop();
  m_state.WaitingForResponse = false;
}

void ClientSession::NOOPTimer_Timer() {
  if (m_state.WaitForNoop) {
    // The last keep-alive went unanswered: the connection is taken for lost.
    m_net.Close();
    if (ConnectionLost) ConnectionLost(false);
    m_state.WaitingForResponse = false;
    m_noopTimer.stop();
    m_reconnectTimer.start();
    m_state.WaitForNoop = false;
    return;
  }
  SendData(orvane::kNoopCommand, "", "");
  m_state.WaitForNoop = true;
}

void ClientSession::NoopAnswered() {
  m_state.WaitForNoop = false;
  // A late answer after the connection is gone must not start the keep-alive again.
  if (m_noopTimer.isActive()) m_noopTimer.start();
}

void ClientSession::Net_DataStatus(const std::string& requestCC, std::int32_t bytesReceived,
                                   std::int32_t bytesTotal) {
  if (requestCC == orvane::kImageDataCommand && bytesTotal > 0) {
    m_state.PercentReceived = static_cast<std::int16_t>(
        static_cast<std::int64_t>(bytesReceived) * 100 / static_cast<std::int64_t>(bytesTotal));
  }
  m_state.ReceivingData = true;
}

void ClientSession::Close() {
  m_net.Close();
}

void ClientSession::EndProgram() {
  if (m_options.endProgram) {
    m_options.endProgram();
    return;
  }
  // Settings are written as they change, so nothing is lost by ending here; the pictures of
  // this run are not left behind.
  orvane::DeleteTempFiles();
  std::fflush(nullptr);
  std::_Exit(0);
}

void ClientSession::EndProgramWhenDelivered(const std::function<bool()>& replyCame) {
  // The server handles a connection's requests in the order they came, so the answer to a
  // keep-alive sent now shows that everything before it (a withdrawal after the score) is done.
  SendData(orvane::kNoopCommand, "", "");
  m_state.WaitForNoop = true;
  bool timedOut = false;
  orvane::EventLoop& loop = m_services.eventLoop;
  const orvane::EventLoop::TimerId timer =
      loop.StartTimer(m_options.deliveryWaitMs, [&timedOut] { timedOut = true; });
  loop.RunUntil([&] {
    return timedOut || !m_net.IsConnected() ||
           (replyCame() && !m_state.WaitForNoop && m_net.AllWritten());
  });
  loop.StopTimer(timer);
  EndProgram();
}

}  // namespace orvane::client
