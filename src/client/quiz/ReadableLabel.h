#pragma once

#include <QLabel>

namespace orvane::client {

/// A label whose text a screen reader can read as text, not only as a name: by character, word
/// or line, and from the start again (the text interface an assistive technology's reading
/// commands use). The test window's statement is one, so a long question is read like a page.
class ReadableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ReadableLabel(QWidget* parent = nullptr);
};

}  // namespace orvane::client
