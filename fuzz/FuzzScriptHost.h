/*
 * Stands in for the test window as a ScriptHost, so scripts run without a screen. Question list,
 * shown question, required-answer count, time limit and status caption are read and written
 * through the public fields below. Window, chat and transfer requests do nothing, and identity
 * queries return fixed text. DisplayQuestion alone does more: it looks the question up, then
 * raises onDisplay, so a test can react to a script's display as it would to the window's.
 */
#pragma once

#include "core/script/CustomDialog.h"
#include "core/script/ScriptHost.h"

#include <functional>
#include <memory>
#include <string>

namespace orvane::fuzz {

/// A test window that does nothing the engine could observe but hold the questions and the
/// displayed position, and raise its display event as the real window does, so scripts reach
/// every path they could take in the client without a screen.
class FuzzScriptHost : public ScriptHost {
 public:
  Questions questions;
  // Null until DisplayQuestion runs or a test sets it; CurQ hands back this same pointer.
  std::shared_ptr<Question> current;
  // Only SetCurQuestion changes this; DisplayQuestion leaves it as it was, so displaying without
  // setting keeps the old position.
  int curQuestion = 0;
  int mustAnswer = 0;
  int timeLimit = 0;
  std::string statusCaption;
  /// Called when a script displays a question.
  std::function<void()> onDisplay;

  Questions& QuizDat() override { return questions; }
  std::shared_ptr<Question> CurQ() override { return current; }
  int CurQuestion() override { return curQuestion; }
  void SetCurQuestion(int position) override { curQuestion = position; }
  void DisplayQuestion(int position) override {
    // current is replaced before onDisplay runs, so the handler already sees the new question
    // through CurQ.
    current = questions.Item(static_cast<long long>(position));
    // An empty handler is skipped, so displaying works with none set.
    if (onDisplay) onDisplay();
  }
  void ClearOptions() override {}
  int MustAnswer() override { return mustAnswer; }
  void SetMustAnswer(int count) override { mustAnswer = count; }
  int TimeLimit() override { return timeLimit; }
  void SetTimeLimit(int seconds) override { timeLimit = seconds; }
  void SetLimitLabel(const std::string&) override {}
  void StartLimitTimer() override {}
  void ScoreIt() override {}
  void SetCustomScore(const std::string&) override {}
  void RemoveAuthorization() override {}
  void CloseTestWindow() override {}
  void SaveSessionAndClose() override {}
  void SetButtonEnabled(TestButton, bool) override {}
  void SetButtonVisible(TestButton, bool) override {}
  void ShowCustomButton(int, const std::string&) override {}
  std::string StatusCaption() override { return statusCaption; }
  void SetStatusCaption(const std::string& caption) override { statusCaption = caption; }
  void ShowMessage(const std::string&) override {}
  void ShowNotice(const std::string&) override {}
  void RetrieveImage(const std::string&) override {}
  void ShowCustomDialog(const CustomDialog&) override {}
  void HideCustomDialog(const CustomDialog&) override {}
  void CustomDialogChanged(const CustomDialog&) override {}
  // Always false, so no transfer ever appears to be in progress.
  bool ReceivingData() override { return false; }
  void CancelTransmission() override {}
  void SendData(const std::string&, const std::string&, const std::string&) override {}
  std::string Username() override { return "alice"; }
  std::string UserGroup() override { return "Class A"; }
  std::string NTUserName() override { return "Alice"; }
  std::string NTComputerName() override { return "HALL-7"; }
  bool IsChannelOpen(const std::string&) override { return false; }
  void FocusChatChannel(const std::string&) override {}
  void OpenChatChannel(const std::string&) override {}
  void CloseChatChannel(const std::string&) override {}
  void AddChat(const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace orvane::fuzz
