/*
 * Registers the value functions of the script language, each a lambda that reads the engine, its
 * host, the question list or its arguments and returns its result as text. Texts that scripts
 * treat as strings come back wrapped in apostrophes by Quoted, numbers are written by
 * FormatNumber, and truths by TruthText. The helpers Displayed, ById, ByKey and AtPosition turn a
 * missing question into a ScriptError, so no lambda is handed a null question. None of the lambdas
 * uses its bool parameter.
 */
#include "core/script/ValueFunctions.h"

#include "core/script/ScriptEngine.h"
#include "core/script/ScriptError.h"
#include "core/script/ScriptFunctions.h"
#include "core/util/TextValues.h"

#include <algorithm>

namespace orvane {

namespace {

using Args = ScriptArguments;

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}
std::string Number(double value) {
  return FormatNumber(value);
}

std::shared_ptr<Question> Displayed(ScriptEngine& engine) {
  std::shared_ptr<Question> question = engine.Host().CurQ();
  // Every function that needs the displayed question throws here when the host has none.
  if (!question) throw ScriptError("No question is displayed");
  return question;
}

/// The last question with that UniqID; looking one up never adds one.
std::shared_ptr<Question> ById(ScriptEngine& engine, const std::string& uniqId) {
  std::shared_ptr<Question> found;
  for (const auto& question : engine.Host().QuizDat()) {
    if (question->UniqID() == uniqId) found = question;
  }
  if (!found) throw ScriptError("No question has the id \"" + uniqId + "\"");
  return found;
}

std::shared_ptr<Question> ByKey(ScriptEngine& engine, const std::string& key) {
  // The question is looked up by its key in the question list, not by UniqID.
  std::shared_ptr<Question> found = engine.Host().QuizDat().Item(std::string_view(key));
  if (!found) throw ScriptError("No question is listed under \"" + key + "\"");
  return found;
}

std::shared_ptr<Question> AtPosition(ScriptEngine& engine, long long position) {
  Questions& questions = engine.Host().QuizDat();
  // Bounds are checked before Item is called, so 0, negatives and positions past Count all end in
  // the ScriptError. For an empty test, LastQuestion asks for position 0 and throws as well.
  std::shared_ptr<Question> found =
      position >= 1 && static_cast<std::size_t>(position) <= questions.Count()
          ? questions.Item(position)
          : nullptr;
  if (!found) throw ScriptError("The test has no question " + std::to_string(position));
  return found;
}

const Scores& Score(ScriptEngine& engine) {
  return engine.Host().QuizDat().CurrentScore();
}

double Elapsed(ScriptEngine& engine) {
  return static_cast<double>(engine.ElapsedSeconds());
}

}  // namespace

void AddValueFunctions(ScriptFunctions& functions) {
  // The signed-in session.
  functions.Add("CurrentUser",
                [](ScriptEngine& e, const Args&, bool&) { return Quoted(e.Host().Username()); });
  functions.Add("CurrentGroup",
                [](ScriptEngine& e, const Args&, bool&) { return e.Host().UserGroup(); });
  functions.Add("NTUser",
                [](ScriptEngine& e, const Args&, bool&) { return e.Host().NTUserName(); });
  functions.Add("NTComputer",
                [](ScriptEngine& e, const Args&, bool&) { return e.Host().NTComputerName(); });

  // Questions.
  functions.Add("CurQuestion",
                [](ScriptEngine& e, const Args&, bool&) { return Displayed(e)->UniqID(); });
  functions.Add("CurrentQuestion",
                [](ScriptEngine& e, const Args&, bool&) { return Displayed(e)->Key(); });
  functions.Add("NextQuestion", [](ScriptEngine& e, const Args&, bool&) {
    // The neighbour is found by the question list from the displayed question's UniqID.
    return e.Host().QuizDat().NextQuestionUniqID(Displayed(e)->UniqID());
  });
  functions.Add("PrevQuestion", [](ScriptEngine& e, const Args&, bool&) {
    return e.Host().QuizDat().PrevQuestionUniqID(Displayed(e)->UniqID());
  });
  functions.Add("FirstQuestion",
                [](ScriptEngine& e, const Args&, bool&) { return AtPosition(e, 1)->UniqID(); });
  functions.Add("LastQuestion", [](ScriptEngine& e, const Args&, bool&) {
    return AtPosition(e, static_cast<long long>(e.Host().QuizDat().Count()))->UniqID();
  });
  functions.Add("TotalQuestions", [](ScriptEngine& e, const Args&, bool&) {
    return Number(static_cast<double>(e.Host().QuizDat().Count()));
  });
  functions.Add("NumberAnswered", [](ScriptEngine& e, const Args&, bool&) {
    return Number(e.Host().QuizDat().NumberAnswered());
  });
  functions.Add("MaxQuestions",
                [](ScriptEngine& e, const Args&, bool&) { return Number(e.Host().MustAnswer()); });
  // QueTOStr, QueTOInt, IsCorrect and IsSurvey take a question's UniqID, while NoOfOptions,
  // CurWeight, CurDifficulty and CurCustom1 below take its key in the question list.
  functions.Add("QueTOStr", [](ScriptEngine& e, const Args& a, bool&) {
    return Quoted(ById(e, a.At(0))->Statement());
  });
  functions.Add("QueTOInt",
                [](ScriptEngine& e, const Args& a, bool&) { return ById(e, a.At(0))->Key(); });
  functions.Add("IsCorrect", [](ScriptEngine& e, const Args& a, bool&) {
    return TruthText(ById(e, a.At(0))->IsCorrect());
  });
  functions.Add("IsSurvey", [](ScriptEngine& e, const Args& a, bool&) {
    return TruthText(ById(e, a.At(0))->IsSurveyQuestion());
  });
  functions.Add("NoOfOptions", [](ScriptEngine& e, const Args& a, bool&) {
    return Number(ByKey(e, a.At(0))->NoOfOptions());
  });
  functions.Add("CurWeight", [](ScriptEngine& e, const Args& a, bool&) {
    return Number(ByKey(e, a.At(0))->weight());
  });
  functions.Add("CurDifficulty", [](ScriptEngine& e, const Args& a, bool&) {
    return Number(ByKey(e, a.At(0))->Difficulty());
  });
  functions.Add("CurCustom1",
                [](ScriptEngine& e, const Args& a, bool&) { return ByKey(e, a.At(0))->Custom1(); });

  // The running score.
  functions.Add("CurCorrect", [](ScriptEngine& e, const Args&, bool&) {
    return Number(static_cast<double>(Score(e).CorrectAnswers()));
  });
  functions.Add("CurIncorrect", [](ScriptEngine& e, const Args&, bool&) {
    return Number(static_cast<double>(Score(e).WrongAnswers()));
  });
  functions.Add("CurCorrectWeighted", [](ScriptEngine& e, const Args&, bool&) {
    return Number(static_cast<double>(Score(e).WeightCorrect()));
  });
  functions.Add("CurIncorrectWeighted", [](ScriptEngine& e, const Args&, bool&) {
    // The incorrect weight is derived as the weighted total less the weighted correct score.
    return Number(static_cast<double>(Score(e).WeightTotal() - Score(e).WeightCorrect()));
  });
  functions.Add("CurWeightedTotal", [](ScriptEngine& e, const Args&, bool&) {
    return Number(static_cast<double>(Score(e).WeightTotal()));
  });
  functions.Add("CurWeightedPercent", [](ScriptEngine& e, const Args&, bool&) {
    const std::optional<std::int64_t> percent = Score(e).WeightPercent();
    // An empty optional from WeightPercent becomes a ScriptError instead of a number.
    if (!percent) throw ScriptError("No weighted percentage while the weighted total is 0");
    return Number(static_cast<double>(*percent));
  });

  // Time.
  functions.Add("TimeEllapsed",
                [](ScriptEngine& e, const Args&, bool&) { return Number(Elapsed(e)); });
  functions.Add("TimeLeft", [](ScriptEngine& e, const Args&, bool&) {
    const int limit = e.Host().TimeLimit();
    // A limit below 1 reads as no limit and gives -1. Otherwise the result goes negative once the
    // time is overrun; a limit of 600 after 125 seconds gives 475.
    return Number(limit < 1 ? -1.0 : limit - Elapsed(e));
  });
  functions.Add("TimePeriodic", [](ScriptEngine&, const Args& a, bool&) {
    // The argument is written back through Whole and FormatNumber, rather than echoed as
    // TimerEllapsed and TimerPeriodic echo theirs.
    return Number(static_cast<double>(a.Whole(0)));
  });
  functions.Add("TimerEllapsed", [](ScriptEngine&, const Args& a, bool&) { return a.At(0); });
  functions.Add("TimerPeriodic", [](ScriptEngine&, const Args& a, bool&) { return a.At(0); });

  // What events and buttons left behind.
  functions.Add("ButtonClicked", [](ScriptEngine& e, const Args&, bool&) {
    // Unlike OptionClicked and MsgString, the button value is returned without quotes.
    return e.GetRuntimeValue("ButtonClicked");
  });
  functions.Add("NoButton", [](ScriptEngine&, const Args&, bool&) { return std::string(); });
  functions.Add("OptionClicked", [](ScriptEngine& e, const Args&, bool&) {
    return Quoted(e.GetRuntimeValue("OptionClicked"));
  });
  functions.Add("MsgString", [](ScriptEngine& e, const Args&, bool&) {
    return Quoted(e.GetRuntimeValue("MsgString"));
  });
  functions.Add("SBCaptionText",
                [](ScriptEngine& e, const Args&, bool&) { return e.Host().StatusCaption(); });
  // Returns the engine's LastChatChannel field as it stands, unquoted.
  functions.Add("ChatLastChannel",
                [](ScriptEngine& e, const Args&, bool&) { return e.LastChatChannel; });
  functions.Add("ForLoopIntA",
                [](ScriptEngine& e, const Args&, bool&) { return Number(e.LoopCounterA); });
  functions.Add("ForLoopIntB",
                [](ScriptEngine& e, const Args&, bool&) { return Number(e.LoopCounterB); });

  // Text and arithmetic.
  functions.Add("Concatenate",
                [](ScriptEngine&, const Args& a, bool&) { return a.At(0) + a.At(1); });
  functions.Add("Substring", [](ScriptEngine&, const Args& a, bool&) {
    const std::string& text = a.At(0);
    const std::int64_t start = a.Whole(1);
    const std::int64_t length = a.Whole(2);
    if (start < 1) throw ScriptError("Substring starts before the first character");
    if (length < 0) throw ScriptError("Substring of a negative length");
    // Start is 1-based: "abcdef" with start 2 and length 3 gives "bcd". A start past the end gives
    // empty text.
    const auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return std::string();
    // The length is capped at the text size before the cast, and substr stops at the end, so "abc"
    // from 3 with length 10 gives "c".
    return text.substr(from, static_cast<std::size_t>(std::min<std::int64_t>(
                                 length, static_cast<std::int64_t>(text.size()))));
  });
  functions.Add("IntTOStr", [](ScriptEngine&, const Args& a, bool&) { return Quoted(a.At(0)); });
  functions.Add("StrTOInt", [](ScriptEngine&, const Args& a, bool&) {
    // The unquoted argument is wrapped in a one-element ScriptArguments so that Whole can read it
    // as a number.
    return Number(static_cast<double>(ScriptArguments({a.Unquoted(0)}).Whole(0)));
  });
  functions.Add("Min", [](ScriptEngine&, const Args& a, bool&) {
    return Number(static_cast<double>(std::min(a.Whole(0), a.Whole(1))));
  });
  functions.Add("Max", [](ScriptEngine&, const Args& a, bool&) {
    return Number(static_cast<double>(std::max(a.Whole(0), a.Whole(1))));
  });
  functions.Add("Arithmetic", [](ScriptEngine&, const Args& a, bool&) {
    // Both operands are read as whole numbers, but "/" can still give a fraction, such as 7 / 2 =
    // 3.5.
    const auto left = static_cast<double>(a.Whole(0));
    const std::string& op = a.At(1);
    const auto right = static_cast<double>(a.Whole(2));
    if (op == "+") return Number(left + right);
    if (op == "-") return Number(left - right);
    // "x", not "*", is the multiplication sign.
    if (op == "x") return Number(left * right);
    if (op == "/") {
      if (right == 0) throw ScriptError("Division by zero");
      return Number(left / right);
    }
    // Any operator other than "+", "-", "x" and "/" gives empty text rather than an error.
    return std::string();
  });
  functions.Add("Random", [](ScriptEngine& e, const Args& a, bool&) {
    const auto low = static_cast<double>(a.Whole(0));
    const auto high = static_cast<double>(a.Whole(1));
    // The result is low plus the rounded, scaled span: with low 1, high 6 and e.Random() returning
    // 0.2, it is 1 + RoundToWhole(1.0) = 2.
    return Number(low + RoundToWhole((high - low) * e.Random()));
  });
}

}  // namespace orvane
