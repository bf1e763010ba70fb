/*
 * Passes each script engine call on to the collaborator that holds it: the window's operations
 * through TestWindowActions, settings through TestRun, controls through QuizForm, sending and user
 * state through ClientSession, and chat through QuizChat. Custom dialog windows are made on first
 * show and kept in m_dialogs by dialog ID. QPointer lets a window destroyed elsewhere read as
 * null. Button clicks and user closes in a dialog call back into the engine with that dialog's ID,
 * and the destructor deletes the windows that remain.
 */
#include "client/quiz/QuizScriptHost.h"

#include <QLabel>
#include <QPushButton>

#include "client/platform/OsIdentity.h"
#include "client/platform/Prompter.h"
#include "client/platform/WireText.h"
#include "client/quiz/QuizChat.h"
#include "client/quiz/QuizForm.h"
#include "client/quiz/TestWindowActions.h"
#include "client/quiz/dlgCustomForm.h"
#include "client/session/ClientSession.h"
#include "core/chat/ChannelName.h"
#include "core/quiz/TestRun.h"
#include "core/script/ScriptEngine.h"

namespace orvane::client {

QuizScriptHost::QuizScriptHost(TestWindowActions& window, orvane::TestRun& run, QuizForm& form,
                               ClientSession& session, orvane::ScriptEngine& engine, QuizChat& chat)
    : m_window(window),
      m_run(run),
      m_form(form),
      m_session(session),
      m_engine(engine),
      m_chat(chat) {}

QuizScriptHost::~QuizScriptHost() {
  // A window already destroyed reads as null through its QPointer, and deleting null does nothing,
  // so such entries are passed over.
  for (auto& [id, window] : m_dialogs) delete window.data();
}

void QuizScriptHost::HideDialogs() {
  for (auto& [id, window] : m_dialogs) {
    // Null entries are windows already destroyed; only live ones are hidden.
    if (window) window->hide();
  }
}

// The running test: the run's rules and the window's own operations.

orvane::Questions& QuizScriptHost::QuizDat() {
  return m_run.QuizDat();
}

std::shared_ptr<orvane::Question> QuizScriptHost::CurQ() {
  return m_window.CurQ();
}

int QuizScriptHost::CurQuestion() {
  return m_run.CurQuestion();
}

void QuizScriptHost::SetCurQuestion(int position) {
  m_run.SetCurQuestion(position);
}

void QuizScriptHost::DisplayQuestion(int qnumb) {
  m_window.DisplayQuestion(qnumb);
}

void QuizScriptHost::ClearOptions() {
  m_window.ClearOptions();
}

int QuizScriptHost::MustAnswer() {
  return m_run.Settings().MustAnswer;
}

void QuizScriptHost::SetMustAnswer(int count) {
  m_run.SetMustAnswer(count);
}

int QuizScriptHost::TimeLimit() {
  return m_run.Settings().TimeLimit;
}

void QuizScriptHost::SetTimeLimit(int seconds) {
  m_run.SetTimeLimit(seconds);
}

void QuizScriptHost::SetLimitLabel(const std::string& seconds) {
  m_window.SetLimitLabel(seconds);
}

void QuizScriptHost::StartLimitTimer() {
  m_window.StartLimitTimer();
}

void QuizScriptHost::ScoreIt() {
  m_window.ScoreIt();
}

void QuizScriptHost::SetCustomScore(const std::string& score) {
  m_run.SetCustomScore(score);
}

void QuizScriptHost::RemoveAuthorization() {
  m_window.RemoveAuthorization();
}

void QuizScriptHost::CloseTestWindow() {
  m_window.CloseTestWindow();
}

void QuizScriptHost::SaveSessionAndClose() {
  m_window.SaveSessionAndClose();
}

void QuizScriptHost::RetrieveImage(const std::string& fileName) {
  m_window.RetrieveImage(fileName);
}

void QuizScriptHost::CancelTransmission() {
  m_window.CancelTransmission();
}

// The window's controls.

QPushButton* QuizScriptHost::Button(orvane::TestButton button) const {
  // Each listed button maps to its form control; the form's pointers are returned as they are.
  switch (button) {
    case orvane::TestButton::Previous:
      return m_form.previousQ;
    case orvane::TestButton::Skip:
      return m_form.skipQ;
    case orvane::TestButton::Next:
      return m_form.nextQ;
    case orvane::TestButton::Custom1:
      return m_form.customBtn1;
    case orvane::TestButton::Custom2:
      return m_form.customBtn2;
  }
  // A value outside the listed cases falls past the switch and gets the Next button, so the
  // setters below are never handed a pointer from an unknown case.
  return m_form.nextQ;
}

void QuizScriptHost::SetButtonEnabled(orvane::TestButton button, bool enabled) {
  Button(button)->setEnabled(enabled);
}

void QuizScriptHost::SetButtonVisible(orvane::TestButton button, bool visible) {
  Button(button)->setVisible(visible);
}

void QuizScriptHost::ShowCustomButton(int number, const std::string& caption) {
  // Any number but 2, such as 0 or 3, picks the first custom button.
  QPushButton* button = number == 2 ? m_form.customBtn2 : m_form.customBtn1;
  button->setText(FromWire(caption));
  button->show();
}

std::string QuizScriptHost::StatusCaption() {
  return ToWire(m_form.statusPanel1->text());
}

void QuizScriptHost::SetStatusCaption(const std::string& caption) {
  m_form.statusPanel1->setText(FromWire(caption));
}

void QuizScriptHost::ScriptsStopped(const std::string& message) {
  SetStatusCaption(message);
}

void QuizScriptHost::ShowMessage(const std::string& text) {
  // The title is that of the top-level window holding the status bar, so the message carries the
  // test window's caption; ShowNotice below passes no title.
  m_session.Prompts().Inform(FromWire(text), m_form.statusPanel1->window()->windowTitle());
}

void QuizScriptHost::ShowNotice(const std::string& text) {
  m_session.Prompts().Inform(FromWire(text));
}

// Custom dialogs.

dlgCustomForm& QuizScriptHost::DialogWindow(const orvane::CustomDialog& dialog) {
  // operator[] inserts a null QPointer for an unseen ID, so the first show, or a show after the
  // window was destroyed, builds a new window; later shows reuse the live one.
  QPointer<dlgCustomForm>& window = m_dialogs[dialog.DialogID()];
  if (!window) {
    const int id = dialog.DialogID();
    // The lambdas capture this and the ID, so a click or a user close reaches the engine under
    // this dialog's ID; the destructor deletes the windows so they do not outlive the host they
    // call into.
    window = new dlgCustomForm(
        id, [this, id](int button) { m_engine.DialogButtonClicked(id, button); },
        [this, id] { m_engine.DialogClosedByUser(id); });
  }
  return *window;
}

void QuizScriptHost::ShowCustomDialog(const orvane::CustomDialog& dialog) {
  dlgCustomForm& window = DialogWindow(dialog);
  // Follow brings the window in line with the dialog's current state before it is shown, and raise
  // puts it above other windows.
  window.Follow(dialog);
  window.show();
  window.raise();
}

void QuizScriptHost::HideCustomDialog(const orvane::CustomDialog& dialog) {
  // find rather than operator[]: hiding or changing a dialog that was never shown creates no map
  // entry and no window.
  const auto found = m_dialogs.find(dialog.DialogID());
  if (found != m_dialogs.end() && found->second) found->second->hide();
}

void QuizScriptHost::CustomDialogChanged(const orvane::CustomDialog& dialog) {
  const auto found = m_dialogs.find(dialog.DialogID());
  if (found != m_dialogs.end() && found->second) found->second->Follow(dialog);
}

// The sign-in session.

bool QuizScriptHost::ReceivingData() {
  return m_session.State().ReceivingData;
}

void QuizScriptHost::SendData(const std::string& command, const std::string& parameter,
                              const std::string& data) {
  m_session.SendData(command, parameter, data);
}

std::string QuizScriptHost::Username() {
  return m_session.State().Username;
}

std::string QuizScriptHost::UserGroup() {
  return m_session.State().UserGroup;
}

std::string QuizScriptHost::NTUserName() {
  return m_session.Identity().GetNTUserName();
}

std::string QuizScriptHost::NTComputerName() {
  return m_session.State().NTCompName;
}

// Chat: the open chat windows, entered as the signed-in user.

bool QuizScriptHost::IsChannelOpen(const std::string& channel) {
  return m_chat.IsChannelOpen(channel);
}

void QuizScriptHost::FocusChatChannel(const std::string& channel) {
  m_chat.FocusChannel(channel);
}

void QuizScriptHost::OpenChatChannel(const std::string& channel) {
  // A name the server could not address opens nothing, as a window for it could not talk.
  if (!orvane::IsChannelName(channel)) return;
  m_chat.OpenChannel(channel, m_session.State().Username);
}

void QuizScriptHost::CloseChatChannel(const std::string& channel) {
  m_chat.CloseChannel(channel);
}

void QuizScriptHost::AddChat(const std::string& channel, const std::string& sender,
                             const std::string& text) {
  m_chat.AddChat(channel, sender, text);
}

}  // namespace orvane::client
