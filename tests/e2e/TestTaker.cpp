#include "TestTaker.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

#include "support/client/QuizDriver.h"
#include "support/client/WaitUntil.h"

namespace orvane::e2e {

using support::QuizDriver;
using support::WaitUntil;

Answer Choose(const QString& option) {
  return {Answer::Kind::Choose, {option}};
}

Answer Check(std::vector<QString> entries) {
  return {Answer::Kind::Check, std::move(entries)};
}

Answer Type(const QString& text) {
  return {Answer::Kind::Type, {text}};
}

bool TestTaker::OnQuestion(int position) {
  return WaitUntil([&] {
    return Window() != nullptr && Window()->isVisible() &&
           QuizDriver(*Window()).FrameCaption().startsWith(
               QString("Question: %1 of").arg(position));
  });
}

void TestTaker::AnswerInOrder(const std::vector<Answer>& answers,
                              const std::function<void(int position)>& check) {
  for (std::size_t index = 0; index < answers.size(); ++index) {
    const int position = static_cast<int>(index) + 1;
    ASSERT_TRUE(OnQuestion(position)) << "question " << position << " did not show";
    if (check) check(position);
    QuizDriver quiz(*Window());
    const Answer& answer = answers[index];
    for (const QString& text : answer.texts) {
      switch (answer.kind) {
        case Answer::Kind::Choose:
          ASSERT_TRUE(quiz.ChooseOption(text))
              << "question " << position << ": no option " << text.toStdString();
          break;
        case Answer::Kind::Check:
          ASSERT_TRUE(quiz.ToggleEntry(text))
              << "question " << position << ": no entry " << text.toStdString();
          break;
        case Answer::Kind::Type:
          quiz.Type(text);
          break;
      }
    }
    quiz.Next();
    TakeABreath();
  }
}

void TestTaker::TakeABreath() {
  // The client sends a message's data a frame at a time, each once the last is written, which
  // takes the event loop; a person's pause between questions lets it run. Answering question
  // after question without one piles up more unfinished messages than the server allows.
  support::ProcessPendingEvents();
  const auto* socket = m_client.Client().findChild<QTcpSocket*>();
  if (socket != nullptr) WaitUntil([socket] { return socket->bytesToWrite() == 0; });
}

}  // namespace orvane::e2e
