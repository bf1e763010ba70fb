#pragma once

#include <QFont>
#include <QString>
#include <array>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTreeWidget;
class QWidget;

namespace orvane::client {

class HtmlView;
class QuestionNavigator;

/// The controls and menus of the test window, built into it with layouts. Each control keeps its
/// long-standing name (objectName: `NextQ`, `QFrame`, `WB`, ...), so tests, scripts and screen
/// readers find them. The form holds no behaviour: the window connects the controls to its
/// handlers.
///
/// Top to bottom: a header (answered progress, time left), the question navigator, the question
/// frame (statement or HTML page, the picture frame beside it), the answer area, the buttons, the
/// status bar. Options are WrappingRadioButtons, whose captions wrap instead of widening the
/// window, and long statements and options scroll inside their areas, so the window keeps the
/// size TestWindowSize gives it whatever the question.
class QuizForm {
 public:
  explicit QuizForm(QMainWindow& window);

  /// An HTML page takes the whole question area and all the height the answers below it leave;
  /// a plain statement shares the height with the answer area.
  void SetPageShown(bool page);
  /// Shows or hides the picture frame beside the statement.
  void SetStatementNarrow(bool withPicture);
  /// One font scale for every part of the window (header, navigator, buttons, menus, status
  /// bar); the statement reads larger, the options, answer boxes and HTML pages a little larger.
  void ApplyTextScale(double scale);
  /// Black and white with a yellow focus, for students who need strong contrast.
  void ApplyHighContrast(bool on);
  /// The Next button's caption ("S&core Test"), and its accessible name without the "&" and
  /// the arrows.
  void SetNextCaption(const QString& caption);
  /// The first control an answer is given with for the question shown, or null.
  QWidget* FirstAnswerControl() const;

  QWidget* header = nullptr;
  QProgressBar* progress = nullptr;  ///< how many questions are answered
  QLabel* timeLeft = nullptr;        ///< what is left of the time limit, in the header
  QLabel* savingNotice = nullptr;    ///< "Saving..." while the server has not confirmed
  QuestionNavigator* navigator = nullptr;
  QGroupBox* qFrame = nullptr;
  QScrollArea* statementScroll = nullptr;
  QLabel* questionText = nullptr;
  HtmlView* wb = nullptr;
  QWidget* pictureFrame = nullptr;
  QLabel* qImage = nullptr;
  QProgressBar* pictureProgress = nullptr;
  QScrollArea* answerScroll = nullptr;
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
  QPushButton* flagQ = nullptr;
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
  QAction* largerText = nullptr;
  QAction* highContrast = nullptr;
  QAction* helpdesk = nullptr;

 private:
  void BuildHeader(QWidget& central);
  void BuildQuestionFrame();
  void BuildAnswerArea(QMainWindow& window);
  void BuildButtons(QWidget& central);
  void BuildStatusBar(QMainWindow& window);
  void BuildMenus(QMainWindow& window);
  void NameForScreenReaders();

  QMainWindow& m_window;
  /// The window's font before any scale, which every scale starts from.
  QFont m_baseFont;
  bool m_pageShown = false;
};

}  // namespace orvane::client
