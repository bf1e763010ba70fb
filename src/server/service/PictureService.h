#pragma once

#include <string_view>

#include "server/service/Dispatcher.h"
#include "server/service/ServerContext.h"

namespace orvane::server {

/// Question pictures: "GetImage" sends one from the pictures table, "CancelData" stops a
/// transfer midway, "Image->OK" confirms one.
class PictureService {
 public:
  explicit PictureService(ServerContext& context) : m_context(context) {}

  void Register(Dispatcher& dispatcher);

  /// A plain file name: not empty, no folder part, no drive, not "." or "..".
  static bool IsPlainName(std::string_view name);

 private:
  void GetImage(Connection& connection, const CommandMessage& message);
  void CancelData(Connection& connection, const CommandMessage& message);

  ServerContext& m_context;
};

}  // namespace orvane::server
