#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {

/// One command message in transit, outgoing (cut into chunks) or incoming (being reassembled).
///
/// Outgoing data is cut into chunks of 1024 characters, except that a chunk never holds a whole
/// "BEGIN HEADERS" or "BEGIN PACKET": it ends just after the "BEGIN " of the first one it would
/// hold, and the next chunk starts with the rest. The receiver appends chunks whatever their
/// length, so the data arrives unchanged, and no line of a frame body reads as an opening line.
class DataPacket {
 public:
  static constexpr std::size_t kChunkSize = 1024;
  static constexpr std::int16_t kOutgoing = 1;
  static constexpr std::int16_t kIncoming = 2;

  const std::string& PacketID() const { return m_packetID; }
  void SetPacketID(std::string id) { m_packetID = std::move(id); }

  const std::string& Data() const { return m_data; }
  /// Stores the data and restarts sending from the first chunk.
  void SetData(std::string data);

  std::int32_t DataSize() const { return m_dataSize; }
  void SetDataSize(std::int32_t size) { m_dataSize = size; }
  std::int32_t DataReceived() const { return m_dataReceived; }

  const std::string& RequestCC() const { return m_requestCC; }
  void SetRequestCC(std::string cc) { m_requestCC = std::move(cc); }
  const std::string& RequestParam() const { return m_requestParam; }
  void SetRequestParam(std::string param) { m_requestParam = std::move(param); }

  std::int32_t DataPos() const { return m_dataPos; }
  bool HeaderSent() const { return m_headerSent; }
  void SetHeaderSent(bool sent) { m_headerSent = sent; }
  std::int16_t packetType() const { return m_packetType; }
  void SetPacketType(std::int16_t type) { m_packetType = type; }

  /// Number of chunks. Data without markers has the whole part of (length / 1024) plus one;
  /// whenever the last chunk is full (and for no data at all) an empty chunk ends the list.
  std::int32_t ChunkCount() const;
  /// The PART value of the chunk numbered DataPos: its offset, "->", its length.
  std::string DataDef() const;
  /// The chunk numbered DataPos (empty when there is none); moves DataPos on by one.
  std::string_view GetNextChunk();
  bool SendComplete() const { return m_sendComplete; }

  /// Outgoing: the data bytes of the chunks not yet taken by GetNextChunk.
  std::size_t UnsentBytes() const;
  /// Appends received text to the data. Storage grows with what has arrived, never with what
  /// was announced.
  void RecData(std::string_view chunk);
  bool RecComplete() const { return static_cast<std::int64_t>(m_data.size()) >= m_dataSize; }

  /// Moves the data out into the given text, leaving the packet's data empty.
  void TakeData(std::string& into) {
    into = std::move(m_data);
    m_data.clear();
  }

 private:
  // The chunks are views of m_data rather than copies, so a large outgoing message is held
  // once. Each is found from where the one before it ended.
  std::size_t ChunkLengthAt(std::size_t offset) const;

  std::string m_packetID;
  std::string m_data;
  std::int32_t m_dataSize = 0;
  std::int32_t m_dataReceived = 0;
  std::string m_requestCC;
  std::string m_requestParam;
  std::int32_t m_dataPos = 1;
  std::size_t m_sentOffset = 0;  // where the chunk numbered m_dataPos starts
  bool m_sendComplete = false;
  bool m_headerSent = false;
  std::int16_t m_packetType = 0;
};

}  // namespace orvane
