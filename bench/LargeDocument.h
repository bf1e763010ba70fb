#pragma once

#include <string>

namespace orvane::bench {

/// How big a generated exam is.
struct LargeDocumentShape {
  int questions = 1000;
  int triggers = 200;
};

namespace detail {

inline std::string QuestionRecord(int n) {
  const std::string id = "q" + std::to_string(n);
  const std::string number = std::to_string(n);
  // Fields: id|statement|correct|weight|difficulty|custom|option 1-5|type|survey|html|picture
  switch (n % 8) {
    case 0:
      return id + "|What is " + number + " + " + number + "?|2|1|1||" + std::to_string(n + 1) +
             "|" + std::to_string(2 * n) + "|" + std::to_string(n - 1) + "|" +
             std::to_string(3 * n) + "||0|0|0|";
    case 1:
      return id + "|Which direction does the needle in picture " + number +
             " point to?|3|2|2||North|East|South|West|Up|0|0|0|compass.png";
    case 2:
      return id + "|Type the name of the river on map " + number +
             ".||2|2||Volga;2<FILL>The Volga;2<FILL>Volga River;2<FILL>Volga river;1|||||3|0|0|";
    case 3:
      return id + "|Which of these are prime numbers? Check all that apply (set " + number +
             ").||4|2||Two;1;True<FILL>Four;1;False<FILL>Seven;1;True<FILL>Nine;1;False<FILL>"
             "Eleven;1;True|||||4|0|0|";
    case 4:
      return id + "|In two or three sentences, explain why the Earth has seasons (essay " + number +
             ").||3|3||tilt;2<FILL>axis;1<FILL>sun;1<FILL>orbit;1|||||5|0|0|";
    case 5:
      return id + "|How sure are you of your answer to question " + std::to_string(n - 1) +
             "?||1|1||Very sure|Fairly sure|Not sure|||0|1|0|";
    case 6:
      return id + "|<h3>Reading " + number +
             "</h3><p>The Sun warms seas and lakes, and water <b>evaporates</b>. The vapour "
             "rises, cools and <b>condenses</b> into clouds (<a href=\"code:glossary\">what does "
             "condense mean?</a>).</p><p>Which step turns vapour into cloud?</p>|2|1|2||"
             "Evaporation|Condensation|Precipitation|Collection||0|0|1|";
    default:
      return id + "|Which word means the opposite of \"ancient\" (item " + number +
             ")?|1|1|1||modern|old|antique|historic||0|0|0|";
  }
}

inline std::string TriggerLine(int n) {
  const std::string number = std::to_string(n);
  const std::string question = "q" + std::to_string(n * 5 % 1000 + 1);
  const std::string head = "{TRIGGER}|:|Exam/Trigger " + number + "|:|Generated.|:|1,1|:|";
  switch (n % 6) {
    case 0:
      return head +
             "Event - Question Changes;3;|:|On its question;0;CompStr(CurrentQuestion(),"
             "Equals," +
             question + ")|:|Tell;0;SBCaption(Concatenate(Question ,CurrentQuestion()))|:|";
    case 1:
      return head +
             "Event - User Clicks Button;5;Button(Custom2)|:|Options to remove;0;CompInt("
             "NoOfOptions(CurrentQuestion()),Greater Than,2)|:|Remove;0;RemoveWrongAnswer(1)|"
             "Count;0;SetVar(hints,Arithmetic(%hints%,+,1))|:|";
    case 2:
      return head + "Event - Option Selected;4;|:||:|Count;0;SetVar(changes,Arithmetic(" +
             "%changes%,+,1))|:|";
    case 3:
      return head +
             "Time - Periodic Event;1;TimePeriodic(30)|:|Not time left;0;CompStr(%clock%,Not "
             "Equal,left)|:|Status bar;0;SBCaption(Concatenate(TimeEllapsed(), s elapsed))|:|";
    case 4:
      return head +
             "Event - HTML Code Link Clicked;10;Link(glossary)|:||:|Explain;0;DispMessage(To "
             "condense is to turn from a gas into a liquid%70 as steam does on a cold window.)|:|";
    default:
      return head +
             "Event - Message Received;7;Message(pause)|:||:|Pause;0;DispMessage(The proctor has "
             "paused the test. Click OK when the proctor says you may go on.)|:|";
  }
}

}  // namespace detail

/// A test document as a long exam would be written: a header, a test identifier, script
/// variables, questions of every kind in turn (single choice, typed, check all that apply, essay,
/// a survey question, an HTML page with a link, some with a picture) and triggers of the kinds
/// authors use (a caption per question, hints on a button, a count of answer changes, a
/// status-bar clock, a glossary link, a proctor's message). Lines end in CR LF as documents do
/// on the wire. The same shape always gives the same bytes.
inline std::string LargeDocument(const LargeDocumentShape& shape) {
  std::string document = "{HEADER}|Long Exam|0|3600|True|False|0|False||True|False|True\r\n";
  document += "{TESTID}|bench-long-exam\r\n";
  document += "{VARIABLES}|:|hints,2,0|:|changes,2,0|:|clock,2,elapsed\r\n";
  for (int n = 1; n <= shape.questions; ++n) document += detail::QuestionRecord(n) + "\r\n";
  for (int n = 1; n <= shape.triggers; ++n) document += detail::TriggerLine(n) + "\r\n";
  return document;
}

}  // namespace orvane::bench
