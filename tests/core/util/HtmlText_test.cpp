/*
 * Checks that HtmlToPlainText drops tags and the content of style and script elements, folds
 * whitespace runs into single spaces and trims the ends.
 */
#include "core/util/HtmlText.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(HtmlTextTest, ReadsThePageAsItsText) {
  struct Row {
    const char* html;
    const char* text;
  };
  // "&#233;" and "&#xE9;" become the single byte 0xE9, while "&#300;", "&#;" and unknown names
  // stay as written. An unclosed script drops all text after it.
  const Row rows[] = {
      {"<html><body><h1>Title</h1><p>Body text</p></body></html>", "Title Body text"},
      {"a<br>b", "a b"},
      {"  spread\r\n   over\tlines  ", "spread over lines"},
      {"Fish &amp; chips &lt;3 &quot;yes&quot; it&#39;s &#233;t&#xE9;",
       "Fish & chips <3 \"yes\" it's \xE9t\xE9"},
      {"<style>p { color: red }</style><script>var a = '<b>';</script>Shown", "Shown"},
      {"<a href=\"code:hint\">Hint</a>", "Hint"},
      {"5 < 6 and &unknown; &#300; &#;", "5 < 6 and &unknown; &#300; &#;"},  // left as written
      {"<p>unclosed <script>never ends", "unclosed"},
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(HtmlToPlainText(row.html), row.text) << row.html;
  }
}

}  // namespace
}  // namespace orvane
