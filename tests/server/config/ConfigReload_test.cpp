/*
 * Checks ReloadConfig, which copies the settings that may change while serving from a freshly read
 * ServerConfig into the running one, and reports by key what it took and what must wait for a
 * restart.
 */
#include "server/config/ConfigReload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvane::server {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ConfigReloadTest, TakesWhatCanChangeWhileServingAndNamesWhatWaitsForARestart) {
  ServerConfig running;
  ServerConfig read = running;
  read.logLevel = "debug";
  read.registration = true;
  read.chat.maxLineLength = 10;
  read.idleTimeout = std::chrono::seconds(5);
  read.connection.messageTimeout = std::chrono::seconds(6);
  read.port = 1300;
  // Only the port and the per-address limit on unauthenticated connections are expected to wait;
  // every other change here should be copied.
  read.connection.maxUnauthenticatedPerAddress = 7;

  const ConfigReload reload = ReloadConfig(running, read);
  // The lists follow a fixed order, not the order of the assignments above, and grouped settings
  // such as messageTimeout appear as "chat limits" or "connection limits" instead of their own
  // keys.
  EXPECT_THAT(reload.reloaded, ElementsAre("log_level", "registration", "idle_timeout",
                                           "chat limits", "connection limits"));
  EXPECT_THAT(reload.needRestart, ElementsAre("port", "max_unauthenticated_per_address"));
  EXPECT_EQ(running.logLevel, "debug");
  EXPECT_TRUE(running.registration);
  EXPECT_EQ(running.chat.maxLineLength, 10u);
  EXPECT_EQ(running.idleTimeout, std::chrono::seconds(5));
  EXPECT_EQ(running.connection.messageTimeout, std::chrono::seconds(6));
  // What needs a restart keeps the value the server started with.
  EXPECT_EQ(running.port, 1222);
  EXPECT_EQ(running.connection.maxUnauthenticatedPerAddress, 200u);
}

TEST(ConfigReloadTest, TheSameSettingsChangeNothing) {
  ServerConfig running;
  // Both sides are default configs, so equal inputs yield two empty lists.
  const ConfigReload reload = ReloadConfig(running, ServerConfig{});
  EXPECT_THAT(reload.reloaded, IsEmpty());
  EXPECT_THAT(reload.needRestart, IsEmpty());
}

}  // namespace
}  // namespace orvane::server
