#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QCloseEvent;
class QPushButton;

namespace orvane {
class CustomDialog;
}

namespace orvane::client {

/// A dialog window that a test's script builds and shows: its title and a column of buttons, as
/// the dialog's model holds them. It is never modal; the script that shows it waits in its own
/// loop.
class dlgCustomForm : public QWidget {
  Q_OBJECT

 public:
  /// buttonClicked gets the number (from 1) of a clicked button; the window stays up, since the
  /// engine hides it through the test window. closedByUser runs when the user closes the
  /// window, which then hides itself.
  dlgCustomForm(int dialogId, std::function<void(int button)> buttonClicked,
                std::function<void()> closedByUser, QWidget* parent = nullptr);

  int DialogID() const { return m_dialogId; }

  /// Rebuilds title and buttons from the model (called on show and on every change).
  void Follow(const orvane::CustomDialog& model);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* AddButton(int number);

  int m_dialogId;
  std::function<void(int button)> m_buttonClicked;
  std::function<void()> m_closedByUser;
  /// Button 1 at position 0.
  std::vector<QPushButton*> m_buttons;
};

}  // namespace orvane::client
