#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/quiz/Questions.h"

namespace orvane {

/// The questions a report is written from, added one by one with their type and statement.
class ReportQuestions : public testing::Test {
 protected:
  Questions::QuestionPtr AddQuestion(std::int32_t qtype, const char* statement) {
    Questions::QuestionPtr question = set.AddObj("");
    question->SetQtype(qtype);
    question->SetStatement(statement);
    return question;
  }

  Questions set;
};

}  // namespace orvane
