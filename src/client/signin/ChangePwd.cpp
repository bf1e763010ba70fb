/*
 * Provides a password-change window with two masked boxes and an Ok button that is enabled only
 * while both boxes hold the same text. Ok sends the change command with the new password as its
 * argument and disables every input; nothing here re-enables them. The window deletes itself when
 * closed, and closeEvent emits Closed once, so holders can drop their pointer. Esc closes it like
 * the close box.
 */
#include "client/signin/ChangePwd.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/transport/Commands.h"

namespace orvane::client {

ChangePwd::ChangePwd(ClientSession& session)
    : QWidget(nullptr, kFixedWindowFlags), m_session(session) {
  setObjectName("ChangePwd");
  setWindowTitle("Change Password");
  // The window is deleted after closing, so any pointer to it must be dropped on Closed.
  setAttribute(Qt::WA_DeleteOnClose);

  m_pwd1 = new QLineEdit;
  m_pwd1->setObjectName("Pwd1");
  m_pwd1->setEchoMode(QLineEdit::Password);
  m_pwd2 = new QLineEdit;
  m_pwd2->setObjectName("Pwd2");
  m_pwd2->setEchoMode(QLineEdit::Password);
  m_ok = new QPushButton("&Ok");
  m_ok->setObjectName("Ok");
  // Enter on the focused button presses it, as Space does.
  m_ok->setAutoDefault(true);
  m_pwd1->setAccessibleName("New Password");
  m_pwd1->setAccessibleDescription("The password you want from now on");
  m_pwd2->setAccessibleName("Re-enter Password");
  m_pwd2->setAccessibleDescription("The new password once more; Enter changes it");
  m_ok->setAccessibleName("Ok");
  m_ok->setAccessibleDescription("Changes the password; possible once both entries are equal");

  auto* layout = new QGridLayout(this);
  auto* pwd1Label = new QLabel("New Password:");
  pwd1Label->setBuddy(m_pwd1);
  auto* pwd2Label = new QLabel("Re-enter Password:");
  pwd2Label->setBuddy(m_pwd2);
  layout->addWidget(pwd1Label, 0, 0);
  layout->addWidget(m_pwd1, 0, 1);
  layout->addWidget(pwd2Label, 1, 0);
  layout->addWidget(m_pwd2, 1, 1);
  layout->addWidget(m_ok, 2, 1, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_pwd1, &QLineEdit::textChanged, this, &ChangePwd::CheckPasswordsMatch);
  connect(m_pwd2, &QLineEdit::textChanged, this, &ChangePwd::CheckPasswordsMatch);
  connect(m_ok, &QPushButton::clicked, this, &ChangePwd::Ok_Click);
  // Enter in the first box goes on to the second; only Enter in the second sends, so a half
  // typed change is never sent by accident.
  connect(m_pwd1, &QLineEdit::returnPressed, this, [this] { m_pwd2->setFocus(); });
  connect(m_pwd2, &QLineEdit::returnPressed, this, [this] {
    if (m_ok->isEnabled()) m_ok->click();
  });

  m_pwd1->clear();
  m_pwd2->clear();
  // Sets the button's starting state from the two empty boxes.
  CheckPasswordsMatch();
  m_pwd1->setFocus();
}

void ChangePwd::CheckPasswordsMatch() {
  // Runs on every text change in either box.
  m_ok->setEnabled(m_pwd1->text() == m_pwd2->text());
}

void ChangePwd::Ok_Click() {
  // The new password goes as the argument, with empty data.
  m_session.SendData(orvane::kChangePasswordCommand, ToWire(m_pwd1->text()), "");
  m_ok->setEnabled(false);
  m_pwd1->setEnabled(false);
  m_pwd2->setEnabled(false);
}

void ChangePwd::keyPressEvent(QKeyEvent* event) {
  // Esc is the close box.
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ChangePwd::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closed is emitted only once, even if close events repeat.
  if (m_closed) return;
  m_closed = true;
  emit Closed();
}

}  // namespace orvane::client
