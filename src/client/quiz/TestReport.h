#pragma once

#include <QWidget>
#include <string>

class QPlainTextEdit;

namespace orvane {
class Questions;
}

namespace orvane::client {

/// A student's result after a test (the window "Test Summary"): the score summary and, when the
/// test asks for it, an account of every answer, as a formatted page with a mark beside every
/// question (the core's `ReportPage`). It stays until the user closes it (Esc closes it too);
/// what its closing closes is the application's to decide.
class TestReport : public QWidget {
  Q_OBJECT

 public:
  explicit TestReport(QWidget* parent = nullptr);

  /// The summary built when the test was scored; set before GenerateReport.
  std::string Summary;
  /// Fills the report, listing the questions when rType is set, and shows the window in front.
  void GenerateReport(const orvane::Questions& quizDat, bool rType);
  /// Puts the window in front of the others and gives it the keyboard.
  void BringToFront();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  /// A reading size for the report's text, within the screen the window opens on.
  QSize OpeningSize() const;

  QPlainTextEdit* m_report = nullptr;
};

}  // namespace orvane::client
