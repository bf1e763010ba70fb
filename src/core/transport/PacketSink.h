#pragma once

#include <string_view>

namespace orvane {

/// Where NetData hands its frames: the connected socket of the client or of one server
/// connection. Each Send is one frame, and the owner reports each completed send back
/// through NetData::SendNextChunk.
class PacketSink {
 public:
  virtual ~PacketSink() = default;
  virtual void Send(std::string_view frame) = 0;
};

}  // namespace orvane
