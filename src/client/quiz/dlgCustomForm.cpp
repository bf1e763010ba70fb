#include "client/quiz/dlgCustomForm.h"

#include <QCloseEvent>
#include <QPushButton>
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
    button->setGeometry(Pixels(orvane::CustomDialog::kButtonLeft), Pixels(buttons[index].top),
                        Pixels(orvane::CustomDialog::kButtonWidth),
                        Pixels(orvane::CustomDialog::kButtonHeight));
    button->show();
  }
  setFixedSize(Pixels(orvane::CustomDialog::kWidth), Pixels(model.Height()));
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
  connect(button, &QPushButton::clicked, this, [this, number] {
    if (m_buttonClicked) m_buttonClicked(number);
  });
  return button;
}

}  // namespace orvane::client
