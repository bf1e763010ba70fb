#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane::server {

/// Ordered messages among the server processes that share one database, so that what one
/// process's clients do reaches the clients of the others (chat, the help-desk queue, the
/// administrators' feeds, the operator's messages). Every message any process publishes reaches
/// every process, this one included, and all of them hear the messages in one order: a state
/// that each process changes only as the messages it hears say stays alike in all of them.
/// The services see only this; which kind runs is the server's choice. Handlers run on the io
/// thread.
class ClusterRelay {
 public:
  using Handler = std::function<void(std::string_view payload)>;

  virtual ~ClusterRelay() = default;

  /// Whether another process may hear what this one publishes. When not, a message published
  /// outside the handler is heard before Publish returns, so a service need not wait for it.
  virtual bool Shared() const = 0;
  /// Sends the message to every process; any bytes may be in it.
  virtual void Publish(std::string payload) = 0;
  /// The one handler that hears every message; set before the first is published. What it
  /// throws is logged, and the next message is heard as usual.
  virtual void OnMessage(Handler handler) = 0;

  /// This process's name among those sharing the database, unique while it runs; a message
  /// names the process it came from with it where that matters.
  virtual const std::string& ProcessId() const = 0;
  /// Told, in the order of the messages, that another process has stopped (it was killed, or
  /// lost its database connection), so what its clients held can be let go. One process may be
  /// told of more than once. A lone process is never told.
  virtual void OnProcessGone(std::function<void(const std::string& processId)> handler) = 0;
  /// Told, in the order of the messages, that this process hears the relay again after it
  /// could not for a while (it lost its connection to the database): what was relayed
  /// meanwhile is lost to it, and the others may have taken it for stopped and let its clients
  /// go. A lone process is never told.
  virtual void OnRejoined(std::function<void()> handler) = 0;
};

}  // namespace orvane::server
