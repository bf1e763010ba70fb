#include "client/platform/HtmlView.h"

#include <QUrl>

namespace orvane::client {

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { Navigate(url.toString(QUrl::None)); });
}

void HtmlView::WriteHtml(const QString& html) {
  clear();
  setHtml(html);
}

void HtmlView::BlankHtml() {
  clear();
}

void HtmlView::Navigate(const QString& target) {
  if (target == "about:blank" || !target.contains("code:")) return;
  emit CodeLinkClicked(target.mid(5));
}

QVariant HtmlView::loadResource(int /*type*/, const QUrl& /*name*/) {
  // A page from the server must not read the workstation's files or reach the network.
  return {};
}

}  // namespace orvane::client
