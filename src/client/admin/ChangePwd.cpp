/*
 * A fixed-size window where the user types a new password twice and sends it to the server through
 * the session. Both boxes call CheckPasswordsMatch on every edit, and it enables Ok only while the
 * two texts are equal. Ok sends the first box's text and then disables all three controls, so one
 * window sends at most one change. Closing emits Closed once, however often the close event
 * arrives.
 */
#include "client/admin/ChangePwd.h"

#include <QCloseEvent>
#include <QGridLayout>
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
  setAttribute(Qt::WA_DeleteOnClose);

  m_pwd1 = new QLineEdit;
  m_pwd1->setObjectName("Pwd1");
  m_pwd1->setEchoMode(QLineEdit::Password);
  m_pwd2 = new QLineEdit;
  m_pwd2->setObjectName("Pwd2");
  m_pwd2->setEchoMode(QLineEdit::Password);
  m_ok = new QPushButton("&Ok");
  m_ok->setObjectName("Ok");

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("New Password:"), 0, 0);
  layout->addWidget(m_pwd1, 0, 1);
  layout->addWidget(new QLabel("Re-enter Password:"), 1, 0);
  layout->addWidget(m_pwd2, 1, 1);
  layout->addWidget(m_ok, 2, 1, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_pwd1, &QLineEdit::textChanged, this, &ChangePwd::CheckPasswordsMatch);
  connect(m_pwd2, &QLineEdit::textChanged, this, &ChangePwd::CheckPasswordsMatch);
  connect(m_ok, &QPushButton::clicked, this, &ChangePwd::Ok_Click);

  m_pwd1->clear();
  m_pwd2->clear();
  // The check runs once by hand because clearing an already empty box emits no textChanged. With
  // both boxes empty the texts are equal, so Ok starts enabled.
  CheckPasswordsMatch();
}

void ChangePwd::CheckPasswordsMatch() {
  m_ok->setEnabled(m_pwd1->text() == m_pwd2->text());
}

void ChangePwd::Ok_Click() {
  // Only the first box is sent, since the match check has made it equal to the second; the third
  // field goes empty.
  m_session.SendData(orvane::kChangePasswordCommand, ToWire(m_pwd1->text()), "");
  m_ok->setEnabled(false);
  m_pwd1->setEnabled(false);
  m_pwd2->setEnabled(false);
}

void ChangePwd::closeEvent(QCloseEvent* event) {
  event->accept();
  // A later close event returns here, so Closed is emitted only once.
  if (m_closed) return;
  m_closed = true;
  emit Closed();
}

}  // namespace orvane::client
