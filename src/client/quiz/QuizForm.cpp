#include "client/quiz/QuizForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "client/platform/HtmlView.h"
#include "client/quiz/QuestionNavigator.h"
#include "client/quiz/ReadableLabel.h"
#include "client/quiz/TimeLeftLabel.h"
#include "client/quiz/WrappingRadioButton.h"

namespace orvane::client {
namespace {

// The picture frame beside the statement: pictures are fitted into it, keeping their proportions.
constexpr int kPictureWidth = 260;
constexpr int kPictureHeight = 195;
// Test texts read a little larger than the menus and buttons; the statement larger still.
constexpr double kBaseTextScale = 1.15;
constexpr double kStatementScale = 1.3;
constexpr double kClockScale = 1.3;

QScrollArea* PlainScrollArea(const char* name) {
  auto* area = new QScrollArea;
  area->setObjectName(name);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return area;
}

/// Paints the check list's entries as usual but leaves every click and key to the test window,
/// which toggles an entry's mark itself and records the answer.
class WindowTogglesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                   const QModelIndex&) override {
    return false;
  }
};

void Describe(QWidget* widget, const QString& name, const QString& description) {
  widget->setAccessibleName(name);
  widget->setAccessibleDescription(description);
}

}  // namespace

QuizForm::QuizForm(QMainWindow& window) : m_window(window), m_baseFont(window.font()) {
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  BuildHeader(*central);
  navigator = new QuestionNavigator;
  BuildQuestionFrame();
  BuildAnswerArea(window);
  layout->addWidget(header);
  layout->addWidget(navigator);
  layout->addWidget(qFrame, 1);
  layout->addWidget(answerScroll, 1);
  BuildButtons(*central);
  limitLabel = new QLabel("0", central);
  limitLabel->setObjectName("LimitLabel");
  limitLabel->hide();
  window.setCentralWidget(central);
  BuildStatusBar(window);
  BuildMenus(window);
  NameForScreenReaders();
  SetStatementNarrow(false);
  ApplyTextScale(1.0);
}

void QuizForm::BuildHeader(QWidget& central) {
  header = new QWidget(&central);
  header->setObjectName("Header");
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  progress = new QProgressBar;
  progress->setObjectName("Progress");
  progress->setFormat("%v of %m answered");
  progress->setTextVisible(true);
  progress->setMaximumWidth(260);
  savingNotice = new QLabel("Saving...");
  savingNotice->setObjectName("SavingNotice");
  savingNotice->hide();
  timeLeft = new TimeLeftLabel;
  timeLeft->setObjectName("TimeLeft");
  timeLeft->hide();
  row->addWidget(progress);
  row->addStretch();
  row->addWidget(savingNotice);
  row->addWidget(timeLeft);
}

void QuizForm::BuildQuestionFrame() {
  qFrame = new QGroupBox("Question");
  qFrame->setObjectName("QFrame");
  auto* row = new QHBoxLayout(qFrame);
  questionText = new ReadableLabel;
  questionText->setObjectName("QuestionText");
  questionText->setTextFormat(Qt::PlainText);
  questionText->setWordWrap(true);
  questionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  questionText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statementScroll = PlainScrollArea("StatementScroll");
  statementScroll->setWidget(questionText);
  wb = new HtmlView;
  wb->setObjectName("WB");
  wb->hide();

  pictureFrame = new QWidget;
  pictureFrame->setObjectName("PictureFrame");
  auto* pictureColumn = new QVBoxLayout(pictureFrame);
  pictureColumn->setContentsMargins(0, 0, 0, 0);
  qImage = new QLabel;
  qImage->setObjectName("QImage");
  qImage->setFixedSize(kPictureWidth, kPictureHeight);
  pictureProgress = new QProgressBar;
  pictureProgress->setObjectName("PictureProgress");
  pictureProgress->setRange(0, 100);
  pictureProgress->setFixedWidth(kPictureWidth);
  pictureProgress->hide();
  pictureColumn->addWidget(qImage);
  pictureColumn->addWidget(pictureProgress);
  pictureColumn->addStretch();

  row->addWidget(statementScroll, 1);
  row->addWidget(wb, 1);
  row->addWidget(pictureFrame, 0, Qt::AlignTop);
}

void QuizForm::BuildAnswerArea(QMainWindow& window) {
  auto* area = new QWidget;
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(0, 0, 0, 0);

  oFrame = new QGroupBox("Options");
  oFrame->setObjectName("OFrame");
  auto* optionLayout = new QVBoxLayout(oFrame);
  optionGroup = new QButtonGroup(&window);
  for (int index = 0; index < 5; ++index) {
    auto* option = new WrappingRadioButton;
    option->setObjectName(QString("Option%1").arg(index + 1));
    optionGroup->addButton(option, index + 1);
    optionLayout->addWidget(option);
    options[index] = option;
  }

  cFrame = new QGroupBox("Options - Check all that apply.");
  cFrame->setObjectName("CFrame");
  auto* checkLayout = new QVBoxLayout(cFrame);
  checkboxOpt = new QTreeWidget;
  checkboxOpt->setObjectName("CheckboxOpt");
  checkboxOpt->setColumnCount(1);
  checkboxOpt->setHeaderLabels({"Option"});
  checkboxOpt->setRootIsDecorated(false);
  checkboxOpt->setWordWrap(true);
  checkboxOpt->setMinimumHeight(120);
  checkboxOpt->setItemDelegate(new WindowTogglesDelegate(checkboxOpt));
  checkLayout->addWidget(checkboxOpt);

  frame1 = new QGroupBox("Answer");
  frame1->setObjectName("Frame1");
  auto* answerLayout = new QVBoxLayout(frame1);
  auto* prompt = new QLabel("Enter Answer Here:");
  answerFill = new QLineEdit;
  answerFill->setObjectName("AnswerFill");
  answerFillM = new QPlainTextEdit;
  answerFillM->setObjectName("AnswerFillM");
  answerFillM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  answerFillM->setMinimumHeight(120);
  prompt->setBuddy(answerFill);
  answerLayout->addWidget(prompt);
  answerLayout->addWidget(answerFill);
  // The essay box takes the room there is; a one-line answer stays at the top.
  answerLayout->addWidget(answerFillM, 1);
  answerLayout->addStretch(0);

  // The list and the essay box take the room there is; options keep their height at the top.
  column->addWidget(oFrame);
  column->addWidget(cFrame, 10);
  column->addWidget(frame1, 10);
  column->addStretch(1);
  answerScroll = PlainScrollArea("AnswerScroll");
  answerScroll->setWidget(area);
}

void QuizForm::BuildButtons(QWidget& central) {
  auto* buttons = new QHBoxLayout;
  previousQ = new QPushButton("<< &Previous");
  previousQ->setObjectName("PreviousQ");
  skipQ = new QPushButton("&Skip");
  skipQ->setObjectName("SkipQ");
  flagQ = new QPushButton("Fla&g for review");
  flagQ->setObjectName("FlagQ");
  flagQ->setCheckable(true);
  customBtn1 = new QPushButton("Custom 1");
  customBtn1->setObjectName("CustomBtn1");
  customBtn1->hide();
  customBtn2 = new QPushButton("Custom 2");
  customBtn2->setObjectName("CustomBtn2");
  customBtn2->hide();
  nextQ = new QPushButton("&Next >>");
  nextQ->setObjectName("NextQ");
  // The script buttons stand between going back and skipping, where authors place them.
  buttons->addWidget(previousQ);
  buttons->addWidget(customBtn1);
  buttons->addWidget(customBtn2);
  buttons->addWidget(skipQ);
  buttons->addWidget(flagQ);
  buttons->addStretch();
  buttons->addWidget(nextQ);
  static_cast<QVBoxLayout*>(central.layout())->addLayout(buttons);
}

void QuizForm::BuildStatusBar(QMainWindow& window) {
  auto* statusBar = new QStatusBar;
  statusBar->setObjectName("SB");
  statusBar->setSizeGripEnabled(true);
  statusPanel1 = new QLabel;
  statusPanel1->setObjectName("SBPanel1");
  statusPanel2 = new QLabel;
  statusPanel2->setObjectName("SBPanel2");
  statusBar->addWidget(statusPanel1, 1);
  statusBar->addWidget(statusPanel2, 1);
  window.setStatusBar(statusBar);
}

void QuizForm::BuildMenus(QMainWindow& window) {
  QMenu* file = window.menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  saveSession = file->addAction("&Save Session");
  saveSession->setObjectName("mnuSaveSession");
  saveSession->setVisible(false);
  chat = file->addAction("&Chat");
  chat->setObjectName("mnuChat");
  closeItem = file->addAction("C&lose");
  closeItem->setObjectName("mnuClose");
  // The picture opens its viewer from this item and from a click on itself.
  viewImage = window.menuBar()->addAction("&View Image");
  viewImage->setObjectName("mnuViewImage");
  // Alt+V is the picture's; the display choices take Alt+W.
  QMenu* view = window.menuBar()->addMenu("Vie&w");
  view->setObjectName("mnuView");
  largerText = view->addAction("&Larger Text");
  largerText->setObjectName("mnuLargerText");
  largerText->setCheckable(true);
  highContrast = view->addAction("&High Contrast");
  highContrast->setObjectName("mnuHighContrast");
  highContrast->setCheckable(true);
  QMenu* help = window.menuBar()->addMenu("&Help");
  help->setObjectName("mnuHelp");
  helpdesk = help->addAction("&Helpdesk");
  helpdesk->setObjectName("mnuHelpdesk");
}

void QuizForm::NameForScreenReaders() {
  // What has text of its own is named by it, as a sighted student reads it: the statement, the
  // options, the frames' captions, the status texts, the script buttons. Fixed names go only to
  // what shows no text, and the descriptions say what a control is for.
  Describe(header, "Test progress", "How far the test has come and the time left");
  Describe(progress, "Answered so far", "How many questions have an answer");
  Describe(timeLeft, {}, "The test's clock, counting down to the end of its time limit");
  Describe(savingNotice, {}, "The server has not yet confirmed what was sent");
  Describe(qFrame, {}, "The question shown now");
  Describe(statementScroll, "Question", "Scrolls when the question is long");
  Describe(questionText, {}, "The question");
  Describe(wb, "Question page", "The question as a page");
  Describe(pictureFrame, "Picture", "The picture of the question");
  Describe(qImage, "Picture of the question", "Click to open it at full size");
  Describe(pictureProgress, "Picture download", "How much of the picture has arrived");
  Describe(answerScroll, "Answer", "Where the answer is given");
  Describe(oFrame, {}, "Choose one option");
  for (QRadioButton* option : options) Describe(option, {}, "An option; choose one");
  Describe(cFrame, {}, "Check all that apply");
  Describe(checkboxOpt, "Options, check all that apply", "Space checks or clears an option");
  Describe(frame1, {}, "Type the answer");
  Describe(answerFill, "Enter Answer Here", "A one-line answer");
  Describe(answerFillM, "Enter Answer Here", "An answer of several lines; Enter starts a new line");
  Describe(previousQ, "Previous", "Goes back one question");
  Describe(skipQ, {}, "Skipped questions can be answered later");
  Describe(flagQ, {}, "Marks the question in the navigator, for you only; it is not sent anywhere");
  Describe(customBtn1, {}, "A button the test's author added");
  Describe(customBtn2, {}, "A button the test's author added");
  SetNextCaption("&Next >>");
  nextQ->setAccessibleDescription("Enter also presses this button");
  Describe(limitLabel, "Seconds left", "The time limit's seconds, for the test's scripts");
  Describe(statusPanel1, {}, "Status bar: messages of the test");
  Describe(statusPanel2, {}, "Status bar: how the picture download goes");
}

void QuizForm::SetNextCaption(const QString& caption) {
  nextQ->setText(caption);
  // "&Next >>" reads as "Next", not as its arrows.
  nextQ->setAccessibleName(QString(caption).remove('&').remove(">>").trimmed());
}

void QuizForm::SetPageShown(bool page) {
  m_pageShown = page;
  // Below a page the answer area is as tall as its options, as far as two fifths of the window
  // allow, and the page has the rest.
  const int answerHeight =
      answerScroll->widget()->sizeHint().height() + 2 * answerScroll->frameWidth();
  answerScroll->setMaximumHeight(page ? answerHeight : QWIDGETSIZE_MAX);
  answerScroll->setMinimumHeight(page ? std::min(answerHeight, m_window.height() * 2 / 5) : 0);
}

void QuizForm::SetStatementNarrow(bool withPicture) {
  pictureFrame->setVisible(withPicture);
}

QWidget* QuizForm::FirstAnswerControl() const {
  if (oFrame->isVisibleTo(&m_window)) {
    for (QRadioButton* option : options) {
      if (option->isVisibleTo(&m_window)) return option->isChecked() ? option : options[0];
    }
  }
  if (cFrame->isVisibleTo(&m_window)) return checkboxOpt;
  if (answerFill->isVisibleTo(&m_window) && frame1->isVisibleTo(&m_window)) return answerFill;
  if (answerFillM->isVisibleTo(&m_window) && frame1->isVisibleTo(&m_window)) return answerFillM;
  return nullptr;
}

void QuizForm::ApplyTextScale(double scale) {
  // The whole window follows the scale: header, navigator, buttons, status bar and menus; the
  // test's own texts read a little larger than those, the statement larger still.
  QFont whole = m_baseFont;
  whole.setPointSizeF(m_baseFont.pointSizeF() * scale);
  m_window.setFont(whole);
  // Menus open as windows of their own, which do not take their parent's font.
  for (QMenu* menu : m_window.findChildren<QMenu*>()) menu->setFont(whole);
  QFont test = whole;
  test.setPointSizeF(whole.pointSizeF() * kBaseTextScale);
  QFont statement = test;
  statement.setPointSizeF(test.pointSizeF() * kStatementScale);
  questionText->setFont(statement);
  for (QRadioButton* option : options) option->setFont(test);
  for (QWidget* box : std::initializer_list<QWidget*>{checkboxOpt, answerFill, answerFillM, wb}) {
    box->setFont(test);
  }
  QFont clock = whole;
  clock.setBold(true);
  clock.setPointSizeF(whole.pointSizeF() * kClockScale);
  timeLeft->setFont(clock);
  navigator->FitHeight();
  // The options below a page have grown or shrunk with the text.
  SetPageShown(m_pageShown);
}

void QuizForm::ApplyHighContrast(bool on) {
  m_window.setStyleSheet(
      on ? "QWidget { background: black; color: white; }"
           " QLineEdit, QPlainTextEdit, QTreeWidget, QTextBrowser { background: black;"
           " color: white; border: 1px solid white; }"
           " QPushButton { border: 2px solid white; padding: 3px 8px; }"
           " QPushButton:disabled { color: #9e9e9e; border-color: #9e9e9e; }"
           " *:focus { outline: 2px solid yellow; border-color: yellow; }"
           " QGroupBox { border: 1px solid white; margin-top: 1.2em; }"
           " QGroupBox::title { subcontrol-origin: margin; left: 6px; }"
           // The shapes of the controls stay in view: white rings and boxes, yellow marks.
           " QRadioButton::indicator, QTreeWidget::indicator { width: 0.9em; height: 0.9em;"
           " border: 2px solid white; background: black; }"
           " QRadioButton::indicator { border-radius: 0.55em; }"
           " QRadioButton::indicator:checked, QTreeWidget::indicator:checked {"
           " background: yellow; border-color: yellow; }"
           " QProgressBar { border: 2px solid white; background: black; color: white;"
           " text-align: center; }"
           " QProgressBar::chunk { background: #1565c0; }"
         : QString());
}

}  // namespace orvane::client
