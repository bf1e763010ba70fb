/*
 * Holds the window-free state of one test run. Start moves the loaded questions and identifier in
 * and copies the settings. The navigation calls turn m_curQuestion into the next or previous
 * position. Script-set counts are clamped to 16 bits before they reach the settings. BeginScoring
 * guards scoring so that it begins once, and Outcome combines the points total with any custom
 * score.
 */
#include "core/quiz/TestRun.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/quiz/Navigation.h"

namespace orvane {

namespace {

// Clamped before narrowing, so 40000 becomes 32767 and -40000 becomes -32768 rather than wrapping.
std::int16_t ClampToInt16(long long value) {
  return static_cast<std::int16_t>(std::clamp<long long>(
      value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

void TestRun::Start(LoadedTest& loaded) {
  m_settings = loaded.settings;
  // Moved out of the caller's LoadedTest, whose QuizDat and TestID are not to be relied on after
  // Start.
  m_quizDat = std::move(loaded.QuizDat);
  m_testId = std::move(loaded.TestID);
}

bool TestRun::OnLastPosition() const {
  // Any position at or past Count counts as last, including the one BeginScoring sets.
  return m_curQuestion >= static_cast<int>(m_quizDat.Count());
}

int TestRun::ForwardPosition() const {
  return static_cast<int>(NextPosition(m_quizDat, m_curQuestion));
}

int TestRun::BackPosition() const {
  return static_cast<int>(PreviousPosition(m_quizDat, m_curQuestion));
}

void TestRun::SetMustAnswer(long long count) {
  m_settings.MustAnswer = ClampToInt16(count);
}

void TestRun::SetTimeLimit(long long seconds) {
  m_settings.TimeLimit = ClampToInt16(seconds);
}

bool TestRun::ScoresOnNext() const {
  return m_nextClicked && MustScoreOnNext(m_quizDat, m_settings.MustAnswer, m_curQuestion);
}

std::string TestRun::NotEnoughAnsweredText() const {
  return NotEnoughAnsweredMessage(m_quizDat, m_settings.MustAnswer);
}

bool TestRun::BeginScoring() {
  if (m_scoring) return false;
  m_scoring = true;
  // Scoring puts the displayed position on the last one, so OnLastPosition holds from here on.
  m_curQuestion = static_cast<int>(m_quizDat.Count());
  return true;
}

void TestRun::SetCustomScore(std::string score) {
  m_useStandardScore = false;
  m_customScore = std::move(score);
}

ScoreOutcome TestRun::Outcome() const {
  // Passed on as answeredSurvey only when OnlySurveyQuestions holds and at least one question is
  // answered.
  const bool answeredSurvey = OnlySurveyQuestions(m_quizDat) && m_quizDat.NumberAnswered() > 0;
  return ScoreOutcomeFor(m_settings.caption, m_quizDat.ScoreTest(), m_useStandardScore,
                         m_customScore, answeredSurvey);
}

}  // namespace orvane
