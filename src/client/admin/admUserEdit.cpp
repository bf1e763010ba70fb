/*
 * A dialog with three uses: editing an existing user, making a new user, and registering the own
 * user. EditUser fills the group list and then the user's record, whose name decides the mode
 * through EditModeFor. Only an existing user shows the authorisations and session frames, and only
 * then does a timer ask for the session info that PhraseSessionInfo shows. Outside registration,
 * choosing a group asks the server for its authorisations and locks the group box until
 * AuthorizationsReceived. Save checks the typed fields, sends either the changed user under his
 * old name or a registration, and closes.
 */
#include "client/admin/admUserEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "client/platform/Prompter.h"
#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/admin/UserAccountRecords.h"
#include "core/admin/UserSessionRecord.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// The boxes are wide enough for a name, an alias or a statement's first words.
constexpr int kBoxColumns = 36;
// The question box shows three lines and scrolls for more.
constexpr int kQuestionLines = 3;

// Gives a control its object name and accessible texts and returns it, so a control can be made
// and named in one expression.
template <typename Control>
Control* Named(Control* control, const char* name, const QString& accessibleName,
               const QString& description) {
  control->setObjectName(name);
  control->setAccessibleName(accessibleName);
  control->setAccessibleDescription(description);
  return control;
}

// A read-only line box, for values that the server reports rather than ones that are typed.
QLineEdit* ReadOnlyBox(const char* name, const QString& accessibleName,
                       const QString& description) {
  auto* box = Named(new QLineEdit, name, accessibleName, description);
  box->setReadOnly(true);
  return box;
}

// The label is tied to its control as buddy, so an ampersand shortcut in its text would move focus
// to the control.
QLabel* LabelFor(const QString& text, QWidget* control) {
  auto* label = new QLabel(text);
  label->setBuddy(control);
  return label;
}

}  // namespace

admUserEdit::admUserEdit(ClientSession& session)
    : QDialog(nullptr, kFixedWindowFlags), m_session(session), m_sessionUpdate(this) {
  setObjectName("admUserEdit");
  setWindowTitle("User Properties");
  setAttribute(Qt::WA_DeleteOnClose);
  // The timer is only set up here. PhraseUserData starts it, and only for an existing user.
  BuildControls();
  m_sessionUpdate.setObjectName("SessionUpdate");
  m_sessionUpdate.setInterval(kSessionUpdateMs);
  connect(&m_sessionUpdate, &QTimer::timeout, this, &admUserEdit::SessionUpdate_Timer);
}

void admUserEdit::BuildControls() {
  m_save = Named(new QPushButton("&Save"), "Save", "Save", "Sends the user's properties");
  // As the default button, Save is pressed by Enter in any of the boxes.
  m_save->setDefault(true);
  m_authFrame = Named(new QGroupBox("Authorizations"), "AuthorizationsFrame", "Authorizations",
                      "What the selected group may do");
  m_authLabel = Named(new QLabel, "AuthLabel", "Authorizations of the group",
                      "What the selected group may do");
  m_authLabel->setWordWrap(true);
  auto* authLayout = new QVBoxLayout(m_authFrame);
  authLayout->addWidget(m_authLabel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildGeneralFrame());
  layout->addWidget(m_save, 0, Qt::AlignRight);
  layout->addWidget(m_authFrame);
  layout->addWidget(BuildSessionFrame());
  // The window fits what it shows: without the two lower frames it is a short window.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_save, &QPushButton::clicked, this, &admUserEdit::Save_Click);
  // Each change of the current index asks for the new group's authorisations, except changes made
  // under a QSignalBlocker.
  connect(m_userGroup, &QComboBox::currentIndexChanged, this, &admUserEdit::UserGroup_Change);
}

QGroupBox* admUserEdit::BuildGeneralFrame() {
  auto* frame = Named(new QGroupBox("General"), "GeneralFrame", "General",
                      "The user's name, alias, group and password");
  m_username = Named(new QLineEdit, "Username", "Username", "The user's name");
  m_alias = Named(new QLineEdit, "Alias", "Alias", "The name shown for the user");
  m_userGroup = Named(new QComboBox, "UserGroup", "UserGroup", "The user's group");
  m_editUserGroups = Named(new QPushButton("Edit Usergroups"), "EditUserGroups", "Edit Usergroups",
                           "Groups are edited on the server");
  // The button stays disabled because groups cannot be edited from this window.
  m_editUserGroups->setEnabled(false);
  m_editUserGroups->setAutoDefault(false);
  m_password = Named(new QLineEdit, "Password", "Password",
                     "The user's password; left empty, the password stays as it is");
  m_password->setEchoMode(QLineEdit::Password);
  m_username->setMinimumWidth(m_username->fontMetrics().averageCharWidth() * kBoxColumns);
  m_aliasLabel = Named(LabelFor("Alias:", m_alias), "Label3", "Alias label", "Names the alias box");

  auto* group = new QHBoxLayout;
  group->addWidget(m_userGroup, 1);
  group->addWidget(m_editUserGroups);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(LabelFor("Username:", m_username), 0, 0);
  grid->addWidget(m_username, 0, 1);
  grid->addWidget(m_aliasLabel, 1, 0);
  grid->addWidget(m_alias, 1, 1);
  grid->addWidget(LabelFor("UserGroup:", m_userGroup), 2, 0);
  grid->addLayout(group, 2, 1);
  grid->addWidget(LabelFor("Password:", m_password), 3, 0);
  grid->addWidget(m_password, 3, 1);
  return frame;
}

QGroupBox* admUserEdit::BuildSessionFrame() {
  m_sessionFrame = Named(new QGroupBox("Session Info"), "SessionInfoFrame", "Session Info",
                         "The user's test session as the server sees it now");
  m_curIP = ReadOnlyBox("CurIP", "Current IP/Port", "The address and port of his connection");
  m_curComp = ReadOnlyBox("CurComp", "Computer", "The name of his computer");
  m_curQ = Named(new QPlainTextEdit, "CurQ", "Current Question", "The question he is on");
  m_curQ->setReadOnly(true);
  m_curQ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The height is three lines plus the frame on both sides plus 8 pixels; for example, 16-pixel
  // lines and a 1-pixel frame give 48 + 2 + 8 = 58.
  m_curQ->setFixedHeight(m_curQ->fontMetrics().lineSpacing() * kQuestionLines +
                         2 * m_curQ->frameWidth() + 8);
  m_curO = ReadOnlyBox("CurO", "Current Option", "The option he has selected");
  m_curCorrect = ReadOnlyBox("CurCorrect", "Option is Correct", "Whether the option is correct");
  m_curCorrectWeight = ReadOnlyBox("CurCorrectWeight", "Weight", "The option's weight");

  auto* grid = new QGridLayout(m_sessionFrame);
  grid->addWidget(LabelFor("Current IP/Port:", m_curIP), 0, 0);
  grid->addWidget(m_curIP, 0, 1);
  grid->addWidget(m_curComp, 0, 2, 1, 2);
  grid->addWidget(LabelFor("Current Question:", m_curQ), 1, 0, Qt::AlignTop);
  grid->addWidget(m_curQ, 1, 1, 1, 3);
  grid->addWidget(LabelFor("Current Option:", m_curO), 2, 0);
  grid->addWidget(m_curO, 2, 1, 1, 3);
  grid->addWidget(LabelFor("Option is Correct?", m_curCorrect), 3, 0);
  grid->addWidget(m_curCorrect, 3, 1);
  grid->addWidget(LabelFor("Weight:", m_curCorrectWeight), 3, 2);
  grid->addWidget(m_curCorrectWeight, 3, 3);
  return m_sessionFrame;
}

void admUserEdit::EditUser(const std::string& uGroups, const std::string& uData) {
  // The groups come first, so PhraseUserData can select the user's group among them.
  AddUserGroups(uGroups);
  PhraseUserData(uData);
}

void admUserEdit::AddUserGroups(const std::string& groups) {
  // Filling the list is not a choice of group: nothing is asked for until one is selected.
  const QSignalBlocker blocker(m_userGroup);
  for (const std::string& group : orvane::ReadGroupList(groups))
    m_userGroup->addItem(FromWire(group));
  // An index of -1 leaves no group selected until the record picks one.
  m_userGroup->setCurrentIndex(-1);
}

void admUserEdit::PhraseUserData(const std::string& uData) {
  const orvane::UserDataRecord record = orvane::ReadUserDataRecord(uData);
  m_oldUserName = record.name;
  // The mode comes from the record's name alone, and the name box shows the name only for an
  // existing user.
  m_uMode = orvane::EditModeFor(record.name);
  const bool existingUser = m_uMode == orvane::UserEditMode::EditUser;
  m_username->setText(existingUser ? FromWire(record.name) : QString());
  m_alias->setText(FromWire(record.alias));
  m_password->setText(FromWire(record.password));
  m_authLabel->setText(FromWire(record.authorization));
  // Selecting the user's group asks for its authorisations.
  SelectGroup(FromWire(record.group));
  // KeepsUserName decides from the old name whether the name may be changed.
  m_username->setEnabled(!orvane::KeepsUserName(m_oldUserName));
  m_authFrame->setVisible(existingUser);
  m_sessionFrame->setVisible(existingUser);
  if (existingUser) {
    m_sessionUpdate.start();
    // The timer repeats the request, and calling the tick at once fills the frame without waiting
    // a whole interval.
    SessionUpdate_Timer();
  }
}

void admUserEdit::SelectGroup(const QString& group) {
  // An empty group selects nothing and asks for nothing.
  if (group.isEmpty()) return;
  int index = m_userGroup->findText(group, Qt::MatchExactly);
  // A group missing from the list is added without a signal and then selected. setCurrentIndex
  // then emits the change that asks for authorisations, but only if the index actually moves.
  if (index < 0) {
    const QSignalBlocker blocker(m_userGroup);
    m_userGroup->addItem(group);
    index = m_userGroup->count() - 1;
  }
  m_userGroup->setCurrentIndex(index);
}

void admUserEdit::RegistrationMode(const QString& nUser, const QString& nPwd,
                                   const std::string& nGroups) {
  m_uMode = orvane::UserEditMode::Registration;
  // The old name becomes the registration form's key rather than a user's name.
  m_oldUserName = orvane::kRegistrationFormKey;
  m_username->setText(nUser);
  m_username->setEnabled(false);
  m_aliasLabel->setText("Name");
  m_alias->setAccessibleName("Name");
  m_alias->setAccessibleDescription("Your full name");
  m_alias->clear();
  m_editUserGroups->hide();
  // AddUserGroups leaves no group selected, so the block below chooses the first one.
  AddUserGroups(nGroups);
  // The form is no user's yet, so no authorisations are asked for: the first group is chosen
  // as it is.
  if (m_userGroup->count() > 0) {
    const QSignalBlocker blocker(m_userGroup);
    m_userGroup->setCurrentIndex(0);
  }
  // With no groups the box is disabled, and the registration then carries an empty group.
  m_userGroup->setEnabled(m_userGroup->count() > 0);
  m_password->setText(nPwd);
  m_save->setText("&Register");
  m_save->setAccessibleName("Register");
  m_save->setAccessibleDescription("Asks the server to register you");
  setWindowTitle("User Registration");
  m_authFrame->hide();
  m_sessionFrame->hide();
  BringToFront();
}

void admUserEdit::UserGroup_Change() {
  // Registration never asks for authorisations, and index -1 has no group to ask about.
  if (m_uMode == orvane::UserEditMode::Registration || m_userGroup->currentIndex() < 0) return;
  // The choice waits for the group's authorisations, so what the label says is always the
  // selected group's.
  m_userGroup->setEnabled(false);
  m_waitingForAuth = true;
  // The old name tells the server which user is meant, and the group is the one just chosen.
  m_session.SendData(orvane::kAdminUserAuthorizationsCommand, m_oldUserName,
                     ToWire(m_userGroup->currentText()));
}

void admUserEdit::AuthorizationsReceived(const std::string& text) {
  m_authLabel->setText(FromWire(text));
  // This unlocks the choice that UserGroup_Change locked.
  m_userGroup->setEnabled(true);
  m_waitingForAuth = false;
}

void admUserEdit::PhraseSessionInfo(const std::string& sData) {
  const orvane::UserSessionRecord record = orvane::ReadUserSessionRecord(sData);
  m_curIP->setText(FromWire(record.address));
  m_curComp->setText(FromWire(record.computerName));
  m_curQ->setPlainText(FromWire(record.statement));
  m_curO->setText(FromWire(record.selectedOption));
  m_curCorrect->setText(FromWire(record.isCorrect));
  m_curCorrectWeight->setText(FromWire(record.weight));
}

void admUserEdit::SessionUpdate_Timer() {
  // The old name is used so the request still finds the user after the name box has been edited.
  m_session.SendData(orvane::kAdminUserSessionInfoCommand, m_oldUserName, "");
}

void admUserEdit::BringToFront() {
  show();
  raise();
  activateWindow();
}

bool admUserEdit::RefuseTypedFields() {
  const bool registration = m_uMode == orvane::UserEditMode::Registration;
  std::optional<std::string> problem = orvane::UserFieldsProblem(
      ToWire(m_username->text()), ToWire(m_alias->text()), registration ? "name" : "alias");
  // The password is checked only once the name and alias pass, so one problem is shown at a time.
  if (!problem) problem = orvane::PasswordProblem(m_uMode, ToWire(m_password->text()));
  if (!problem) return false;
  // The window title, User Properties or User Registration, heads the warning.
  m_session.Prompts().Inform(QString::fromStdString(*problem), windowTitle(), PromptIcon::Warning);
  return true;
}

void admUserEdit::Save_Click() {
  if (RefuseTypedFields()) return;
  if (m_uMode == orvane::UserEditMode::Registration) {
    RegisterUser();
    return;
  }
  // The old name finds the user on the server, also when he is renamed.
  m_session.SendData(
      orvane::kAdminUserChangeCommand, m_oldUserName,
      orvane::WriteSavedUserRecord({ToWire(m_username->text()), ToWire(m_password->text()),
                                    ToWire(m_userGroup->currentText()), ToWire(m_alias->text())}));
  // The window closes right after sending; no answer is awaited here.
  close();
}

void admUserEdit::RegisterUser() {
  // The flag is set before close(), so closeEvent reports the form as sent rather than cancelled.
  m_registeringUser = true;
  // Registering is emitted before the request, carrying the typed name and password.
  emit Registering(m_username->text(), m_password->text());
  const std::string name = ToWire(m_username->text());
  m_session.SendData(
      orvane::kRegistrationCommand, name,
      orvane::WriteRegistrationRecord({name, ToWire(m_password->text()), ToWire(m_alias->text()),
                                       ToWire(m_userGroup->currentText())}));
  close();
}

void admUserEdit::closeEvent(QCloseEvent* event) {
  event->accept();
  if (m_closed) return;
  m_closed = true;
  m_sessionUpdate.stop();
  // The flag is true only for a registration form closed without registering; an edit window
  // always reports false.
  emit Closed(m_uMode == orvane::UserEditMode::Registration && !m_registeringUser);
}

}  // namespace orvane::client
