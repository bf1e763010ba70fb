#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "client/admin/FeedList.h"
#include "core/admin/ServerViewRows.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvane::client {

class ClientSession;

/// An administrator's live view of one test (the window "Server View - " + test): everyone taking
/// the test, as the server's feed for it reports them while the window is open (the question each
/// one is on, his selected option, whether it is correct and its weight), and a message to all of
/// them. It subscribes on opening and sends its "-" on closing, so the server feeds only a view
/// that is open; the application hides the test list while it is open. Each report changes its
/// one row in place (FeedList); rows keep their order of arrival until a heading is clicked.
class admTest : public QDialog {
  Q_OBJECT

 public:
  explicit admTest(ClientSession& session);

  /// Subscribes to the test's feed and shows the window.
  void ConnectToTest(const std::string& theTest);
  /// An "AdminListenData" report: "UserAdd", "UserUpdate" or "UserRemove" with a progress
  /// record; any other kind is ignored.
  void PhraseTestListenData(const std::string& kind, const std::string& data);
  const std::string& Test() const { return m_cTest; }

 signals:
  /// The window has closed and ended the subscription.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// Escape closes the view through its closing steps.
  void reject() override { close(); }

 private:
  void SendMessage_Click();

  ClientSession& m_session;
  std::string m_cTest;
  std::unique_ptr<FeedListRows<orvane::ServerViewRow>> m_rows;
  bool m_closed = false;

  QTreeWidget* m_sView = nullptr;
  QLineEdit* m_message = nullptr;
  QPushButton* m_sendMessage = nullptr;
};

}  // namespace orvane::client
