/*
 * Reads and works a chat window by looking up its controls by object name on every call: the
 * transcript box "ChatArea", the member tree "UsersList" and the entry "Message". Nothing is
 * cached, so each read shows the window as it is at that moment.
 */
#include "support/client/ChatDriver.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace orvane::support {

QStringList ChatDriver::Lines() const {
  QStringList lines = m_window.findChild<QPlainTextEdit*>("ChatArea")->toPlainText().split('\n');
  // Splitting a transcript that starts with a newline yields an empty first entry: "\nhi\nyo"
  // gives "", "hi", "yo", and this leaves "hi", "yo".
  if (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
  return lines;
}

QStringList ChatDriver::Members() const {
  QStringList names;
  const auto* list = m_window.findChild<QTreeWidget*>("UsersList");
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    names << list->topLevelItem(row)->text(0);
  }
  return names;
}

QString ChatDriver::BoldMember() const {
  const auto* list = m_window.findChild<QTreeWidget*>("UsersList");
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    // The first bold row wins, and its name is read from column 0.
    if (list->topLevelItem(row)->font(0).bold()) return list->topLevelItem(row)->text(0);
  }
  return {};
}

void ChatDriver::Type(const QString& line) {
  auto* entry = m_window.findChild<QLineEdit*>("Message");
  entry->setText(line);
  // Return is sent as a real key press, so the entry's own Return handling runs just as it does
  // for a user.
  QTest::keyClick(entry, Qt::Key_Return);
}

bool ChatDriver::Select(const QString& member) {
  auto* list = m_window.findChild<QTreeWidget*>("UsersList");
  // An exact match on column 0 only, so "ann" does not select "anna".
  const QList<QTreeWidgetItem*> rows = list->findItems(member, Qt::MatchExactly, 0);
  if (rows.isEmpty()) return false;
  list->setCurrentItem(rows.first());
  return true;
}

QString ChatDriver::Entry() const {
  return m_window.findChild<QLineEdit*>("Message")->text();
}

}  // namespace orvane::support
