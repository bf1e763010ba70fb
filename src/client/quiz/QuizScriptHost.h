#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "core/script/ScriptHost.h"

class QPushButton;

namespace orvane {
class ScriptEngine;
class TestRun;
}  // namespace orvane

namespace orvane::client {

class QuizChat;
class QuizForm;
class TestWindowActions;
class ClientSession;
class dlgCustomForm;

/// What the run's script engine does to the open test window: the window's operations and the
/// test run's rules for the running test, its form's controls for buttons, status bar and
/// messages, the client's session for sending, the chat windows, and the custom dialog windows,
/// which this adapter owns. It is the engine's host only while the window is open: the engine
/// (the session's, for the whole run) keeps its runtime values, loop counters and last chat
/// channel across tests, and the window attaches and detaches this host as it opens and closes.
/// It reaches the window only through TestWindowActions, the run through TestRun and the
/// controls through QuizForm, so it stays a thin adapter.
class QuizScriptHost : public orvane::ScriptHost {
 public:
  QuizScriptHost(TestWindowActions& window, orvane::TestRun& run, QuizForm& form,
                 ClientSession& session, orvane::ScriptEngine& engine, QuizChat& chat);
  ~QuizScriptHost() override;
  QuizScriptHost(const QuizScriptHost&) = delete;
  QuizScriptHost& operator=(const QuizScriptHost&) = delete;

  /// Hides every dialog window; the test window is closing.
  void HideDialogs();

  orvane::Questions& QuizDat() override;
  std::shared_ptr<orvane::Question> CurQ() override;
  int CurQuestion() override;
  void SetCurQuestion(int position) override;
  void DisplayQuestion(int qnumb) override;
  void ClearOptions() override;
  int MustAnswer() override;
  void SetMustAnswer(int count) override;
  int TimeLimit() override;
  void SetTimeLimit(int seconds) override;
  void SetLimitLabel(const std::string& seconds) override;
  void StartLimitTimer() override;
  void ScoreIt() override;
  void SetCustomScore(const std::string& score) override;
  void RemoveAuthorization() override;
  void CloseTestWindow() override;
  void SaveSessionAndClose() override;
  void SetButtonEnabled(orvane::TestButton button, bool enabled) override;
  void SetButtonVisible(orvane::TestButton button, bool visible) override;
  void ShowCustomButton(int number, const std::string& caption) override;
  std::string StatusCaption() override;
  void SetStatusCaption(const std::string& caption) override;
  /// Shown in the status bar, where the test taker (and whoever helps him) sees why a script's
  /// effect did not come; the test goes on.
  void ScriptsStopped(const std::string& message) override;
  void ShowMessage(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  void RetrieveImage(const std::string& fileName) override;
  void ShowCustomDialog(const orvane::CustomDialog& dialog) override;
  void HideCustomDialog(const orvane::CustomDialog& dialog) override;
  void CustomDialogChanged(const orvane::CustomDialog& dialog) override;
  bool ReceivingData() override;
  void CancelTransmission() override;
  void SendData(const std::string& command, const std::string& parameter,
                const std::string& data) override;
  std::string Username() override;
  std::string UserGroup() override;
  std::string NTUserName() override;
  std::string NTComputerName() override;
  bool IsChannelOpen(const std::string& channel) override;
  void FocusChatChannel(const std::string& channel) override;
  void OpenChatChannel(const std::string& channel) override;
  void CloseChatChannel(const std::string& channel) override;
  void AddChat(const std::string& channel, const std::string& sender,
               const std::string& text) override;

 private:
  QPushButton* Button(orvane::TestButton button) const;
  dlgCustomForm& DialogWindow(const orvane::CustomDialog& dialog);

  TestWindowActions& m_window;
  orvane::TestRun& m_run;
  QuizForm& m_form;
  ClientSession& m_session;
  orvane::ScriptEngine& m_engine;
  QuizChat& m_chat;
  std::map<int, QPointer<dlgCustomForm>> m_dialogs;
};

}  // namespace orvane::client
