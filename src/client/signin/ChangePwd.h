#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace orvane::client {

class ClientSession;

/// Where the signed-in user changes his own password (the window "Change Password", opened from
/// the test list): the new password twice, sent once both entries are equal. The server's
/// confirmation closes it.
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
