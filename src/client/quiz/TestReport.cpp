#include "client/quiz/TestReport.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "client/platform/WindowFlags.h"
#include "client/platform/WireText.h"
#include "core/quiz/ReportText.h"

namespace orvane::client {

TestReport::TestReport(QWidget* parent) : QWidget(parent, kFixedWindowFlags) {
  setObjectName("TestReport");
  setWindowTitle("Test Summary");
  setAttribute(Qt::WA_DeleteOnClose);
  m_report = new QPlainTextEdit;
  m_report->setObjectName("Report");
  m_report->setReadOnly(true);
  m_report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_report);
  setFixedSize(520, 420);
}

void TestReport::GenerateReport(const orvane::Questions& quizDat, bool rType) {
  // The text box ends its lines itself; a CR left in would show as a second line end.
  m_report->setPlainText(
      FromWire(orvane::GenerateReportText(Summary, quizDat, rType)).replace("\r\n", "\n"));
  show();
}

void TestReport::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

}  // namespace orvane::client
