/*
 * An administrator's view of the people taking one test, fed by the server, with a box for a
 * message to all of them. ConnectToTest stores the test name and subscribes. Each AdminListenData
 * report is read into a progress record, turned into a row and handed to FeedListRows, which adds,
 * updates or removes the one row it concerns. SendMessage_Click sends the box's text to the stored
 * test and empties the box. Closing ends the subscription and emits Closed once.
 */
#include "client/admin/admTest.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "client/session/ClientSession.h"
#include "core/transport/Commands.h"

namespace orvane::client {
namespace {

// The list opens with room for a question's first words and about a dozen test takers.
constexpr int kListColumns = 100;
constexpr int kListLines = 14;

}  // namespace

admTest::admTest(ClientSession& session) : QDialog(nullptr, kFixedWindowFlags), m_session(session) {
  setObjectName("admTest");
  setAttribute(Qt::WA_DeleteOnClose);

  auto* frame = new QGroupBox("Users");
  frame->setObjectName("UsersFrame");
  frame->setAccessibleName("Users");
  frame->setAccessibleDescription("Everyone taking the test");
  m_sView = new QTreeWidget;
  m_sView->setObjectName("SView");
  m_sView->setColumnCount(static_cast<int>(orvane::ServerViewRow::kColumns));
  m_sView->setHeaderLabels({"User", "Q#", "Question", "Selected Option", "Is Correct", "Weight"});
  m_sView->setRootIsDecorated(false);
  m_sView->setUniformRowHeights(true);
  m_sView->setSelectionMode(QAbstractItemView::SingleSelection);
  // The average width turns character counts into pixels; for example, 100 characters at 7 pixels
  // each give a minimum width of 700 pixels.
  const int charWidth = m_sView->fontMetrics().averageCharWidth();
  // "User", "Q#", "Question", "Selected Option", "Is Correct"; "Weight" takes the rest.
  SizeColumns(*m_sView, 0, {16, 5, 32, 18, 11});
  m_sView->setMinimumSize(charWidth * kListColumns,
                          m_sView->fontMetrics().lineSpacing() * kListLines);
  m_sView->setAccessibleName("Test takers");
  m_sView->setAccessibleDescription(
      "Each test taker with the question he is on, his selected option, whether it is correct "
      "and its weight");
  // The rows stay in the order of arrival until a header is clicked.
  SortOnHeaderClick(*m_sView);
  // The row model is made after the list exists because it keeps a reference to it.
  m_rows = std::make_unique<FeedListRows<orvane::ServerViewRow>>(*m_sView);

  m_message = new QLineEdit;
  m_message->setObjectName("Message");
  m_message->setAccessibleName("Send Message");
  m_message->setAccessibleDescription("A message for everyone taking the test");
  m_sendMessage = new QPushButton("Send");
  m_sendMessage->setObjectName("SendMessage");
  m_sendMessage->setAccessibleName("Send");
  m_sendMessage->setAccessibleDescription("Sends the message to everyone taking the test");
  // Send stays disabled until the box holds text, and the textChanged handler below keeps it in
  // step.
  m_sendMessage->setEnabled(false);
  // Enter in the box sends, but never closes the view.
  m_sendMessage->setAutoDefault(false);
  auto* messageLabel = new QLabel("Send Message:");
  messageLabel->setBuddy(m_message);

  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(m_sView);
  auto* message = new QHBoxLayout;
  message->addWidget(messageLabel);
  message->addWidget(m_message, 1);
  message->addWidget(m_sendMessage);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addLayout(message);

  connect(m_message, &QLineEdit::textChanged, this,
          [this](const QString& text) { m_sendMessage->setEnabled(!text.isEmpty()); });
  // Return checks the button's state first, so an empty box sends nothing.
  connect(m_message, &QLineEdit::returnPressed, this, [this] {
    if (m_sendMessage->isEnabled()) SendMessage_Click();
  });
  connect(m_sendMessage, &QPushButton::clicked, this, &admTest::SendMessage_Click);
}

void admTest::ConnectToTest(const std::string& theTest) {
  // The test name is kept for the messages and for Test(), and the listen command takes it as its
  // target.
  m_cTest = theTest;
  m_session.SendData(orvane::kAdminListenTestCommand, m_cTest, "");
  setWindowTitle("Server View - " + FromWire(m_cTest));
  // The message box starts empty for this test.
  m_message->clear();
  show();
  raise();
  activateWindow();
}

void admTest::PhraseTestListenData(const std::string& kind, const std::string& data) {
  // Apply reports whether anything changed; that result is not needed here.
  m_rows->Apply(orvane::ReadFeedKind(kind),
                orvane::ShowTestProgressRecord(orvane::ReadTestProgressRecord(data)));
}

void admTest::SendMessage_Click() {
  // The test name goes as the target and the typed text as the data. Clearing the box then
  // disables Send through textChanged.
  m_session.SendData(orvane::kTestwideMessageCommand, m_cTest, ToWire(m_message->text()));
  m_message->clear();
}

void admTest::closeEvent(QCloseEvent* event) {
  event->accept();
  if (m_closed) return;
  m_closed = true;
  // An empty test with kEndListeningData ends the subscription that ConnectToTest started, and
  // m_closed limits it to one send.
  m_session.SendData(orvane::kAdminListenTestCommand, "", orvane::kEndListeningData);
  emit Closed();
}

}  // namespace orvane::client
