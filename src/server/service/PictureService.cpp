#include "server/service/PictureService.h"

#include <spdlog/spdlog.h>

#include "server/LogText.h"
#include "server/net/Connection.h"

namespace orvane::server {

void PictureService::Register(Dispatcher& dispatcher) {
  dispatcher.Add("GetImage", Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   GetImage(connection, message);
                 });
  dispatcher.Add("CancelData", Access::SignedIn,
                 [this](Connection& connection, const CommandMessage& message) {
                   CancelData(connection, message);
                 });
  // The client's confirmation of a picture it received; nothing is owed in return.
  dispatcher.Add("Image->OK", Access::SignedIn, [](Connection&, const CommandMessage&) {});
}

bool PictureService::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char character : name) {
    if (character == '/' || character == '\\' || character == ':' ||
        static_cast<unsigned char>(character) < 0x20) {
      return false;
    }
  }
  return true;
}

void PictureService::GetImage(Connection& connection, const CommandMessage& message) {
  const std::string& name = message.RequestParam;
  // The client writes the picture into its cache under this name, so only plain names are
  // served. A refusal names the picture, so a client that has moved on can tell it is not about
  // the picture it waits for now.
  if (!IsPlainName(name)) {
    spdlog::warn("{}: picture name '{}' refused", connection.PeerText(), LogText(name));
    connection.Reply("Image->Error", name, "The picture name '" + name + "' is not a file name.");
    return;
  }
  auto picture = m_context.store.FindPicture(name);
  if (!picture) {
    spdlog::info("{}: no picture '{}'", connection.PeerText(), LogText(name));
    connection.Reply("Image->Error", name, "The picture '" + name + "' does not exist.");
    return;
  }
  connection.Reply("Image->Data", name + " " + std::to_string(picture->size()), *picture);
}

void PictureService::CancelData(Connection& connection, const CommandMessage& message) {
  if (message.RequestParam != "GetImage") {
    spdlog::debug("{}: nothing to cancel for '{}'", connection.PeerText(),
                  LogText(message.RequestParam));
    return;
  }
  // The picture may have gone out already; the client is told the request is over either way.
  connection.CancelReply("Image->Data");
  connection.Reply("Cancel->OK", "", "");
}

}  // namespace orvane::server
