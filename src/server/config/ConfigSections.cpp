/*
 * Builds, for each part of the settings file, the map from key name to the reader that checks its
 * value and writes it into a field. The readers hold references into `config`, `url` or `tls`, so
 * the object passed in must outlive the returned map and every call of its readers. The reader
 * chosen for a key fixes what it accepts: ports 0 to 65535, counts at least 1, and seconds not
 * negative.
 */
#include "server/config/ConfigSections.h"

#include "server/config/ConfigValues.h"

namespace orvane::server {

ConfigKeys ServerKeys(ServerConfig& config) {
  return {
      {"bind", Text(config.bind)},         {"port", Port(config.port)},
      {"database", Text(config.database)}, {"control_socket", Text(config.controlSocket)},
      {"demo_dir", Text(config.demoDir)},  {"log_level", LogLevel(config.logLevel)},
      {"log_file", Text(config.logFile)},
  };
}

ConfigKeys SignInKeys(ServerConfig& config) {
  return {
      {"use_nt_auth", Flag(config.useNtAuth)},
      {"nt_auth_networks", Networks(config.ntAuthNetworks)},
      {"registration", Flag(config.registration)},
      {"registration_groups", Texts(config.registrationGroups)},
      {"min_password_length", Count(config.minPasswordLength)},
      {"password_hash_memory_mib",
       Within(PasswordCost::kMinimumMemoryMiB, PasswordCost::kMaximumMemoryMiB,
              " (MiB; OWASP's least is 19)", config.passwordCost.memoryMiB)},
      {"password_hash_passes", Within(PasswordCost::kMinimumPasses, PasswordCost::kMaximumPasses,
                                      " (OWASP's least is 2)", config.passwordCost.passes)},
      {"password_hash_threads", Within(1, 256, "", config.hashingThreads)},
      {"login_free_failures", FreeFailures(config.throttle.freeFailures)},
      {"login_free_failures_per_account", FreeFailures(config.throttle.freeFailuresPerAccount)},
  };
}

ConfigKeys ConnectionKeys(ServerConfig& config) {
  // The keys below this one write into config.connection through this reference, while
  // idle_timeout and max_connections set fields of config itself.
  ConnectionLimits& limits = config.connection;
  return {
      {"idle_timeout", Seconds(config.idleTimeout)},
      {"max_connections", Count(config.maxConnections)},
      {"max_unsent_bytes", Count(limits.maxUnsentBytes)},
      {"max_unsent_bytes_before_login", Count(limits.maxUnsentBytesBeforeLogin)},
      {"max_waiting_requests", Count(limits.maxWaitingRequests)},
      {"message_timeout", Seconds(limits.messageTimeout)},
      {"unfinished_messages_before_login", Count(limits.unfinishedMessagesBeforeLogin)},
      {"unfinished_bytes_before_login", Count(limits.unfinishedBytesBeforeLogin)},
      {"unfinished_messages", Count(limits.unfinishedMessages)},
      {"unfinished_bytes", Count(limits.unfinishedBytes)},
      {"init_timeout", Seconds(limits.initTimeout)},
      {"login_timeout", Seconds(limits.loginTimeout)},
      {"max_unauthenticated_per_address", Count(limits.maxUnauthenticatedPerAddress)},
  };
}

ConfigKeys GradebookKeys(ServerConfig& config) {
  return {
      {"max_gradebook_results", Count(config.maxGradebookResults)},
      {"max_custom_score_length", Count(config.maxCustomScoreLength)},
  };
}

ConfigKeys ChatKeys(ServerConfig& config) {
  return {
      {"chat_max_line_length", Count(config.chat.maxLineLength)},
      {"chat_max_channels_per_user", Count(config.chat.maxChannelsPerClient)},
      {"chat_max_members_per_channel", Count(config.chat.maxMembersPerChannel)},
  };
}

// The [store] table knows only url, so any other key in it is refused as unknown. Only the URL's
// scheme is checked.
ConfigKeys StoreKeys(std::string& url) {
  return {{"url", PostgresUrl(url)}};
}

// The certificate and key are taken as plain texts; nothing here checks that the files exist or
// can be read.
ConfigKeys TlsKeys(TlsSettings& tls) {
  return {
      {"enabled", Flag(tls.enabled)},
      {"certificate", Text(tls.certificate)},
      {"private_key", Text(tls.privateKey)},
  };
}

}  // namespace orvane::server
