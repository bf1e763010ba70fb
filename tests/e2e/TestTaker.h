#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "ClientUnderTest.h"
#include "client/quiz/Quiz.h"

namespace orvane::e2e {

/// How a question is answered: the options chosen, the entries checked or the text typed.
struct Answer {
  enum class Kind { Choose, Check, Type };
  Kind kind;
  std::vector<QString> texts;
};

Answer Choose(const QString& option);
Answer Check(std::vector<QString> entries);
Answer Type(const QString& text);

/// Works the client's test window as the test taker does, question by question.
class TestTaker {
 public:
  explicit TestTaker(ClientUnderTest& client) : m_client(client) {}

  client::Quiz* Window() { return m_client.Windows().QuizWindow(); }
  /// Waits until the test window shows the question at this position.
  bool OnQuestion(int position);
  /// Answers the questions from the first on, in order, pressing Next after each; `check` runs
  /// on each question before it is answered, and the client's messages go out before the next
  /// one, as at a person's pace. A question that does not come, or an option or
  /// entry that is not there, fails the test and stops the answering.
  void AnswerInOrder(const std::vector<Answer>& answers,
                     const std::function<void(int position)>& check = {});

 private:
  void TakeABreath();

  ClientUnderTest& m_client;
};

}  // namespace orvane::e2e
