#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace orvane::support {

/// The mnemonic letters (after "&") that more than one control of the window uses: its buttons,
/// labels with a buddy, group boxes and the items of its menu bar, one line per letter with the
/// captions that share it. Empty when each letter is used once.
std::vector<QString> RepeatedMnemonics(const QWidget& window);

/// The controls of the window a screen reader could not name or describe: every widget that
/// takes the keyboard and has no name as the accessibility interface reports it (a fixed one or
/// its own text), and every such widget and named panel or frame without a description. The parts
/// inside a combo box or a scrolled area are their control's own.
std::vector<QString> UndescribedControls(const QWidget& window);

/// Both of the above, each line saying which kind of fault it is.
std::vector<QString> AccessFaults(const QWidget& window);

}  // namespace orvane::support
