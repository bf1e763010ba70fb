/*
 * Checks that the HTML view turns navigation to a code: target into one CodeLinkClicked signal and
 * reports no other target. The signal carries the target with its first five characters removed.
 * Navigation never replaces the page that was written, and image resources are refused for file,
 * network and relative names.
 */
#include "client/platform/HtmlView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrl>

namespace orvane::client {
namespace {

// One row of the parameterised test: the target given to Navigate and the link text the signal
// should carry.
struct NavigationCase {
  const char* target;
  /// The link reported, or null when the navigation is left alone.
  const char* link;
};

class HtmlViewNavigationTest : public testing::TestWithParam<NavigationCase> {};

TEST_P(HtmlViewNavigationTest, OnlyCodeLinksAreReported) {
  HtmlView view;
  view.WriteHtml("<p>Page</p>");
  QSignalSpy links(&view, &HtmlView::CodeLinkClicked);
  view.Navigate(GetParam().target);
  if (GetParam().link == nullptr) {
    EXPECT_EQ(links.count(), 0);
  } else {
    ASSERT_EQ(links.count(), 1);
    // Argument 0 of the first recorded emission is the link text; "code:" gives an empty text but
    // still one emission.
    EXPECT_EQ(links.at(0).at(0).toString(), GetParam().link);
  }
  // Whatever the target, the written page stays in the view, so Navigate does not load it.
  EXPECT_TRUE(view.toPlainText().contains("Page"));
}

INSTANTIATE_TEST_SUITE_P(Targets, HtmlViewNavigationTest,
                         testing::Values(NavigationCase{"code:hint", "hint"},
                                         NavigationCase{"about:blank", nullptr},
                                         NavigationCase{"http://localhost/page.html", nullptr},
                                         // The first five characters go whatever they are.
                                         NavigationCase{"xcode:run", ":run"},
                                         NavigationCase{"code:", ""}));

TEST(HtmlViewTest, AClickedLinkIsReportedWithoutLeavingThePage) {
  HtmlView view;
  view.WriteHtml("<p>Page <a href=\"code:more\">more</a></p>");
  QSignalSpy links(&view, &HtmlView::CodeLinkClicked);
  // Emits anchorClicked directly, so no mouse event or layout is needed to reach the view's
  // handling of a click.
  emit view.anchorClicked(QUrl("code:more"));
  ASSERT_EQ(links.count(), 1);
  EXPECT_EQ(links.at(0).at(0).toString(), "more");
  EXPECT_TRUE(view.toPlainText().contains("Page"));
}

TEST(HtmlViewTest, APageReadsNoFileOrNetworkResource) {
  HtmlView view;
  for (const char* name : {"file:///etc/passwd", "http://127.0.0.1/picture.png", "picture.png"}) {
    // An invalid QVariant means no content came back: not for an absolute file path, a loopback
    // address or a bare relative name.
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl(name)).isValid()) << name;
  }
}

}  // namespace
}  // namespace orvane::client
