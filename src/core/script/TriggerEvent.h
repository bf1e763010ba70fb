#pragma once

namespace orvane {

/// The kinds of event a trigger entry names (its second field) and RaiseTriggerEvent raises.
/// The numbers are those stored in test documents.
namespace TriggerEvent {
enum Kind : int {
  TestStart = 0,           ///< a test has been loaded and shown (or the resume question answered)
  Periodic = 1,            ///< never raised: each entry registers a repeating timer
  ElapsedTime = 2,         ///< never raised: each entry registers a second of the test
  QuestionChanges = 3,     ///< a question has been displayed ("CurQuestion")
  OptionSelected = 4,      ///< an option or check-list entry was clicked ("OptionClicked")
  ButtonClicked = 5,       ///< Next, Previous, Skip, a custom or a dialog button ("ButtonClicked")
  TestFinished = 6,        ///< scoring begins
  MessageReceived = 7,     ///< a chat or system message arrived ("MsgString", "MsgUser")
  Unused = 8,              ///< never raised by the client
  DisplayingQuestion = 9,  ///< right after QuestionChanges ("CurQuestion")
  HtmlLinkClicked = 10,    ///< a "code:" link of an HTML page ("Link")
};
}  // namespace TriggerEvent

}  // namespace orvane
