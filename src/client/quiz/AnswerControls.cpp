/*
 * Moves a question's options and its answer so far into the test window's controls, and back
 * again. ShowFrames chooses which frames are visible for the question's type, ShowOptions and
 * ShowAnswer fill them, and Read writes what the controls hold back into the question. Typed and
 * essay answers become text in CurrentAnswer2, check lists become the checked texts, and any other
 * type becomes the number of the checked option button. Text passes through FromWire and ToWire,
 * and essays also convert their line ends between LF and CR LF.
 */
#include "client/quiz/AnswerControls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <cstdint>
#include <vector>

#include "client/platform/HtmlView.h"
#include "client/platform/WireText.h"
#include "client/quiz/QuizForm.h"
#include "core/quiz/AnswerKey.h"
#include "core/quiz/Question.h"

namespace orvane::client {
namespace {

/// A caption shown as it is: an "&" in an option text is not a keyboard shortcut.
QString PlainCaption(const std::string& text) {
  // Doubling the ampersand makes the button show it as a literal character, so "Salt & pepper" is
  // set as "Salt && pepper".
  return FromWire(text).replace("&", "&&");
}

/// The multi-line box ends lines with LF; answers keep the CR LF of the wire.
std::string MultiLineToWire(QString text) {
  // The text arrives by value, so the replace only changes this copy. For example, "a\nb" is sent
  // as the bytes "a\r\nb".
  return ToWire(text.replace("\n", "\r\n"));
}

QString MultiLineFromWire(const std::string& text) {
  // Reverses MultiLineToWire, so an answer read from the box and shown again keeps the same lines.
  return FromWire(text).replace("\r\n", "\n");
}

}  // namespace

void AnswerControls::ShowOptions(const orvane::Question& question) {
  // The non-empty options are counted first, so each description can give the total. The options
  // need not be consecutive.
  int shown = 0;
  for (int number = 1; number <= 5; ++number) {
    if (!question.OptionByNumber(number).empty()) ++shown;
  }
  // Only visible options advance place. With options 1, 2 and 4 filled in, option 4 is described
  // as "Option 3 of 3".
  int place = 0;
  for (int number = 1; number <= 5; ++number) {
    const std::string text = question.OptionByNumber(number);
    QRadioButton* option = m_form.options[number - 1];
    // An empty option still has its text set, to an empty caption, so nothing from the previous
    // question remains on a hidden button.
    option->setVisible(!text.empty());
    // The caption is the option's accessible name; where it stands among the others is told.
    option->setText(PlainCaption(text));
    if (!text.empty()) {
      option->setAccessibleDescription(QString("Option %1 of %2").arg(++place).arg(shown));
    }
  }
}

void AnswerControls::ShowAnswer(const orvane::Question& question) {
  if (question.Qtype() == orvane::Question::kTypedAnswer) {
    m_form.answerFill->setText(FromWire(question.CurrentAnswer2()));
  } else if (question.Qtype() == orvane::Question::kEssay) {
    m_form.answerFillM->setPlainText(MultiLineFromWire(question.CurrentAnswer2()));
  } else if (question.Qtype() == orvane::Question::kCheckAll) {
    FillCheckList(question);
  }
}

void AnswerControls::FillCheckList(const orvane::Question& question) {
  // The list is emptied first, so rows from the previous question never mix with this one's.
  m_form.checkboxOpt->clear();
  const std::vector<orvane::CheckListRow> rows =
      orvane::CheckListRows(question.Option1(), question.CurrentAnswer2());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    auto* item = new QTreeWidgetItem(m_form.checkboxOpt, {FromWire(rows[index].text)});
    // The tag uses the zero-based row index, so the first row is "Option-0".
    item->setData(0, Qt::UserRole, QString("Option-%1").arg(index));
    // Checkable, so a screen reader says "checked" or "not checked"; the list's delegate leaves
    // clicks to the window, which toggles the mark itself, so the box and the text act alike.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, rows[index].checked ? Qt::Checked : Qt::Unchecked);
  }
}

bool AnswerControls::ShowFrames(const orvane::Question* question) {
  // Every answer frame is hidden and the page view switched off before the question's own frames
  // are shown. With no question, only the statement stays visible.
  m_form.oFrame->hide();
  m_form.frame1->hide();
  m_form.cFrame->hide();
  m_form.wb->hide();
  m_form.answerFill->hide();
  m_form.answerFillM->hide();
  m_form.statementScroll->show();
  m_form.SetPageShown(false);
  if (question == nullptr) return true;
  bool known = true;
  switch (question->Qtype()) {
    case orvane::Question::kSingleChoice:
      m_form.oFrame->show();
      break;
    case orvane::Question::kTypedAnswer:
      m_form.frame1->show();
      m_form.answerFill->show();
      break;
    case orvane::Question::kEssay:
      m_form.frame1->show();
      m_form.answerFillM->show();
      break;
    case orvane::Question::kCheckAll:
      m_form.cFrame->show();
      break;
    default:
      // An unknown type still gets the option buttons, so the user sees something to answer with,
      // and the false result tells the caller about it.
      m_form.oFrame->show();
      known = false;
      break;
  }
  // A question shown as HTML swaps the statement for the page view, and hides frame1 even when its
  // type has just shown it.
  if (question->DispInHTML() == 1) {
    m_form.statementScroll->hide();
    m_form.wb->show();
    m_form.frame1->hide();
    m_form.SetPageShown(true);
  }
  return known;
}

void AnswerControls::ClearOptions() {
  // Unchecking one button of an exclusive group is refused; the group lets go for a moment.
  QButtonGroup* group = m_form.options[0]->group();
  group->setExclusive(false);
  for (QRadioButton* option : m_form.options) option->setChecked(false);
  // Exclusivity comes back straight away, so the user can still check only one button.
  group->setExclusive(true);
}

void AnswerControls::Read(orvane::Question& question) const {
  switch (question.Qtype()) {
    case orvane::Question::kTypedAnswer:
      question.SetCurrentAnswer2(ToWire(m_form.answerFill->text()));
      // Text answers carry no option number, so CurrentAnswer is reset to 0.
      question.SetCurrentAnswer(0);
      break;
    case orvane::Question::kEssay:
      question.SetCurrentAnswer2(MultiLineToWire(m_form.answerFillM->toPlainText()));
      question.SetCurrentAnswer(0);
      break;
    case orvane::Question::kCheckAll: {
      std::vector<orvane::CheckListRow> rows;
      // Rows are read back in list order with their texts converted to the code page, and
      // CheckedTexts builds the answer from the checked ones.
      for (int index = 0; index < m_form.checkboxOpt->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = m_form.checkboxOpt->topLevelItem(index);
        rows.push_back({ToWire(item->text(0)), item->checkState(0) == Qt::Checked});
      }
      question.SetCurrentAnswer2(orvane::CheckedTexts(rows));
      question.SetCurrentAnswer(0);
      break;
    }
    default:
      // All five buttons are checked in turn. If several are checked, the highest number wins. If
      // none is, CurrentAnswer keeps its previous value.
      for (int number = 1; number <= 5; ++number) {
        if (m_form.options[number - 1]->isChecked()) {
          question.SetCurrentAnswer(static_cast<std::int16_t>(number));
        }
      }
      break;
  }
}

void AnswerControls::Toggle(QTreeWidgetItem& item) {
  // Any state other than Checked, including partially checked, becomes Checked.
  item.setCheckState(0, item.checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace orvane::client
