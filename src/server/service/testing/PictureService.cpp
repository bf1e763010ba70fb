#include "server/service/testing/PictureService.h"

#include <optional>
#include <string>

#include "core/transport/Commands.h"
#include "core/util/TextChecks.h"
#include "server/service/dispatch/StoreThen.h"
#include "server/util/Log.h"
#include "server/util/LogText.h"

namespace orvane::server {
namespace {

void ReplyNoPicture(Request& request, const std::string& name) {
  Log::Info("{}: no picture '{}'", request.PeerText(), LogText(name));
  request.Reply(kImageErrorCommand, name, "The picture '" + name + "' does not exist.");
}

}  // namespace

void PictureService::Register(Dispatcher& dispatcher) {
  dispatcher.Add(kGetImageCommand, Access::SignedIn,
                 [this](Request& request) { GetImage(request); });
  dispatcher.Add(kCancelDataCommand, Access::SignedIn,
                 [this](Request& request) { CancelData(request); });
  // The client's confirmation of a picture it received; nothing is owed in return.
  dispatcher.Add(kImageOkCommand, Access::SignedIn, [](Request&) {});
}

void PictureService::GetImage(Request& request) {
  const std::string& name = request.Message().RequestParam;
  // The client writes the picture into its cache under this name, so only plain names are
  // served. A refusal names the picture, so a client that has moved on can tell it is not about
  // the picture it waits for now.
  if (!IsPlainFileName(name)) {
    Log::Warn("{}: picture name '{}' refused", request.PeerText(), LogText(name));
    request.Reply(kImageErrorCommand, name, "The picture name '" + name + "' is not a file name.");
    return;
  }
  // Only a picture of a test he may take, so no one reads the pictures of another class's exam.
  // Reading megabytes takes long enough to stall every other client; it is done aside.
  StoreThen(
      m_context.reads, request,
      [userName = request.Session().userName, name](Store& store) -> std::optional<std::string> {
        if (!store.MayViewPicture(userName, name)) return std::nullopt;
        return store.FindPicture(name);
      },
      [name](Request& found, const std::optional<std::string>& picture) {
        if (!picture) {
          ReplyNoPicture(found, name);
          return;
        }
        found.Reply(kImageDataCommand, name + " " + std::to_string(picture->size()), *picture);
      });
}

void PictureService::CancelData(Request& request) {
  const std::string& what = request.Message().RequestParam;
  if (what != kGetImageCommand) {
    Log::Debug("{}: nothing to cancel for '{}'", request.PeerText(), LogText(what));
    return;
  }
  // The picture may have gone out already; the client is told the request is over either way.
  request.CancelReply(kImageDataCommand);
  request.Reply(kCancelOkCommand, "", "");
}

}  // namespace orvane::server
