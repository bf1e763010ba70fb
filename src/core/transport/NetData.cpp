#include "core/transport/NetData.h"

#include <algorithm>
#include <utility>

#include "core/transport/FrameLine.h"
#include "core/transport/ParameterEscape.h"

namespace orvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// No line of a well-formed stream is longer than a frame body; a longer one is noise.
constexpr std::size_t kMaxLineLength = NetData::kMaxFrameLength + 64;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

/// The value of a quoted attribute, as a view of the line; see NetData::ExtractTag.
std::string_view TagValue(std::string_view dta, std::string_view tag) {
  const std::size_t name = dta.find(tag);
  if (tag.empty() || name == std::string_view::npos) return {};
  const std::size_t open = dta.find('\'', name + tag.size());
  if (open == std::string_view::npos) return {};
  const std::size_t close = dta.find('\'', open + 1);
  if (close == std::string_view::npos) return {};
  return dta.substr(open + 1, close - open - 1);
}

/// The identifier of a frame: the text between the first and the second apostrophe.
std::string_view FrameId(std::string_view openingLine) {
  const std::size_t first = openingLine.find('\'');
  if (first == std::string_view::npos) return {};
  const std::size_t second = openingLine.find('\'', first + 1);
  if (second == std::string_view::npos) return {};
  return openingLine.substr(first + 1, second - first - 1);
}

/// The headers frame; `parameter` is the packet's own or its escaped form, which the
/// attribute of the opening line then announces.
std::string HeadersFrame(const DataPacket& packet, std::string_view parameter, bool escaped) {
  const std::string size = std::to_string(packet.DataSize());
  const std::size_t bodyLength = packet.RequestCC().size() + parameter.size() + size.size() + 6;
  std::string frame =
      "<BEGIN HEADERS ID='" + packet.PacketID() + "' PART='0->" + std::to_string(bodyLength) + "'";
  if (escaped) frame.append(kEscapedParameterAttribute);
  frame.append(">\r\n");
  frame.append(packet.RequestCC()).append(kLineEnd);
  frame.append(parameter).append(kLineEnd);
  frame.append(size).append(kLineEnd);
  frame.append(kClosingLine).append(kLineEnd);
  return frame;
}

/// A command code as a reason may name it: the peer wrote it, so only a short run of printable
/// characters is shown.
std::string ShownCode(std::string_view code) {
  constexpr std::size_t kLongest = 40;
  std::string shown;
  for (const char character : code.substr(0, kLongest)) {
    shown += character >= ' ' && character <= '~' ? character : '?';
  }
  if (code.size() > kLongest) shown += "...";
  return shown;
}

std::string DataFrame(const std::string& id, const std::string& part, std::string_view chunk) {
  std::string frame;
  frame.reserve(chunk.size() + id.size() + part.size() + 48);
  frame.append("<BEGIN PACKET ID='").append(id).append("' PART='").append(part).append("'>\r\n");
  frame.append(chunk).append(kLineEnd);
  frame.append(kClosingLine).append(kLineEnd);
  return frame;
}

}  // namespace

NetData::NetData(std::string keyCode) : m_keyCode(std::move(keyCode)) {}

std::string NetData::NewPacketID() {
  return m_keyCode + std::to_string(++m_packetCounter);
}

bool NetData::IdExists(std::string_view pID) const {
  return pID != "NONE" && m_packets.Contains(pID);
}

std::shared_ptr<DataPacket> NetData::Item(std::string_view pID) const {
  const auto* packet = m_packets.Item(pID);
  return packet ? *packet : nullptr;
}

std::shared_ptr<DataPacket> NetData::ItemAt(std::size_t position) const {
  const auto* packet = m_packets.ItemAt(position);
  return packet ? *packet : nullptr;
}

bool NetData::CancelRequest(std::string_view RequestCC) {
  for (std::size_t position = 1; position <= m_packets.Count(); ++position) {
    if ((*m_packets.ItemAt(position))->RequestCC() == RequestCC) {
      RemoveAt(position);
      return true;
    }
  }
  return false;
}

void NetData::CancelData(std::string_view pID) {
  Remove(pID);
}

void NetData::Remove(std::string_view pID) {
  if (const auto* packet = m_packets.Item(pID)) Forget(**packet);
  m_packets.Remove(pID);
}

void NetData::RemoveAt(std::size_t position) {
  if (const auto* packet = m_packets.ItemAt(position)) Forget(**packet);
  m_packets.RemoveAt(position);
}

void NetData::Forget(const DataPacket& packet) {
  if (packet.packetType() == DataPacket::kOutgoing) {
    m_outgoingOwed -= packet.UnsentBytes();
    --m_outgoingCount;
  } else {
    std::erase_if(m_unfinished, [&packet](const auto& open) { return open.get() == &packet; });
  }
  m_lastIncoming.reset();
}

void NetData::SetIncomingBudget(std::size_t messages, std::size_t announcedBytes) {
  m_maxOpenIncoming = std::clamp<std::size_t>(messages, 1, kMaxOpenIncoming);
  m_maxAnnouncedBytes = announcedBytes;
}

void NetData::ResetConnection() {
  m_lastIncoming.reset();
  m_packets.Clear();
  m_outgoingOwed = 0;
  m_outgoingCount = 0;
  m_unfinished.clear();
  m_peerReadsEscapes = false;
  m_scanner = Scanner{};
  m_deferred.clear();
}

// ---- Sending ----------------------------------------------------------------------------

std::shared_ptr<DataPacket> NetData::SendData(std::string_view RequestCC,
                                              std::string_view RequestParam,
                                              std::string_view RequestData) {
  // A command code is always one of the catalogue's, so only the parameter can hold a marker.
  const bool escape = ParameterNeedsEscape(RequestParam);
  if (escape && !m_peerReadsEscapes) {
    if (SendRefused) {
      SendRefused(CommandMessage{std::string(RequestCC), std::string(RequestParam), {}, {}},
                  "The text holds the words \"BEGIN HEADERS\" or \"BEGIN PACKET\", which "
                  "the other side of this connection cannot receive.");
    }
    return nullptr;
  }
  auto packet = std::make_shared<DataPacket>();
  packet->SetRequestCC(std::string(RequestCC));
  packet->SetRequestParam(std::string(RequestParam));
  packet->SetData(std::string(RequestData));
  packet->SetDataSize(static_cast<std::int32_t>(RequestData.size()));
  packet->SetPacketType(DataPacket::kOutgoing);
  packet->SetPacketID(NewPacketID());
  m_packets.Add(packet->PacketID(), packet);
  m_outgoingOwed += packet->UnsentBytes();
  ++m_outgoingCount;
  SendFrame(escape ? HeadersFrame(*packet, EscapeParameter(RequestParam), true)
                   : HeadersFrame(*packet, RequestParam, false));
  packet->SetHeaderSent(true);
  return packet;
}

std::shared_ptr<DataPacket> NetData::FirstOutgoing() const {
  for (const auto& entry : m_packets) {
    if (entry.value->packetType() == DataPacket::kOutgoing) return entry.value;
  }
  return nullptr;
}

void NetData::SendNextChunk(std::string_view pID) {
  std::shared_ptr<DataPacket> packet = pID.empty() ? FirstOutgoing() : Item(pID);
  while (packet && packet->packetType() == DataPacket::kOutgoing) {
    const std::string part = packet->DataDef();
    const std::string_view chunk = packet->GetNextChunk();
    m_outgoingOwed -= chunk.size();
    if (!chunk.empty()) SendFrame(DataFrame(packet->PacketID(), part, chunk));
    if (!packet->SendComplete()) return;
    Complete(packet);
    packet = FirstOutgoing();
  }
}

void NetData::SendFrame(const std::string& frame) {
  if (m_netObj) m_netObj->Send(frame);
}

// ---- Receiving --------------------------------------------------------------------------

void NetData::ProcessIncoming(std::string_view pdata) {
  if (m_processing) {
    m_deferred.append(pdata);
    return;
  }
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{m_processing};
  m_processing = true;
  ScanBuffer(pdata);
  while (!m_deferred.empty()) {
    const std::string next = std::exchange(m_deferred, std::string());
    ScanBuffer(next);
  }
}

void NetData::ScanBuffer(std::string_view text) {
  std::size_t position = 0;
  std::string& pending = m_scanner.pendingLine;
  if (!pending.empty() || m_scanner.lineTruncated) {
    // The previous read ended inside a line, perhaps between its CR and its LF.
    std::size_t lineEnd;
    if (!pending.empty() && pending.back() == '\r' && !text.empty() && text.front() == '\n') {
      pending.pop_back();
      lineEnd = 0;
      position = 1;
    } else {
      lineEnd = text.find(kLineEnd);
      if (lineEnd == std::string_view::npos) {
        KeepUnfinishedLine(text);
        return;
      }
      pending.append(text.substr(0, lineEnd));
      position = lineEnd + kLineEnd.size();
    }
    const std::string line = std::exchange(pending, std::string());
    ScanCompleteLine(line);
  }
  while (true) {
    if (const std::size_t next = ScanWholeBody(text, position); next != position) {
      position = next;
      continue;
    }
    if (const std::size_t next = ScanPlainLine(text, position); next != position) {
      position = next;
      continue;
    }
    const std::size_t lineEnd = text.find(kLineEnd, position);
    if (lineEnd == std::string_view::npos) break;
    ScanLine(text.substr(position, lineEnd - position));
    position = lineEnd + kLineEnd.size();
  }
  KeepUnfinishedLine(text.substr(position));
}

std::size_t NetData::ScanWholeBody(std::string_view text, std::size_t position) {
  // When the whole body of the frame just opened is in this read, it is taken in one piece
  // instead of line by line. The outcome is the same: the body is the announced number of
  // characters, and the line it ends in is consumed up to its line end. Whenever the
  // line-by-line rules could decide otherwise (an opening line among those lines, an
  // over-long line) the caller scans line by line.
  if (!m_scanner.inFrame || !m_scanner.body.empty() || m_scanner.announced == 0) return position;
  const std::size_t announced = m_scanner.announced;
  const std::size_t searchFrom = position + (announced >= 2 ? announced - 2 : 0);
  if (searchFrom >= text.size()) return position;
  const std::size_t lineEnd = FindLineEnd(text, searchFrom);
  if (lineEnd == std::string_view::npos) return position;
  const std::string_view lines = text.substr(position, lineEnd - position);
  if (lines.size() > kMaxLineLength || IsOpeningLine(lines)) return position;
  FinishFrame(text.substr(position, announced));
  return lineEnd + kLineEnd.size();
}

std::size_t NetData::ScanPlainLine(std::string_view text, std::size_t position) {
  // The lines between two frame bodies are nearly always a closing line and an opening line
  // in the peers' own form; they are read here without a search for their line ends, and
  // every other line is left to the general rules.
  const std::string_view rest = text.substr(position);
  if (!m_scanner.inFrame && StartsWithClosingLine(rest)) {
    return position + kClosingLine.size() + kLineEnd.size();
  }
  const auto opening = ReadPlainOpeningLine(rest);
  if (!opening || static_cast<std::size_t>(opening->length) > kMaxFrameLength) return position;
  InterruptFrame();
  m_scanner.announced = static_cast<std::size_t>(opening->length);
  EnterFrame(opening->id, opening->headers);
  return position + opening->consumed;
}

void NetData::KeepUnfinishedLine(std::string_view rest) {
  std::string& pending = m_scanner.pendingLine;
  pending.append(rest);
  if (pending.size() > kMaxLineLength) {
    // Only the last character can still matter: it may be the CR of the line end.
    const bool endsWithCr = pending.back() == '\r';
    pending.assign(endsWithCr ? "\r" : "");
    m_scanner.lineTruncated = true;
  }
}

void NetData::ScanCompleteLine(std::string_view line) {
  if (std::exchange(m_scanner.lineTruncated, false)) {
    DropFrame();
    return;
  }
  ScanLine(line);
}

void NetData::ScanLine(std::string_view line) {
  if (line.size() > kMaxLineLength) {
    // Whether it arrived in one read or in many, an over-long line is dropped with the
    // frame it would have belonged to.
    DropFrame();
    return;
  }
  if (IsOpeningLine(line)) {
    OpenFrame(line);
    return;
  }
  if (!m_scanner.inFrame) return;
  std::string& body = m_scanner.body;
  body.append(line).append(kLineEnd);
  if (body.size() > m_scanner.announced) body.resize(m_scanner.announced);
  if (body.size() == m_scanner.announced) FinishFrame(std::exchange(body, std::string()));
}

void NetData::OpenFrame(std::string_view line) {
  // A new opening line while a body is still short drops the frame that body belonged to.
  InterruptFrame();
  const std::string_view id = FrameId(line);
  if (id.empty() || TagValue(line, "ID").empty()) return;
  const std::string_view part = TagValue(line, "PART");
  const std::size_t arrow = part.find("->");
  if (arrow != std::string_view::npos) {
    const auto length = ParseWholeNumber(part.substr(arrow + 2));
    if (!length || static_cast<std::size_t>(*length) > kMaxFrameLength) return;
    m_scanner.announced = static_cast<std::size_t>(*length);
  }
  // A PART without "->" leaves the previous length in place.
  const bool headers = Contains(line, kHeadersMarker);
  EnterFrame(id, headers, headers && TagValue(line, kParameterTag) == kEscapedParameterValue);
}

void NetData::EnterFrame(std::string_view id, bool headers, bool escapedParam) {
  // Only what finishing the frame needs is kept of its opening line.
  m_scanner.id.assign(id);
  m_scanner.headers = headers;
  m_scanner.escapedParam = escapedParam;
  m_scanner.inFrame = true;
}

void NetData::InterruptFrame() {
  if (!m_scanner.inFrame) return;
  // The body is short of its length, so the opening line is a line of the text that frame
  // carries: the peer let a marker through, and the rest of that message cannot be told apart
  // from frames.
  CommandMessage lost;
  if (m_scanner.headers) {
    lost.RequestCC = m_scanner.body.substr(0, m_scanner.body.find(kLineEnd));
  } else if (const std::shared_ptr<DataPacket> packet = IncomingPacket(m_scanner.id)) {
    lost = CommandMessage{packet->RequestCC(), packet->RequestParam(), {}, packet->PacketID()};
    Remove(packet->PacketID());
  }
  DropFrame();
  if (FrameBroken) {
    FrameBroken(
        lost,
        "A line of a message held \"BEGIN HEADERS\" or \"BEGIN PACKET\", which "
        "starts a new frame; the message" +
            (lost.RequestCC.empty() ? std::string() : " \"" + ShownCode(lost.RequestCC) + "\"") +
            " was lost.");
  }
}

void NetData::DropFrame() {
  m_scanner.body.clear();
  m_scanner.inFrame = false;
}

void NetData::FinishFrame(std::string_view body) {
  // The scanner is cleared before the frame is handled, so a callback may feed more text or
  // reset the connection. The body of either kind of frame is handled as it stands, without
  // first being framed and split again.
  const std::string id = std::move(m_scanner.id);
  const bool headers = m_scanner.headers;
  m_scanner.id.clear();
  m_scanner.body.clear();
  m_scanner.inFrame = false;
  const bool escapedParam = m_scanner.escapedParam;
  m_scanner.escapedParam = false;
  if (headers) {
    AddHeaderLines(id, body, escapedParam);
  } else {
    AddChunk(id, body);
  }
}

void NetData::ProcessHeader(std::string_view header) {
  const std::size_t lineEnd = header.find(kLineEnd);
  if (lineEnd == std::string_view::npos) return;
  const std::string_view opening = header.substr(0, lineEnd);
  AddHeaderLines(FrameId(opening), header.substr(lineEnd + kLineEnd.size()),
                 TagValue(opening, kParameterTag) == kEscapedParameterValue);
}

void NetData::AddHeaderLines(std::string_view id, std::string_view body, bool escapedParam) {
  std::string_view lines[3];
  std::size_t position = 0;
  for (std::string_view& line : lines) {
    const std::size_t lineEnd = body.find(kLineEnd, position);
    if (lineEnd == std::string_view::npos) return;  // fewer than three body lines
    line = body.substr(position, lineEnd - position);
    position = lineEnd + kLineEnd.size();
  }
  if (escapedParam) {
    AddHeader(id, lines[0], UnescapeParameter(lines[1]), lines[2]);
  } else {
    AddHeader(id, lines[0], lines[1], lines[2]);
  }
}

void NetData::ProcessPacket(std::string_view pdata) {
  // The chunk is every line between the opening line and the closing line.
  const std::size_t first = pdata.find(kLineEnd);
  const std::size_t last = pdata.rfind(kLineEnd);
  std::string_view chunk;
  if (first != std::string_view::npos && last > first) {
    chunk = pdata.substr(first + kLineEnd.size(), last - first - kLineEnd.size());
  }
  AddChunk(FrameId(pdata.substr(0, first)), chunk);
}

void NetData::AddHeader(std::string_view id, std::string_view cc, std::string_view param,
                        std::string_view size) {
  // Identifiers with this side's own prefix are never the peer's, and a second headers
  // frame under a known identifier would overwrite a message still being received.
  if (id.empty() || id.starts_with(m_keyCode) || IdExists(id)) return;
  const auto dataSize = ParseWholeNumber(size);
  if (!dataSize) return;
  if (*dataSize > m_maxDataSize) {
    Refuse(cc, param,
           "A message of " + std::to_string(*dataSize) + " bytes was refused; at most " +
               std::to_string(m_maxDataSize) + " bytes are accepted.");
    return;
  }
  if (!MakeRoomForIncoming(cc, param, static_cast<std::size_t>(*dataSize))) return;
  auto packet = std::make_shared<DataPacket>();
  packet->SetPacketID(std::string(id));
  packet->SetRequestCC(std::string(cc));
  packet->SetRequestParam(std::string(param));
  packet->SetDataSize(*dataSize);
  packet->SetPacketType(DataPacket::kIncoming);
  m_packets.Add(packet->PacketID(), packet);
  m_unfinished.push_back(packet);
  if (*dataSize == 0) Complete(packet);
}

std::shared_ptr<DataPacket> NetData::IncomingPacket(std::string_view pID) {
  // The chunks of one message arrive one after another, so the table is searched once per
  // message rather than once per chunk.
  if (!m_lastIncoming || pID != m_lastIncomingKey) {
    m_lastIncoming = Item(pID);
    m_lastIncomingKey.assign(pID);
  }
  return m_lastIncoming && m_lastIncoming->packetType() == DataPacket::kIncoming ? m_lastIncoming
                                                                                 : nullptr;
}

void NetData::AddChunk(std::string_view id, std::string_view chunk) {
  // A copy of the pointer, since a callback may remove the packet from the table.
  const std::shared_ptr<DataPacket> packet = IncomingPacket(id);
  if (!packet) {
    if (DataError) DataError();
    return;
  }
  packet->RecData(chunk);
  if (packet->RecComplete()) {
    Complete(packet);
  } else if (DataStatus) {
    DataStatus(*packet, packet->DataReceived(), packet->DataSize());
  }
}

void NetData::Complete(const std::shared_ptr<DataPacket>& packet) {
  // The handler runs while the packet is still in the table; the data moves into the
  // message rather than being copied, since a picture can be megabytes.
  CommandMessage message{packet->RequestCC(), packet->RequestParam(), {}, packet->PacketID()};
  packet->TakeData(message.RequestData);
  if (DataComplete) DataComplete(message);
  const auto* stillThere = m_packets.Item(message.pID);
  if (stillThere && *stillThere == packet) Remove(message.pID);
}

bool NetData::MakeRoomForIncoming(std::string_view cc, std::string_view param,
                                  std::size_t announced) {
  if (announced > m_maxAnnouncedBytes) {
    Refuse(cc, param,
           "A message announcing " + std::to_string(announced) + " bytes was refused; at most " +
               std::to_string(m_maxAnnouncedBytes) + " bytes may be on their way at once.");
    return false;
  }
  std::shared_ptr<DataPacket> firstDropped;
  auto announcedSoFar = [this] {
    std::size_t bytes = 0;
    for (const auto& packet : m_unfinished) bytes += static_cast<std::size_t>(packet->DataSize());
    return bytes;
  };
  while (!m_unfinished.empty() && (m_unfinished.size() >= m_maxOpenIncoming ||
                                   announcedSoFar() + announced > m_maxAnnouncedBytes)) {
    const std::shared_ptr<DataPacket> oldest = m_unfinished.front();
    if (!firstDropped) firstDropped = oldest;
    Remove(oldest->PacketID());
  }
  if (firstDropped) {
    Refuse(firstDropped->RequestCC(), firstDropped->RequestParam(),
           "Too many unfinished messages; the oldest were dropped.");
  }
  return true;
}

void NetData::Refuse(std::string_view cc, std::string_view param, const std::string& reason) {
  if (MessageRefused)
    MessageRefused(CommandMessage{std::string(cc), std::string(param), {}, {}}, reason);
}

std::string NetData::ExtractTag(std::string_view dta, std::string_view tag) {
  return std::string(TagValue(dta, tag));
}

}  // namespace orvane
