#include "server/relay/RelayListener.h"

#include <utility>

#include "server/relay/ReconnectPause.h"
#include "server/relay/RelayDatabase.h"
#include "server/relay/RelayNotice.h"
#include "server/relay/RelayPublisher.h"
#include "server/store/PostgresConnection.h"
#include "server/store/Store.h"
#include "server/util/Log.h"

namespace orvane::server {

namespace database = relay_database;

RelayListener::RelayListener(std::string connectionString, std::string processId,
                             RelayPublisher& publisher,
                             std::shared_ptr<const RelayHandlers> handlers, Post post)
    : m_connectionString(std::move(connectionString)),
      m_processId(std::move(processId)),
      m_publisher(publisher),
      m_handlers(std::move(handlers)),
      m_post(std::move(post)),
      m_thread([this] { Serve(); }) {}

RelayListener::~RelayListener() {
  m_stop.Raise();
  m_thread.join();
}

void RelayListener::Serve() {
  ReconnectPause pause;
  for (;;) {
    try {
      PostgresConnection connection(m_connectionString, database::kConnectionSettings);
      pause.Reset();
      Listen(connection);
      return;
    } catch (const StoreError& error) {
      if (m_listening) {
        m_publisher.Listening(false);
        m_listening = false;
        Log::Warn(
            "relay: stopped listening ({}); what the other servers relay until it listens again "
            "is lost to this one",
            error.what());
      } else {
        Log::Warn("relay: cannot listen: {}", error.what());
      }
    }
    if (!m_stop.Sleep(pause.Next())) return;
  }
}

void RelayListener::Listen(PostgresConnection& connection) {
  connection.Run(
      database::kNameListener,
      PostgresParameters().Bytes(std::string(database::kListenerNamePrefix) + m_processId + " "));
  connection.Execute(database::kListen);
  // A connection opened again on the way has lost the name or the LISTEN.
  if (connection.Reconnections() > 0)
    throw StoreError("the connection was lost while it began to listen");
  if (m_listenedBefore) {
    Log::Warn("relay: listening again; what was relayed meanwhile is lost");
    // Before anything heard from now on, so the services set things right from this point.
    m_post([handlers = m_handlers] { handlers->Rejoined(); });
  }
  m_listenedBefore = true;
  m_listening = true;
  m_publisher.Listening(true);
  for (;;) {
    // Reading a stored message takes in the notifications that came meanwhile, and the socket
    // has nothing more to say of them: the wait is only for when none are held.
    const std::vector<std::string> texts = connection.Notifications();
    if (texts.empty()) {
      if (connection.Socket() < 0) throw StoreError("the connection has no socket");
      if (!m_stop.WaitForInput(connection.Socket())) return;
    } else if (m_stop.Raised()) {
      return;
    }
    for (const std::string& text : texts) Hear(connection, text);
    if (connection.Reconnections() > 0)
      throw StoreError("the connection was lost while a stored message was read");
  }
}

void RelayListener::Hear(PostgresConnection& connection, std::string_view text) {
  std::optional<RelayNotice> notice = RelayNotice::Read(text);
  if (!notice) {
    Log::Warn("relay: a notification no relay wrote was ignored");
    return;
  }
  auto last = m_lastHeard.find(notice->sender);
  if (last != m_lastHeard.end() && notice->sequence <= last->second) return;
  m_lastHeard.insert_or_assign(notice->sender, notice->sequence);
  m_publisher.Heard(notice->sender);

  switch (notice->kind) {
    case RelayNotice::Kind::Gone:
      // A process is never told of itself: others may take it for stopped while its
      // connection was lost for a moment.
      if (notice->body == m_processId) return;
      m_lastHeard.erase(notice->body);
      m_post([handlers = m_handlers, process = std::move(notice->body)] {
        handlers->ProcessGone(process);
      });
      return;
    case RelayNotice::Kind::Stored: {
      const PostgresResult row =
          connection.Run(database::kReadStoredMessage, PostgresParameters().Integer(notice->Row()));
      if (row.Rows() == 0) {
        Log::Error("relay: a message of {} was deleted before it was read; it is lost",
                   notice->sender);
        return;
      }
      notice->body = row.Bytes(0, 0);
      break;
    }
    case RelayNotice::Kind::Message:
      break;
  }
  m_post(
      [handlers = m_handlers, payload = std::move(notice->body)] { handlers->Message(payload); });
}

}  // namespace orvane::server
