#pragma once

#include <string>
#include <vector>

namespace orvane {

/// The model of one script-built dialog: a column of buttons the test taker answers with. The
/// window shows what the model holds; sizes are in twips (1/1440 inch).
class CustomDialog {
 public:
  static constexpr int kWidth = 3990;
  static constexpr int kLoadHeight = 505;
  static constexpr int kButtonLeft = 120;
  static constexpr int kButtonWidth = 3735;
  static constexpr int kButtonHeight = 375;
  static constexpr int kButtonGap = 100;
  /// More buttons than this are refused: no screen shows them, and the height must not overflow.
  static constexpr int kMaxButtons = 1000;

  struct Button {
    std::string caption;
    int top = 0;
  };

  explicit CustomDialog(int dialogId) : m_dialogId(dialogId) {}

  int DialogID() const { return m_dialogId; }
  const std::string& Title() const { return m_title; }
  void SetTitle(std::string title) { m_title = std::move(title); }
  int Height() const { return m_height; }
  int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
  /// Buttons 1, 2, ... at positions 0, 1, ...
  const std::vector<Button>& Buttons() const { return m_buttons; }
  /// True while the dialog is shown for an answer.
  bool WaitingForInput() const { return m_waitingForInput; }

  /// Adds a button below the last one, grows the dialog by one button and gap, and returns the
  /// new button's number. Throws a ScriptError beyond kMaxButtons.
  int AddButton(std::string caption);
  void ShowDialog() { m_waitingForInput = true; }
  void HideDialog() { m_waitingForInput = false; }

  /// The value of "ButtonClicked" for button b of dialog d: "Dialog[d]Button[b]".
  static std::string ButtonName(int dialogId, int button);

 private:
  int m_dialogId;
  std::string m_title = "Custom Dialog";
  int m_height = kLoadHeight;
  int m_lastButtonTop = -kButtonHeight;
  bool m_waitingForInput = false;
  std::vector<Button> m_buttons;
};

}  // namespace orvane
