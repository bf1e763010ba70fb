#pragma once

#include "core/script/CustomDialog.h"
#include "core/script/ScriptHost.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvane::test {

/// A test window that records, one line each, what the engine asks of it, and holds a small
/// question set. onMessage runs while a message box is "open", as the user would act then.
class FakeScriptHost : public ScriptHost {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> messages;
  /// Boxes without a title of their own.
  std::vector<std::string> notices;
  /// The messages of dispatches and ticks stopped for doing too much work.
  std::vector<std::string> stoppedScripts;
  Questions questions;
  // DisplayQuestion replaces this but leaves curQuestion alone. SetCurQuestion changes only the
  // number, so tests that move by id set both.
  std::shared_ptr<Question> current;
  int curQuestion = 0;
  int mustAnswer = 0;
  int timeLimit = 0;
  std::string statusCaption;
  // Channels that OpenChatChannel added and CloseChatChannel has not removed; IsChannelOpen
  // answers from here.
  std::set<std::string> openChannels;
  bool receivingData = false;
  // Runs for messages and for notices alike, after the text has been stored.
  std::function<void(const std::string&)> onMessage;
  /// Called when the engine displays a question, as the window raises its display events.
  std::function<void(int)> onDisplay;

  /// Adds single-choice questions with ids "Q1", "Q2", ... and the given option texts.
  void AddQuestions(int count) {
    // Each call appends count more questions, with ids numbered from 1 again. Each has the fixed
    // options "Option 1" to "Option 4", and option 1 is correct.
    for (int i = 1; i <= count; ++i) {
      auto question = questions.AddObj("");
      question->SetUniqID("Q" + std::to_string(i));
      question->SetStatement("Statement " + std::to_string(i));
      for (int option = 1; option <= 4; ++option) {
        question->SetOption(option, "Option " + std::to_string(option));
      }
      question->SetCorrectAnswer(1);
    }
    // The long long argument selects by position, so this is always the first question of the set,
    // whichever call added it.
    current = questions.Item(1LL);
    curQuestion = 1;
  }

  Questions& QuizDat() override { return questions; }
  std::shared_ptr<Question> CurQ() override { return current; }
  int CurQuestion() override { return curQuestion; }
  void SetCurQuestion(int position) override { curQuestion = position; }
  void DisplayQuestion(int position) override {
    // The current question changes before the call is recorded and before onDisplay, so the
    // callback sees the question just shown.
    current = questions.Item(static_cast<long long>(position));
    calls.push_back("DisplayQuestion " + std::to_string(position));
    if (onDisplay) onDisplay(position);
  }
  void ClearOptions() override { calls.push_back("ClearOptions"); }
  int MustAnswer() override { return mustAnswer; }
  void SetMustAnswer(int count) override { mustAnswer = count; }
  int TimeLimit() override { return timeLimit; }
  void SetTimeLimit(int seconds) override { timeLimit = seconds; }
  void SetLimitLabel(const std::string& seconds) override {
    calls.push_back("LimitLabel " + seconds);
  }
  void StartLimitTimer() override { calls.push_back("StartLimitTimer"); }
  void ScoreIt() override { calls.push_back("ScoreIt"); }
  void SetCustomScore(const std::string& score) override {
    calls.push_back("CustomScore " + score);
  }
  void RemoveAuthorization() override { calls.push_back("RemoveAuthorization"); }
  void CloseTestWindow() override { calls.push_back("CloseTestWindow"); }
  void SaveSessionAndClose() override { calls.push_back("SaveSessionAndClose"); }
  void SetButtonEnabled(TestButton button, bool enabled) override {
    calls.push_back(std::string(enabled ? "Enable " : "Disable ") + Name(button));
  }
  void SetButtonVisible(TestButton button, bool visible) override {
    calls.push_back(std::string(visible ? "Show " : "Hide ") + Name(button));
  }
  void ShowCustomButton(int number, const std::string& caption) override {
    calls.push_back("CustomButton " + std::to_string(number) + " " + caption);
  }
  std::string StatusCaption() override { return statusCaption; }
  void SetStatusCaption(const std::string& caption) override { statusCaption = caption; }
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    // Called while the engine is still inside its message request, so the callback acts as a user
    // would while the box is open.
    if (onMessage) onMessage(text);
  }
  void ShowNotice(const std::string& text) override {
    notices.push_back(text);
    if (onMessage) onMessage(text);
  }
  void RetrieveImage(const std::string& fileName) override { calls.push_back("Image " + fileName); }
  void ShowCustomDialog(const CustomDialog& dialog) override {
    calls.push_back("ShowDialog " + std::to_string(dialog.DialogID()));
  }
  void HideCustomDialog(const CustomDialog& dialog) override {
    calls.push_back("HideDialog " + std::to_string(dialog.DialogID()));
  }
  void CustomDialogChanged(const CustomDialog& dialog) override {
    calls.push_back("DialogChanged " + std::to_string(dialog.DialogID()));
  }
  bool ReceivingData() override { return receivingData; }
  void CancelTransmission() override {
    // Clears the flag, so ReceivingData answers false from then on.
    receivingData = false;
    calls.push_back("CancelTransmission");
  }
  void SendData(const std::string& command, const std::string& parameter,
                const std::string& data) override {
    calls.push_back("Send " + command + " " + parameter + " " + data);
  }
  // Fixed identity values that tests can expect in script output, such as "alice" from
  // CurrentUser().
  std::string Username() override { return "alice"; }
  std::string UserGroup() override { return "Class A"; }
  std::string NTUserName() override { return "Alice"; }
  std::string NTComputerName() override { return "HALL-7"; }
  bool IsChannelOpen(const std::string& channel) override { return openChannels.contains(channel); }
  void FocusChatChannel(const std::string& channel) override {
    calls.push_back("Focus " + channel);
  }
  void OpenChatChannel(const std::string& channel) override {
    openChannels.insert(channel);
    calls.push_back("Open " + channel);
  }
  void CloseChatChannel(const std::string& channel) override {
    openChannels.erase(channel);
    calls.push_back("Close " + channel);
  }
  void AddChat(const std::string& channel, const std::string& sender,
               const std::string& text) override {
    // An empty sender records the bare text; otherwise "sender> text".
    calls.push_back("Chat " + channel + " " + (sender.empty() ? text : sender + "> " + text));
  }
  void ScriptsStopped(const std::string& message) override { stoppedScripts.push_back(message); }

  // The names used in the Enable/Disable/Show/Hide call lines; a value outside the listed cases
  // gives an empty name.
  static const char* Name(TestButton button) {
    switch (button) {
      case TestButton::Previous:
        return "Previous";
      case TestButton::Skip:
        return "Skip";
      case TestButton::Next:
        return "Next";
      case TestButton::Custom1:
        return "Custom1";
      case TestButton::Custom2:
        return "Custom2";
    }
    return "";
  }
};

}  // namespace orvane::test
