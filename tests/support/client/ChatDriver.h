#pragma once

#include <QString>
#include <QStringList>

#include "client/chat/ChatFrm.h"

namespace orvane::support {

/// Works a chat window as its user does: reads the transcript and the member list on screen,
/// selects members and types lines into the entry, pressing Enter.
class ChatDriver {
 public:
  explicit ChatDriver(client::ChatFrm& window) : m_window(window) {}

  /// The transcript's lines, without the empty line it begins with.
  QStringList Lines() const;
  /// The members listed, in the list's order.
  QStringList Members() const;
  /// The member shown as holding ops (in bold), or empty.
  QString BoldMember() const;
  /// Types the line into the entry and presses Enter.
  void Type(const QString& line);
  /// Selects the member's row; false when he is not listed.
  bool Select(const QString& member);
  QString Entry() const;

 private:
  client::ChatFrm& m_window;
};

}  // namespace orvane::support
