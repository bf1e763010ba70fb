#pragma once

#include <string>

#include "core/quiz/Questions.h"
#include "core/quiz/ScoreSummary.h"
#include "core/quiz/TestDocument.h"
#include "core/quiz/TestSettings.h"

namespace orvane {

/// The state of one run of a test that needs no window: its questions and settings, the
/// displayed position, whether Next is being handled, the scored-once guard and the score to
/// send. The test window keeps the controls and follows what this says.
class TestRun {
 public:
  /// Takes the loaded test's questions, settings and identifier; the run starts unscored.
  void Start(LoadedTest& loaded);

  Questions& QuizDat() { return m_quizDat; }
  const Questions& QuizDat() const { return m_quizDat; }
  const TestSettings& Settings() const { return m_settings; }
  const std::string& TestID() const { return m_testId; }

  /// CurQuestion: the 1-based position of the displayed question.
  int CurQuestion() const { return m_curQuestion; }
  void SetCurQuestion(int position) { m_curQuestion = position; }
  bool OnLastPosition() const;
  /// Where Next or Skip goes from here, and where Previous goes.
  int ForwardPosition() const;
  int BackPosition() const;

  /// Scripts change how many answers Next waits for and the time limit; both stay 16-bit.
  void SetMustAnswer(long long count);
  void SetTimeLimit(long long seconds);

  /// NextClicked: true only while a Next click is handled.
  bool NextClicked() const { return m_nextClicked; }
  void SetNextClicked(bool clicked) { m_nextClicked = clicked; }
  /// Whether the Next being handled scores the test now (Previous and Skip never do).
  bool ScoresOnNext() const;
  /// The box Next shows on the last position when it cannot score yet.
  std::string NotEnoughAnsweredText() const;

  /// The scored-once guard: true the first time, when scoring begins (the displayed position
  /// becomes the last one); false once the test is being or has been scored.
  bool BeginScoring();
  bool Scoring() const { return m_scoring; }
  /// A script's score replaces the points total.
  void SetCustomScore(std::string score);
  /// What scoring sends and shows, from the answers as they stand.
  ScoreOutcome Outcome() const;
  /// The score went to the server; closing the window then waits for its confirmation.
  void MarkScoreSubmitted() { m_scoreSubmitted = true; }
  bool ScoreSubmitted() const { return m_scoreSubmitted; }

 private:
  Questions m_quizDat;
  TestSettings m_settings;
  std::string m_testId;
  int m_curQuestion = 0;
  bool m_nextClicked = false;
  bool m_scoring = false;
  bool m_scoreSubmitted = false;
  bool m_useStandardScore = true;
  std::string m_customScore;
};

}  // namespace orvane
