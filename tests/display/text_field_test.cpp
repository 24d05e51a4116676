// Text fields: plain text and HTML content, the plain text an HTML fragment shows, the size cap.
#include <gtest/gtest.h>

#include <QString>

#include "platform/display/text_field.h"

namespace tt::test {
namespace {

TEST(HtmlToPlainText, ShowsWhatADocumentWouldShow) {
    struct {
        const char* html;
        const char* plain;
    } cases[] = {
        {"<b>Piano</b> keys", "Piano keys"},
        {"one<br>two", "one\ntwo"},
        {"<p>a</p><p>b</p>", "a\nb"},
        {"caf&eacute; &amp; tea&nbsp;time", "café & tea time"},
        {"<img src=\"file:///etc/passwd\">", "\xEF\xBF\xBC"},  // an object placeholder, nothing loaded
        {"<script>x()</script>plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(htmlToPlainText(c.html), c.plain) << c.html;
}

TEST(TextFieldContent, SwitchesBetweenPlainAndHtml) {
    TextDef style;
    style.html = true;
    style.text = "<i>Hello</i>";
    style.box = {0, 0, 100, 20};
    TextField t(style);
    EXPECT_TRUE(t.isHtml());
    EXPECT_EQ(t.plainText(), "Hello");
    t.setText("<i>raw</i>");
    EXPECT_FALSE(t.isHtml());
    EXPECT_EQ(t.plainText(), "<i>raw</i>");
    t.setHtml("<u>link</u>");
    EXPECT_EQ(t.content(), "<u>link</u>");
    EXPECT_EQ(t.plainText(), "link");
    EXPECT_TRUE(t.hitTestLocal({50, 10}));
    EXPECT_FALSE(t.hitTestLocal({150, 10}));
}

TEST(TextFieldContent, HtmlIsCutAtSixteenKilobytesOnACharacterBoundary) {
    std::string html;
    while (html.size() < 20000) html += "é";  // two bytes each
    html.insert(0, "x");                       // so that 16384 falls inside a character
    TextField t(TextDef{});
    t.setHtml(html);
    EXPECT_LE(t.content().size(), 16384u);
    EXPECT_GE(t.content().size(), 16383u);
    EXPECT_EQ(QString::fromStdString(t.content()).toStdString(), t.content());  // valid UTF-8
    EXPECT_EQ(t.plainText(), t.content());
}

}  // namespace
}  // namespace tt::test
