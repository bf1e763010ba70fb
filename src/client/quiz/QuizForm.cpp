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
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/platform/HtmlView.h"

namespace orvane::client {
namespace {

// Widths of the statement with and without a picture beside it, in pixels (15 twips each).
constexpr int kNarrowStatementWidth = 6495 / 15;
constexpr int kWideStatementWidth = 9375 / 15;
constexpr int kPictureWidth = kWideStatementWidth - kNarrowStatementWidth;

QFont SizedFont(const QWidget& widget, int pointSize, bool bold = false) {
  QFont font = widget.font();
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace

QuizForm::QuizForm(QMainWindow& window) {
  BuildControls(window);
  BuildMenus(window);
}

void QuizForm::BuildControls(QMainWindow& window) {
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);

  // What is left of the time limit, always in view at the top while a limit runs.
  auto* header = new QHBoxLayout;
  header->addStretch();
  timeLeft = new QLabel;
  timeLeft->setObjectName("TimeLeft");
  timeLeft->setFont(SizedFont(*timeLeft, 14, true));
  timeLeft->hide();
  header->addWidget(timeLeft);
  layout->addLayout(header);

  qFrame = new QGroupBox("Question");
  qFrame->setObjectName("QFrame");
  auto* questionLayout = new QHBoxLayout(qFrame);
  questionText = new QLabel;
  questionText->setObjectName("QuestionText");
  questionText->setTextFormat(Qt::PlainText);
  questionText->setWordWrap(true);
  questionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  questionText->setFont(SizedFont(*questionText, 18));
  questionText->setMinimumHeight(160);
  wb = new HtmlView;
  wb->setObjectName("WB");
  wb->setMinimumHeight(160);
  wb->hide();
  qImage = new QLabel;
  qImage->setObjectName("QImage");
  qImage->setFixedSize(kPictureWidth, 160);
  qImage->setCursor(Qt::WhatsThisCursor);
  questionLayout->addWidget(questionText);
  questionLayout->addWidget(wb);
  questionLayout->addWidget(qImage, 0, Qt::AlignTop);
  layout->addWidget(qFrame);

  oFrame = new QGroupBox("Options");
  oFrame->setObjectName("OFrame");
  auto* optionLayout = new QVBoxLayout(oFrame);
  optionGroup = new QButtonGroup(&window);
  for (int index = 0; index < 5; ++index) {
    auto* option = new QRadioButton;
    option->setObjectName(QString("Option%1").arg(index + 1));
    option->setFont(SizedFont(*option, 12));
    optionGroup->addButton(option, index + 1);
    optionLayout->addWidget(option);
    options[index] = option;
  }
  layout->addWidget(oFrame);

  cFrame = new QGroupBox("Options - Check all that apply.");
  cFrame->setObjectName("CFrame");
  auto* checkLayout = new QVBoxLayout(cFrame);
  checkboxOpt = new QTreeWidget;
  checkboxOpt->setObjectName("CheckboxOpt");
  checkboxOpt->setColumnCount(1);
  checkboxOpt->setHeaderLabels({"Option"});
  checkboxOpt->setRootIsDecorated(false);
  checkLayout->addWidget(checkboxOpt);
  layout->addWidget(cFrame);

  frame1 = new QGroupBox("Answer");
  frame1->setObjectName("Frame1");
  auto* answerLayout = new QVBoxLayout(frame1);
  answerLayout->addWidget(new QLabel("Enter Answer Here:"));
  answerFill = new QLineEdit;
  answerFill->setObjectName("AnswerFill");
  answerFillM = new QPlainTextEdit;
  answerFillM->setObjectName("AnswerFillM");
  answerFillM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  answerLayout->addWidget(answerFill);
  answerLayout->addWidget(answerFillM);
  layout->addWidget(frame1);

  auto* buttons = new QHBoxLayout;
  previousQ = new QPushButton("<< &Previous");
  previousQ->setObjectName("PreviousQ");
  skipQ = new QPushButton("&Skip");
  skipQ->setObjectName("SkipQ");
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
  buttons->addStretch();
  buttons->addWidget(nextQ);
  layout->addLayout(buttons);

  limitLabel = new QLabel("0", central);
  limitLabel->setObjectName("LimitLabel");
  limitLabel->hide();

  window.setCentralWidget(central);
  auto* statusBar = new QStatusBar;
  statusBar->setObjectName("SB");
  statusBar->setSizeGripEnabled(false);
  statusPanel1 = new QLabel;
  statusPanel1->setObjectName("SBPanel1");
  statusPanel2 = new QLabel;
  statusPanel2->setObjectName("SBPanel2");
  statusBar->addWidget(statusPanel1, 1);
  statusBar->addWidget(statusPanel2, 1);
  window.setStatusBar(statusBar);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  SetStatementNarrow(false);
}

void QuizForm::BuildMenus(QMainWindow& window) {
  QMenu* file = window.menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  saveSession = file->addAction("&Save Session");
  saveSession->setObjectName("mnuSaveSession");
  saveSession->setVisible(false);
  // Chat channels come with their own windows; until then the item stays hidden.
  chat = file->addAction("&Chat");
  chat->setObjectName("mnuChat");
  chat->setVisible(false);
  closeItem = file->addAction("&Close");
  closeItem->setObjectName("mnuClose");
  // The picture opens its viewer from this item and from a click on itself.
  viewImage = window.menuBar()->addAction("&View Image");
  viewImage->setObjectName("mnuViewImage");
  QMenu* help = window.menuBar()->addMenu("&Help");
  help->setObjectName("mnuHelp");
  helpdesk = help->addAction("&Helpdesk");
  helpdesk->setObjectName("mnuHelpdesk");
}

void QuizForm::SetStatementNarrow(bool withPicture) {
  const int width = withPicture ? kNarrowStatementWidth : kWideStatementWidth;
  questionText->setFixedWidth(width);
  wb->setFixedWidth(width);
}

}  // namespace orvane::client
