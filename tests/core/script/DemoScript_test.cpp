// The scripted demo test, run by the real engine: every trigger the demo shows off must do what
// the test-author guide says it does.

#include "DocumentFiles.h"
#include "ScriptFixture.h"
#include "core/quiz/TestDocument.h"

#include <algorithm>

namespace orvane::test {
namespace {

/// The scripted demo loaded the way the test window loads it, question 1 on screen.
class DemoScript : public ScriptFixture {
 protected:
  DemoScript() {
    LoadedTest test =
        LoadTestDocument(ReadDocumentFile("demo/tests/scripted.txt"), [] { return 0.0; });
    host.questions = std::move(test.QuizDat);
    host.timeLimit = test.settings.TimeLimit;
    host.mustAnswer = test.settings.MustAnswer;
    Load(test.TriggerData, test.variableLines);
    Show("planets");
    host.onMessage = [this](const std::string& text) { messages.push_back(text); };
    // The window raises the display events of every question it shows.
    host.onDisplay = [this](int) {
      displayedAt.push_back(loop.Now());
      engine.RaiseTriggerEvent(3, "CurQuestion", host.current->UniqID());
      engine.RaiseTriggerEvent(9, "CurQuestion", host.current->UniqID());
    };
  }

  void Show(const std::string& id) {
    host.current = host.questions.ByID(id);
    host.curQuestion = host.current->numb();
  }

  /// Starts the test: the elapsed clock runs from the first question, a moment after the
  /// periodic timers (which start at loading), then event 0 asks for the clock and the user
  /// answers with the button 500 ms later.
  void StartAndAnswer(int button) {
    loop.AdvanceBy(250);
    engine.StartElapsedClock();
    loop.At(500, [this, button] { engine.DialogButtonClicked(1, button); });
    engine.RaiseTriggerEvent(0);
  }

  bool Called(const std::string& call) const {
    return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
  }

  std::vector<std::string> messages;
  /// The virtual time of every question display.
  std::vector<long long> displayedAt;
};

TEST_F(DemoScript, TheFirstCustomButtonJumpsToTheReadingPassage) {
  engine.CustomButtonClicked(1);
  ASSERT_NE(host.current, nullptr);
  EXPECT_EQ(host.current->UniqID(), "passage");
  EXPECT_EQ(host.curQuestion, 2);
  EXPECT_TRUE(Called("DisplayQuestion 2"));
}

struct ClockCase {
  int button;
  const char* clockValue;
  /// The status caption after three seconds, two of them counted by the elapsed clock.
  const char* caption;
};

class DemoClock : public DemoScript, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(DemoClock, TheDialogAnswerChoosesWhatThePeriodicTimerShows) {
  StartAndAnswer(GetParam().button);
  EXPECT_TRUE(Called("CustomButton 1 Reading text"));
  EXPECT_TRUE(Called("CustomButton 2 Hint"));
  const CustomDialog& dialog = *engine.Dialog(1);
  EXPECT_EQ(dialog.Title(), "Status bar clock");
  ASSERT_EQ(dialog.ButtonCount(), 2);
  EXPECT_EQ(dialog.Buttons()[0].caption, "Show time elapsed");
  EXPECT_EQ(dialog.Buttons()[1].caption, "Show time left");
  EXPECT_FALSE(dialog.WaitingForInput());
  EXPECT_EQ(*engine.Variables().Value("clock"), GetParam().clockValue);
  EXPECT_TRUE(Called(std::string("Send Session->VariableChange clock ") + GetParam().clockValue));

  loop.AdvanceBy(3100 - loop.Now());
  EXPECT_EQ(engine.EventEllapsedTime(), "2");
  EXPECT_EQ(host.statusCaption, GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DemoClock,
                         ::testing::Values(ClockCase{1, "Dialog[1]Button[1]", "2 s elapsed"},
                                           ClockCase{2, "Dialog[1]Button[2]", "598 s left"}));

TEST_F(DemoScript, AHintRemovesAWrongOptionAtOnceWhileTheButtonRests) {
  const std::string correct = host.current->CorrectOption();
  int optionsDuringRest = 0;
  std::string hintsDuringRest;
  bool enabledDuringRest = true;
  loop.At(10, [&] {
    optionsDuringRest = host.current->NoOfOptions();
    hintsDuringRest = *engine.Variables().Value("hints");
    enabledDuringRest = Called("Enable Custom2");
  });
  engine.CustomButtonClicked(2);

  // The hint came from the trigger behind the resting one, run 1 ms into the rest.
  EXPECT_EQ(displayedAt, (std::vector<long long>{1}));
  EXPECT_EQ(optionsDuringRest, 3);
  EXPECT_EQ(hintsDuringRest, "1");
  EXPECT_FALSE(enabledDuringRest);
  EXPECT_TRUE(Called("Disable Custom2"));
  EXPECT_EQ(loop.Now(), 20000);
  EXPECT_EQ(host.calls.back(), "Enable Custom2");
  EXPECT_EQ(host.current->CorrectOption(), correct);
  EXPECT_TRUE(Called("Send Session->VariableChange hints 1"));

  // A second hint leaves two options; then there is none left to give.
  engine.CustomButtonClicked(2);
  EXPECT_EQ(host.current->NoOfOptions(), 2);
  EXPECT_TRUE(messages.empty());
  engine.CustomButtonClicked(2);
  EXPECT_EQ(messages, (std::vector<std::string>{"There is no hint for this question."}));
  EXPECT_EQ(host.current->NoOfOptions(), 2);
  EXPECT_EQ(host.current->CorrectOption(), correct);

  engine.RaiseTriggerEvent(6);
  EXPECT_EQ(messages.back(), "Hints used in this test - 2");
}

TEST_F(DemoScript, ATypedQuestionGetsNoHintAndKeepsItsAnswerKey) {
  Show("ice");
  engine.CustomButtonClicked(2);
  EXPECT_EQ(messages, (std::vector<std::string>{"There is no hint for this question."}));
  EXPECT_EQ(host.current->Option1(), "ice;1");
  EXPECT_FALSE(Called("Disable Custom2"));
  EXPECT_EQ(loop.Now(), 0);

  // Without hints the end of the test says nothing.
  engine.RaiseTriggerEvent(6);
  EXPECT_EQ(messages.size(), 1u);
}

struct EventCase {
  const char* name;
  int kind;
  const char* valueName;
  const char* value;
  /// The message a trigger shows; empty when no trigger reacts (the client then shows a
  /// system message itself).
  const char* message;
};

class DemoEvents : public DemoScript, public ::testing::WithParamInterface<EventCase> {};

TEST_P(DemoEvents, ReactOnlyToTheirOwnLinkOrWord) {
  const EventCase& row = GetParam();
  const bool started = engine.RaiseTriggerEvent(row.kind, row.valueName, row.value);
  EXPECT_EQ(started, *row.message != '\0');
  if (started) {
    EXPECT_EQ(messages, (std::vector<std::string>{row.message}));
  } else {
    EXPECT_TRUE(messages.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, DemoEvents,
    ::testing::Values(
        EventCase{"GlossaryLink", 10, "Link", "condense",
                  "To condense is to turn from a gas into a liquid, as steam does on a cold "
                  "window."},
        EventCase{"OtherLink", 10, "Link", "evaporate", ""},
        EventCase{"ProctorPause", 7, "MsgString", "Proctor: please pause now",
                  "The proctor has paused the test. Put your pen down and click OK when the "
                  "proctor says you may go on."},
        EventCase{"CapitalisedPause", 7, "MsgString", "PAUSE", ""},
        EventCase{"OtherMessage", 7, "MsgString", "Ten minutes left", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::test
