#include "core/transport/DataPacket.h"

#include <algorithm>

#include "core/transport/FrameLine.h"

namespace orvane {

void DataPacket::SetData(std::string data) {
  m_data = std::move(data);
  m_dataReceived = static_cast<std::int32_t>(m_data.size());
  m_dataPos = 1;
  m_sentOffset = 0;
  m_sendComplete = false;
}

std::size_t DataPacket::ChunkLengthAt(std::size_t offset) const {
  if (offset >= m_data.size()) return 0;
  const std::string_view chunk = std::string_view(m_data).substr(offset, kChunkSize);
  const std::size_t marker = FindMarker(chunk);
  return marker == std::string_view::npos ? chunk.size() : marker + kMarkerCut;
}

std::int32_t DataPacket::ChunkCount() const {
  std::int32_t count = 0;
  std::size_t offset = 0;
  std::size_t length = 0;
  do {
    length = ChunkLengthAt(offset);
    offset += length;
    ++count;
  } while (offset < m_data.size() || length == kChunkSize);
  return count;
}

std::string DataPacket::DataDef() const {
  return std::to_string(m_sentOffset) + "->" + std::to_string(ChunkLengthAt(m_sentOffset));
}

std::string_view DataPacket::GetNextChunk() {
  if (m_sendComplete) {
    ++m_dataPos;
    return {};
  }
  const std::size_t length = ChunkLengthAt(m_sentOffset);
  const std::string_view chunk = std::string_view(m_data).substr(m_sentOffset, length);
  m_sentOffset += length;
  ++m_dataPos;
  // A full last chunk is followed by an empty one, as the peers have always sent it.
  m_sendComplete = m_sentOffset >= m_data.size() && length < kChunkSize;
  return chunk;
}

std::size_t DataPacket::UnsentBytes() const {
  return m_data.size() - std::min(m_sentOffset, m_data.size());
}

void DataPacket::RecData(std::string_view chunk) {
  // The announced size is reserved when the first data comes, not at the headers: a peer that
  // announces megabytes and sends nothing costs nothing. What one that sends can reserve is
  // bounded by the largest message accepted and, on the server, by the incoming budget; pages
  // reserved but not yet written take no memory. Growing the text as it comes instead costs a
  // copy and fresh pages at every doubling, which made reassembly many times slower.
  if (m_data.empty() && static_cast<std::int64_t>(chunk.size()) < m_dataSize) {
    m_data.reserve(static_cast<std::size_t>(m_dataSize));
  }
  m_data.append(chunk);
  m_dataReceived = static_cast<std::int32_t>(m_data.size());
}

}  // namespace orvane
