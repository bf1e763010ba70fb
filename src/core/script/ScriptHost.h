#pragma once

#include "core/quiz/Question.h"
#include "core/quiz/Questions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

class CustomDialog;

/// The buttons at the foot of the test window that scripts may enable, disable, show and hide.
enum class TestButton { Previous, Skip, Next, Custom1, Custom2 };

/// Everything the script engine does to the running test, the sign-in session and chat. The test
/// window implements it; the engine calls nothing else outside itself.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // The running test's questions.
  /// The question set of the running test.
  virtual Questions& QuizDat() = 0;
  /// The displayed question; may be null before the first display.
  virtual std::shared_ptr<Question> CurQ() = 0;
  /// CurQuestion, the 1-based position of the displayed question.
  virtual int CurQuestion() = 0;
  virtual void SetCurQuestion(int position) = 0;
  /// Puts the question at the position on screen (and raises the display events).
  virtual void DisplayQuestion(int position) = 0;
  /// Clears the selection of the five option buttons.
  virtual void ClearOptions() = 0;

  // Scoring and the time limit.
  virtual int MustAnswer() = 0;
  virtual void SetMustAnswer(int count) = 0;
  /// The test's time limit in seconds; below 1 means none.
  virtual int TimeLimit() = 0;
  virtual void SetTimeLimit(int seconds) = 0;
  /// Sets the countdown label, whole seconds as text.
  virtual void SetLimitLabel(const std::string& seconds) = 0;
  /// Switches the countdown timer on.
  virtual void StartLimitTimer() = 0;
  /// Scores the test now (raising the scoring event first).
  virtual void ScoreIt() = 0;
  /// Makes the test use a custom score instead of the standard one.
  virtual void SetCustomScore(const std::string& score) = 0;
  /// Removes the test from the user's authorizations and waits for the server's answer.
  virtual void RemoveAuthorization() = 0;
  virtual void CloseTestWindow() = 0;
  /// Saves the session on the server (with what the clocks need to go on) and closes the window.
  virtual void SaveSessionAndClose() = 0;

  // The test window's controls.
  virtual void SetButtonEnabled(TestButton button, bool enabled) = 0;
  virtual void SetButtonVisible(TestButton button, bool visible) = 0;
  /// Shows custom button 1 or 2 with the caption.
  virtual void ShowCustomButton(int number, const std::string& caption) = 0;
  /// Panel 1 of the status bar.
  virtual std::string StatusCaption() = 0;
  virtual void SetStatusCaption(const std::string& caption) = 0;
  /// A modal message box with an OK button, titled with the test window's caption.
  virtual void ShowMessage(const std::string& text) = 0;
  /// A modal message box with an OK button and no title of its own (it carries the program's).
  virtual void ShowNotice(const std::string& text) = 0;
  /// Fetches a picture for the current question.
  virtual void RetrieveImage(const std::string& fileName) = 0;

  // Custom dialogs: the window follows the model it is handed.
  /// Shows the dialog's window, not modal.
  virtual void ShowCustomDialog(const CustomDialog& dialog) = 0;
  virtual void HideCustomDialog(const CustomDialog& dialog) = 0;
  /// The dialog's title or buttons changed, or a new empty dialog replaced it.
  virtual void CustomDialogChanged(const CustomDialog& dialog) = 0;

  // The sign-in session.
  /// Whether a transfer from the server is in progress.
  virtual bool ReceivingData() = 0;
  virtual void CancelTransmission() = 0;
  /// Sends a command message to the server.
  virtual void SendData(const std::string& command, const std::string& parameter,
                        const std::string& data) = 0;
  virtual std::string Username() = 0;
  virtual std::string UserGroup() = 0;
  /// The operating-system user and computer names.
  virtual std::string NTUserName() = 0;
  virtual std::string NTComputerName() = 0;

  // Chat.
  virtual bool IsChannelOpen(const std::string& channel) = 0;
  /// Gives an open channel's window the focus.
  virtual void FocusChatChannel(const std::string& channel) = 0;
  /// Opens a channel's window for the signed-in user.
  virtual void OpenChatChannel(const std::string& channel) = 0;
  virtual void CloseChatChannel(const std::string& channel) = 0;
  /// Appends a line to an open channel's transcript (nothing is sent).
  virtual void AddChat(const std::string& channel, const std::string& sender,
                       const std::string& text) = 0;

  // Scripts that were stopped.
  /// The scripts of an event or a timer tick did more work than they may and were stopped with
  /// the message; the test goes on. A window that says nothing of it loses nothing.
  virtual void ScriptsStopped(const std::string& /*message*/) {}
};

}  // namespace orvane
