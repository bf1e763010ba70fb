#pragma once

#include <array>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace orvane::client {

class HtmlView;

/// The controls and menus of the test window, built into it and named as the design names
/// them (objectName), so tests, scripts and accessibility tools find them. The form holds no
/// behaviour: the window connects the controls to its handlers.
class QuizForm {
 public:
  explicit QuizForm(QMainWindow& window);

  /// Narrows the statement for a picture beside it, or widens it to the whole frame.
  void SetStatementNarrow(bool withPicture);

  QLabel* timeLeft = nullptr;  ///< what is left of the time limit, at the top
  QGroupBox* qFrame = nullptr;
  QLabel* questionText = nullptr;
  HtmlView* wb = nullptr;
  QLabel* qImage = nullptr;
  QGroupBox* oFrame = nullptr;
  QButtonGroup* optionGroup = nullptr;
  std::array<QRadioButton*, 5> options{};
  QGroupBox* cFrame = nullptr;
  QTreeWidget* checkboxOpt = nullptr;
  QGroupBox* frame1 = nullptr;
  QLineEdit* answerFill = nullptr;
  QPlainTextEdit* answerFillM = nullptr;
  QPushButton* previousQ = nullptr;
  QPushButton* skipQ = nullptr;
  QPushButton* nextQ = nullptr;
  QPushButton* customBtn1 = nullptr;
  QPushButton* customBtn2 = nullptr;
  QLabel* statusPanel1 = nullptr;
  QLabel* statusPanel2 = nullptr;
  /// The remaining seconds of the time limit as text, where scripts read and set them; hidden.
  QLabel* limitLabel = nullptr;
  QAction* saveSession = nullptr;
  QAction* chat = nullptr;
  QAction* closeItem = nullptr;
  QAction* viewImage = nullptr;
  QAction* helpdesk = nullptr;

 private:
  void BuildControls(QMainWindow& window);
  void BuildMenus(QMainWindow& window);
};

}  // namespace orvane::client
