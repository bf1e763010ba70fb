#pragma once

#include <QTimer>
#include <QWidget>
#include <string>

#include "core/chat/HelpDeskQueue.h"

class QPushButton;
class QTreeWidget;

namespace orvane::client {

class ClientSession;

/// The help desk's queue of test takers waiting for help (the window "Helpdesk Manager"): the
/// takers as the server's queue feed reports them while the window is open, and "&Chat" to answer
/// one of them in his help-desk channel. The waiting times are counted on locally between reports
/// (the core's `HelpDeskQueue`), so they move without a report every second. The channel's window
/// is not this window's, so it is asked for through `ChannelWanted` between the answer to the
/// server and the invitation.
class HelpDeskMan : public QWidget {
  Q_OBJECT

 public:
  explicit HelpDeskMan(ClientSession& session);

  /// Subscribes to the queue feed, shows the window and starts counting the waiting times.
  void Connect();
  /// Ends the subscription and closes the window (as closing it by hand does).
  void Disconnect() { close(); }
  /// A "HelpDesk->Data" report: "AddUser" or "RemoveUser" with a queue record; any other kind
  /// is ignored.
  void PhraseHelpDeskData(const std::string& kind, const std::string& data);
  /// The tick of `UpdateQue`: every waiting time grows by the timer's interval.
  void UpdateQue_Timer();

 signals:
  /// "&Chat" answers a user: his help-desk channel is to be opened for the own user, or brought
  /// forward when it is open.
  void ChannelWanted(const std::string& channel);
  /// The window has closed and ended the subscription.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Chat_Click();
  /// Shows the rows of the queue in its order, keeping the selected user selected.
  void ShowRows();
  std::string SelectedUser() const;

  ClientSession& m_session;
  orvane::HelpDeskQueue m_queue;
  bool m_closed = false;

  QTreeWidget* m_helpdeskQue = nullptr;
  QPushButton* m_chat = nullptr;
  QTimer m_updateQue;
};

}  // namespace orvane::client
