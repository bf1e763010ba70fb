#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <asio/ip/address.hpp>

#include "server/config/NetworkRange.h"
#include "server/security/HashingPool.h"
#include "server/security/PasswordCost.h"
#include "server/security/ThrottlePolicy.h"
#include "server/store/OpenStore.h"

namespace orvane::server {

/// How far one client may take the chat: every limit keeps the server's memory bounded whatever
/// a client sends.
struct ChatLimits {
  /// Longest chat line or chat command, in characters.
  std::size_t maxLineLength = 2000;
  /// Channels one signed-in client may be in at once.
  std::size_t maxChannelsPerClient = 20;
  /// Members one channel may hold; bans and waiting invitations of a channel are held to it too.
  std::size_t maxMembersPerChannel = 500;

  bool operator==(const ChatLimits&) const = default;
};

/// What one connection may hold of the server's memory and time, whatever its client sends. A
/// correct client sends one message at a time, reads what it is sent and signs in soon after it
/// connects, so none of these is reached by one. Durations of 0 switch a deadline off.
struct ConnectionLimits {
  /// Replies owed to one client and not yet written: queued frames and the data of replies not
  /// yet framed. Past it the client is taken not to read and is disconnected. Room for the
  /// largest picture (64 MiB) with the rest of its frames.
  std::size_t maxUnsentBytes = 80 * 1024 * 1024;
  /// The same before sign-in, when little but the greeting and refusals is owed.
  std::size_t maxUnsentBytesBeforeLogin = 64 * 1024;
  /// Requests waiting behind an unfinished message (or a password check); past it the
  /// connection is closed.
  std::size_t maxWaitingRequests = 256;
  /// How long a message may stay unfinished once every earlier one is whole.
  std::chrono::seconds messageTimeout{120};
  /// Unfinished incoming messages and the data bytes their headers announced, before and after
  /// sign-in; past them the connection is closed.
  std::size_t unfinishedMessagesBeforeLogin = 4;
  std::size_t unfinishedBytesBeforeLogin = 64 * 1024;
  std::size_t unfinishedMessages = 64;
  std::size_t unfinishedBytes = 32 * 1024 * 1024;
  /// From connecting (or signing out) to the greeting and to a sign-in.
  std::chrono::seconds initTimeout{30};
  // Off unless set: a workstation left at the sign-in window is closed and reconnects, and
  // a Login pressed in that moment would do nothing; the greeting deadline, the idle timer and
  // the cap per address bound the connections that never sign in.
  std::chrono::seconds loginTimeout{0};
  /// Connections not signed in that one address may hold; signed-in ones are not counted, so a
  /// hall behind one address signs in as fast as its students type.
  std::size_t maxUnauthenticatedPerAddress = 200;

  bool operator==(const ConnectionLimits&) const = default;
};

/// The encrypted connection: when enabled, the client port speaks TLS only, with this
/// certificate chain and its private key (PEM files, the key without a passphrase).
struct TlsSettings {
  bool enabled = false;
  std::string certificate = "/etc/orvane/server.crt";
  std::string privateKey = "/etc/orvane/server.key";

  bool operator==(const TlsSettings&) const = default;
};

/// The demo content the build names: the source tree's for a build used in place, the
/// installed copy's for a package.
std::string DefaultDemoDir();

/// The settings of one server process: defaults, then the TOML file, then the command line.
struct ServerConfig {
  std::string bind = "127.0.0.1";
  std::uint16_t port = 1222;
  std::string database = "orvane.db";
  /// A PostgreSQL database shared with other server processes (`[store] url`); empty for the
  /// SQLite file `database`.
  std::string storeUrl;
  /// The operator's control socket; empty for the default (see ControlSocketPath).
  std::string controlSocket;
  /// Identity sign-in trusts the workstation's word for the user name, so it is off unless
  /// switched on, and then only offered to clients inside `ntAuthNetworks`.
  bool useNtAuth = false;
  std::vector<NetworkRange> ntAuthNetworks;
  bool registration = false;
  /// The groups a self-registering user may choose from.
  std::vector<std::string> registrationGroups;
  /// A connection that sends nothing for this long is closed; 0 keeps idle clients forever.
  std::chrono::seconds idleTimeout{120};
  std::size_t maxConnections = 1000;
  std::string logLevel = "info";
  /// The file the log is appended to; empty for standard error (the journal, under systemd).
  std::string logFile;
  /// Where `demo` finds its groups, accounts and tests.
  std::string demoDir = DefaultDemoDir();
  /// Largest message a client may send; frames announcing more are dropped.
  std::int32_t maxClientMessage = 16 * 1024 * 1024;
  /// Most entries one gradebook search returns (the latest, when more match), so one request
  /// cannot build a reply of the whole gradebook.
  std::size_t maxGradebookResults = 5000;
  /// Longest custom score text kept; a longer one is cut to it.
  std::size_t maxCustomScoreLength = 1000;
  /// The shortest password a user may choose when registering or changing his own.
  std::size_t minPasswordLength = 8;
  /// What each new password hash costs to make and to check.
  PasswordCost passwordCost;
  /// The hashing pool's workers.
  std::size_t hashingThreads = HashingPool::DefaultThreads();
  ThrottlePolicy throttle;
  ChatLimits chat;
  ConnectionLimits connection;
  TlsSettings tls;

  /// Reads the TOML file over the current values. Returns an empty text on success, otherwise
  /// what is wrong, naming the file and the key; unknown keys are errors so typos show.
  std::string ReadFile(const std::string& path);

  StoreLocation Storage() const { return {database, storeUrl}; }

  /// The operator's control socket: beside the database file, or for a shared database one
  /// per port in the folder the server runs in, so processes beside each other have their own.
  std::string ControlSocketPath() const;

  /// Whether a client at this address is offered identity sign-in.
  bool OffersNtAuth(const asio::ip::address& client) const;
};

}  // namespace orvane::server
