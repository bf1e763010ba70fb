#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orvane::client {

class ClientSession;

/// The window "Change Password": the new password twice, sent once both entries are equal.
/// The server's confirmation closes it.
class ChangePwd : public QWidget {
  Q_OBJECT

 public:
  explicit ChangePwd(ClientSession& session);

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CheckPasswordsMatch();
  void Ok_Click();

  ClientSession& m_session;
  bool m_closed = false;
  QLineEdit* m_pwd1 = nullptr;
  QLineEdit* m_pwd2 = nullptr;
  QPushButton* m_ok = nullptr;
};

}  // namespace orvane::client
