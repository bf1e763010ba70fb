#include "core/transport/DataPacket.h"

#include <algorithm>

namespace orvane {

void DataPacket::SetData(std::string data) {
  m_data = std::move(data);
  m_dataReceived = static_cast<std::int32_t>(m_data.size());
  m_dataPos = 1;
}

std::int32_t DataPacket::ChunkCount() const {
  return static_cast<std::int32_t>(m_data.size() / kChunkSize) + 1;
}

std::string_view DataPacket::Chunk(std::int32_t number) const {
  if (number < 1 || number > ChunkCount()) return {};
  const std::size_t offset = static_cast<std::size_t>(number - 1) * kChunkSize;
  const std::size_t length = std::min(kChunkSize, m_data.size() - offset);
  return std::string_view(m_data).substr(offset, length);
}

std::string DataPacket::DataDef() const {
  const std::size_t offset = static_cast<std::size_t>(m_dataPos - 1) * kChunkSize;
  return std::to_string(offset) + "->" + std::to_string(Chunk(m_dataPos).size());
}

std::string_view DataPacket::GetNextChunk() {
  std::string_view chunk = Chunk(m_dataPos);
  ++m_dataPos;
  return chunk;
}

std::size_t DataPacket::UnsentBytes() const {
  const std::size_t sent = static_cast<std::size_t>(m_dataPos - 1) * kChunkSize;
  return m_data.size() - std::min(sent, m_data.size());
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
