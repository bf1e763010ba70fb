#pragma once

#include <QString>
#include <QTextBrowser>

namespace orvane::client {

/// The embedded HTML view of the test window. It shows an HTML text and nothing more: it loads no
/// file or network resource the page names and follows no link. A link whose target is neither
/// "about:blank" nor free of "code:" is a script link, reported with the target's text after its
/// first five characters; every other link is left alone.
class HtmlView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit HtmlView(QWidget* parent = nullptr);

  /// Replaces the page with this HTML.
  void WriteHtml(const QString& html);
  /// Shows the empty page "about:blank".
  void BlankHtml();
  /// Follows a navigation to the target as a click on a link would.
  void Navigate(const QString& target);

  QVariant loadResource(int type, const QUrl& name) override;

 signals:
  /// A script link was clicked; link is the target without its first five characters.
  void CodeLinkClicked(const QString& link);
};

}  // namespace orvane::client
