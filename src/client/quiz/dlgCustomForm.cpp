#include "client/quiz/dlgCustomForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "client/platform/WireText.h"
#include "core/script/CustomDialog.h"

namespace orvane::client {
namespace {

constexpr int kTwipsPerPixel = 15;

int Pixels(int twips) {
  return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

}  // namespace

dlgCustomForm::dlgCustomForm(int dialogId, std::function<void(int button)> buttonClicked,
                             std::function<void()> closedByUser, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_dialogId(dialogId),
      m_buttonClicked(std::move(buttonClicked)),
      m_closedByUser(std::move(closedByUser)) {
  setObjectName("dlgCustomForm");
  setAccessibleDescription("A question from the test; choose one of its buttons");
  setWindowModality(Qt::NonModal);
}

void dlgCustomForm::Follow(const orvane::CustomDialog& model) {
  setWindowTitle(FromWire(model.Title()));
  const std::vector<orvane::CustomDialog::Button>& buttons = model.Buttons();
  // Buttons are reused rather than rebuilt: a script run by a button's own click may add
  // buttons, and that button must not be deleted while its click is being handled.
  while (m_buttons.size() > buttons.size()) {
    QPushButton* extra = m_buttons.back();
    m_buttons.pop_back();
    extra->hide();
    extra->setObjectName({});
    extra->deleteLater();
  }
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    const int number = static_cast<int>(index) + 1;
    QPushButton* button =
        index < m_buttons.size() ? m_buttons[index] : m_buttons.emplace_back(AddButton(number));
    button->setText(FromWire(buttons[index].caption));
    button->setAccessibleName(button->text());
  }
  // The buttons stand where the script's dialog puts them; a caption longer than the dialog's
  // standard button widens every button and the window with them, so no caption is cut off.
  const int left = Pixels(orvane::CustomDialog::kButtonLeft);
  const int standardWidth = Pixels(orvane::CustomDialog::kButtonWidth);
  int buttonWidth = standardWidth;
  for (const QPushButton* button : m_buttons) {
    buttonWidth = std::max(buttonWidth, button->sizeHint().width());
  }
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    m_buttons[index]->setGeometry(left, Pixels(buttons[index].top), buttonWidth,
                                  Pixels(orvane::CustomDialog::kButtonHeight));
    m_buttons[index]->show();
  }
  // The model's height is the window's outer height, its title bar and borders included (the
  // load height less one gap); the window system adds its own frame round what is set here.
  constexpr int kFrameHeight = orvane::CustomDialog::kLoadHeight - orvane::CustomDialog::kButtonGap;
  setFixedSize(Pixels(orvane::CustomDialog::kWidth) + buttonWidth - standardWidth,
               Pixels(model.Height() - kFrameHeight));
}

void dlgCustomForm::showEvent(QShowEvent* event) {
  // The keyboard starts on the first choice; Tab moves down the column.
  if (!m_buttons.empty()) m_buttons.front()->setFocus();
  QWidget::showEvent(event);
}

void dlgCustomForm::keyPressEvent(QKeyEvent* event) {
  // Esc is the close box: the dialog hides without an answer.
  if (event->matches(QKeySequence::Cancel)) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void dlgCustomForm::closeEvent(QCloseEvent* event) {
  // The window is only hidden, so a later "Show" finds it as the script left it.
  event->ignore();
  hide();
  if (m_closedByUser) m_closedByUser();
}

QPushButton* dlgCustomForm::AddButton(int number) {
  auto* button = new QPushButton(this);
  button->setObjectName(QString("Button%1").arg(number));
  // Enter on the focused choice presses it, as Space does.
  button->setAutoDefault(true);
  button->setAccessibleDescription("Answers the dialog with this choice");
  connect(button, &QPushButton::clicked, this, [this, number] {
    if (m_buttonClicked) m_buttonClicked(number);
  });
  return button;
}

}  // namespace orvane::client
