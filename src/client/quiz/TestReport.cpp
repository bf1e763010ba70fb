#include "client/quiz/TestReport.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "core/quiz/ReportPage.h"

namespace orvane::client {

namespace {

// The report opens wide enough for a statement line and tall enough for a few questions; it
// scrolls for the rest.
constexpr int kOpeningColumns = 72;
constexpr int kOpeningLines = 26;

}  // namespace

TestReport::TestReport(QWidget* parent) : QWidget(parent, kFixedWindowFlags) {
  setObjectName("TestReport");
  setWindowTitle("Test Summary");
  setAttribute(Qt::WA_DeleteOnClose);
  m_report = new QPlainTextEdit;
  m_report->setObjectName("Report");
  m_report->setReadOnly(true);
  // Read-only, but still a page the keyboard can move through and copy from.
  m_report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_report->setAccessibleName("Test Summary");
  m_report->setAccessibleDescription(
      "Your score and, when the test shows it, an account of every answer");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_report);
  resize(OpeningSize());
}

QSize TestReport::OpeningSize() const {
  const QFontMetrics metrics = m_report->fontMetrics();
  const QSize reading(metrics.averageCharWidth() * kOpeningColumns,
                      metrics.lineSpacing() * kOpeningLines);
  const QScreen* shown = screen();
  return shown == nullptr ? reading : reading.boundedTo(shown->availableGeometry().size() * 9 / 10);
}

void TestReport::GenerateReport(const orvane::Questions& quizDat, bool rType) {
  m_report->clear();
  m_report->appendHtml(FromWire(orvane::GenerateReportPage(Summary, quizDat, rType)));
  // The page is read from its start.
  m_report->moveCursor(QTextCursor::Start);
  show();
  BringToFront();
}

void TestReport::BringToFront() {
  raise();
  activateWindow();
  m_report->setFocus();
}

void TestReport::keyPressEvent(QKeyEvent* event) {
  // Esc is the close box; the read-only page leaves the key to its window.
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TestReport::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

}  // namespace orvane::client
