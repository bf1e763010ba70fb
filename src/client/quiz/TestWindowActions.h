#pragma once

#include <memory>
#include <string>

namespace orvane {
class Question;
}

namespace orvane::client {

/// What the script host asks of the test window itself; the run's rules it reaches through the
/// test run, and the controls through the form.
class TestWindowActions {
 public:
  virtual ~TestWindowActions() = default;

  virtual std::shared_ptr<orvane::Question> CurQ() = 0;
  virtual void DisplayQuestion(int qnumb) = 0;
  virtual void ClearOptions() = 0;
  virtual void SetLimitLabel(const std::string& seconds) = 0;
  virtual void StartLimitTimer() = 0;
  virtual void ScoreIt() = 0;
  virtual void RemoveAuthorization() = 0;
  /// Closes the window as the program does, without asking.
  virtual void CloseTestWindow() = 0;
  /// Saves the session on the server (with its clocks) and closes the window at once.
  virtual void SaveSessionAndClose() = 0;
  virtual void RetrieveImage(const std::string& fileName) = 0;
  /// Asks the server to stop a transfer; the picture learns which one its answer concerns.
  virtual void CancelTransmission() = 0;
};

}  // namespace orvane::client
