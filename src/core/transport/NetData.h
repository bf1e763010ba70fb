#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/transport/CommandMessage.h"
#include "core/transport/DataPacket.h"
#include "core/transport/PacketSink.h"
#include "core/util/KeyedCollection.h"

namespace orvane {

/// The packet transport of one connection: frames outgoing command messages into a headers
/// frame and 1024-character data frames, scans incoming text for frames, reassembles incoming
/// messages and reports them through three callbacks.
///
/// Reads may be cut anywhere, even between the CR and the LF of a line end: the unfinished
/// line and the scanner state carry over to the next read. Malformed frames are dropped and
/// the stream recovers at the next opening line.
///
/// No line this side sends reads as an opening line: data is cut into chunks around every
/// marker (DataPacket), and a parameter holding one goes out in the escaped form
/// (ParameterEscape.h) to a peer that reads it, and to no other peer at all.
class NetData {
 public:
  /// The longest frame body accepted; the peers send 1024-character chunks.
  static constexpr std::size_t kMaxFrameLength = 1 << 20;
  /// The most incoming messages that may be unfinished at once unless a budget says fewer;
  /// beyond it the oldest is dropped.
  static constexpr std::size_t kMaxOpenIncoming = 1024;
  /// The largest incoming message the client accepts: the server's largest picture (64 MiB)
  /// with room to spare for the rest of the reply.
  static constexpr std::int32_t kClientMaxDataSize = 65 * 1024 * 1024;

  explicit NetData(std::string keyCode = "c");

  const std::string& KeyCode() const { return m_keyCode; }
  void SetKeyCode(std::string keyCode) { m_keyCode = std::move(keyCode); }

  /// The socket frames are sent to (NetObj); not owned. Frames sent while it is null are lost.
  void SetNetObj(PacketSink* sink) { m_netObj = sink; }

  /// Whether the peer reads parameters in the escaped form; until it said so, none is sent.
  void SetPeerReadsEscapes(bool reads) { m_peerReadsEscapes = reads; }
  bool PeerReadsEscapes() const { return m_peerReadsEscapes; }

  /// The largest incoming data size accepted in a headers frame; larger messages are refused.
  void SetMaxDataSize(std::int32_t limit) { m_maxDataSize = limit; }
  /// How much may be unfinished of incoming messages at once: how many messages, and how
  /// many data bytes their headers announced together. A headers frame beyond either drops the
  /// oldest unfinished messages until it fits; one announcing more than the whole byte budget
  /// is refused. Each is reported through MessageRefused.
  void SetIncomingBudget(std::size_t messages, std::size_t announcedBytes);

  /// An incoming message is complete, or an outgoing one has had its last frame sent.
  std::function<void(const CommandMessage& message)> DataComplete;
  /// A data frame was added to an incoming message that is still incomplete.
  std::function<void(const DataPacket& dtaPacket, std::int32_t bytesReceived,
                     std::int32_t bytesTotal)>
      DataStatus;
  /// A data frame named a packet that is not in the table.
  std::function<void()> DataError;
  /// An incoming message was refused or dropped by a limit. `refused` carries its command code
  /// and parameter (no data), so a request waiting for it can be ended; when several unfinished
  /// messages are dropped at once it is the first of them. The reason is for a person to read.
  std::function<void(const CommandMessage& refused, const std::string& reason)> MessageRefused;
  /// An opening line arrived inside the body of a frame: the peer sent a line of text holding a
  /// marker, and the message that frame belonged to is lost. `lost` carries what is known of it
  /// (its command code, and for a data frame its parameter and identifier).
  std::function<void(const CommandMessage& lost, const std::string& reason)> FrameBroken;
  /// An outgoing message could not be sent: its parameter holds a marker and the peer does not
  /// read the escaped form. Nothing of it went out.
  std::function<void(const CommandMessage& unsent, const std::string& reason)> SendRefused;

  /// Queues a command message and sends its headers frame at once; returns the new packet, or
  /// nullptr when it cannot be sent (SendRefused says why).
  std::shared_ptr<DataPacket> SendData(std::string_view RequestCC, std::string_view RequestParam,
                                       std::string_view RequestData);
  /// Sends the next data frame of the first outgoing packet; called on every send-complete.
  void SendNextChunk(std::string_view pID = {});
  /// Scans the text of one read for frames and processes each whole frame.
  void ProcessIncoming(std::string_view pdata);
  /// Creates the incoming packet of one whole headers frame.
  void ProcessHeader(std::string_view header);
  /// Adds the chunk of one whole data frame to its incoming packet.
  void ProcessPacket(std::string_view pdata);

  /// The value of a quoted attribute of an opening line: the text between the two
  /// apostrophes after the first occurrence of the tag name; empty when missing.
  static std::string ExtractTag(std::string_view dta, std::string_view tag);

  bool IdExists(std::string_view pID) const;
  std::string NewPacketID();
  /// Removes the first packet whose command code equals the argument; false if there is none.
  bool CancelRequest(std::string_view RequestCC);
  /// Removes the packet with this identifier.
  void CancelData(std::string_view pID);

  std::size_t Count() const { return m_packets.Count(); }
  /// Whether an outgoing message still has frames to send.
  bool HasOutgoing() const { return FirstOutgoing() != nullptr; }
  /// The data bytes of outgoing messages not yet handed to the socket: what this side still
  /// owes its peer beyond the frames already sent.
  std::size_t OutgoingBytesOwed() const { return m_outgoingOwed; }
  /// The outgoing messages not yet sent whole.
  std::size_t OutgoingCount() const { return m_outgoingCount; }
  /// Incoming messages still unfinished, oldest first. Kept apart from the table, which also
  /// holds every reply owed, so the owner can watch them without searching the replies.
  const std::vector<std::shared_ptr<DataPacket>>& Unfinished() const { return m_unfinished; }
  /// The packet under an identifier or at a 1-based position, or nullptr.
  std::shared_ptr<DataPacket> Item(std::string_view pID) const;
  std::shared_ptr<DataPacket> ItemAt(std::size_t position) const;

  /// Forgets every packet and the scanner state, keeping the identifier counter; the owner
  /// calls it when the connection is lost, so nothing half-sent leaks into the next one.
  void ResetConnection();

 private:
  struct Scanner {
    std::string pendingLine;     // text after the last CR LF of the previous read
    bool lineTruncated = false;  // the pending line outgrew any frame and was dropped
    std::string id;              // identifier of the frame being read
    bool headers = false;        // its opening line is that of a headers frame
    bool escapedParam = false;   // a headers frame whose parameter is in the escaped form
    std::size_t announced = 0;
    std::string body;
    bool inFrame = false;
  };

  void ScanBuffer(std::string_view text);
  std::size_t ScanWholeBody(std::string_view text, std::size_t position);
  std::size_t ScanPlainLine(std::string_view text, std::size_t position);
  void KeepUnfinishedLine(std::string_view rest);
  void ScanCompleteLine(std::string_view line);
  void ScanLine(std::string_view line);
  void OpenFrame(std::string_view line);
  void EnterFrame(std::string_view id, bool headers, bool escapedParam = false);
  void DropFrame();
  /// Drops the frame being read because an opening line came before its body was whole, and
  /// with it the message it belonged to; reports it through FrameBroken.
  void InterruptFrame();
  void FinishFrame(std::string_view body);
  void AddHeaderLines(std::string_view id, std::string_view body, bool escapedParam);
  void AddHeader(std::string_view id, std::string_view cc, std::string_view param,
                 std::string_view size);
  void AddChunk(std::string_view id, std::string_view chunk);
  std::shared_ptr<DataPacket> IncomingPacket(std::string_view pID);
  // Every removal from the packet table goes through these, so the packet remembered for the
  // previous chunk is never one that has left the table.
  void Remove(std::string_view pID);
  void RemoveAt(std::size_t position);
  /// Drops what the counters hold of a packet leaving the table.
  void Forget(const DataPacket& packet);
  void Complete(const std::shared_ptr<DataPacket>& packet);
  std::shared_ptr<DataPacket> FirstOutgoing() const;
  void SendFrame(const std::string& frame);
  /// Makes room for one more unfinished message announcing this many bytes; false when it can
  /// never fit.
  bool MakeRoomForIncoming(std::string_view cc, std::string_view param, std::size_t announced);
  void Refuse(std::string_view cc, std::string_view param, const std::string& reason);

  std::string m_keyCode;
  PacketSink* m_netObj = nullptr;
  std::int32_t m_maxDataSize = INT32_MAX;
  std::size_t m_maxOpenIncoming = kMaxOpenIncoming;
  std::size_t m_maxAnnouncedBytes = SIZE_MAX;
  std::size_t m_outgoingOwed = 0;
  std::size_t m_outgoingCount = 0;
  bool m_peerReadsEscapes = false;
  std::vector<std::shared_ptr<DataPacket>> m_unfinished;
  KeyedCollection<std::shared_ptr<DataPacket>> m_packets;
  std::int32_t m_packetCounter = 0;
  Scanner m_scanner;
  // The packet the previous chunk was added to, under the identifier that frame named.
  std::shared_ptr<DataPacket> m_lastIncoming;
  std::string m_lastIncomingKey;
  // Text handed in while a callback of ProcessIncoming is still running is queued here and
  // scanned when that call returns, so the scanner is never re-entered.
  bool m_processing = false;
  std::string m_deferred;
};

}  // namespace orvane
