#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace orvane {
class Questions;
}

namespace orvane::client {

/// The window "Test Summary": the score summary and, when the test asks for it, an account of
/// every answer. It stays until the user closes it; what its closing closes is the application's
/// to decide.
class TestReport : public QWidget {
  Q_OBJECT

 public:
  explicit TestReport(QWidget* parent = nullptr);

  /// The summary built when the test was scored; set before GenerateReport.
  std::string Summary;
  /// Fills the report, listing the questions when rType is set, and shows the window.
  void GenerateReport(const orvane::Questions& quizDat, bool rType);

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPlainTextEdit* m_report = nullptr;
};

}  // namespace orvane::client
