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

/// The window "Server View - " + test: everyone taking one test, live, as the server's feed for
/// that test reports them while the window is open (the question each one is on, his selected
/// option, whether it is correct and its weight), and a message to all of them.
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
