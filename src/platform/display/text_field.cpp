/*
 * Holds a field's content as plain text or capped HTML source, together with a plain rendering of
 * it. The setters keep both in step and call markChanged only when something differs.
 */
#include "text_field.h"

#include <QTextDocument>
#include <QVariant>

namespace tt {

namespace {

constexpr std::size_t kMaxHtml = 16 * 1024;  // bytes of HTML source kept

// A document that never fetches anything an HTML fragment refers to (images, style sheets).
class OfflineDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

std::string capped(const std::string& html) {
    if (html.size() <= kMaxHtml) return html;
    // html[n] is the first byte dropped; while it is a continuation byte, the cut would split a
    // character. A three-byte character starting at 16383 moves n from 16384 back to 16383, so it
    // is dropped whole.
    std::size_t n = kMaxHtml;
    while (n > 0 && (static_cast<unsigned char>(html[n]) & 0xC0) == 0x80) --n;  // keep whole UTF-8 characters
    return html.substr(0, n);
}

}  // namespace

std::string htmlToPlainText(const std::string& html) {
    OfflineDocument doc;
    doc.setHtml(QString::fromStdString(capped(html)));
    QString plain = doc.toPlainText();
    plain.replace(QChar::Nbsp, QLatin1Char(' '));
    return plain.toStdString();
}

TextField::TextField(const TextDef& style) : DisplayObject(Type::Text), m_style(style) {
    if (m_style.html) {
        m_style.text = capped(m_style.text);
        m_plain = htmlToPlainText(m_style.text);
    } else {
        m_plain = m_style.text;
    }
}

void TextField::setText(const std::string& plain) {
    // A field holding HTML goes on even when its source equals the new text, because the same
    // string now reads as plain text.
    if (!m_style.html && m_style.text == plain) return;
    m_style.html = false;
    m_style.text = plain;
    m_plain = plain;
    markChanged();
}

void TextField::setWriting(const std::string& font, bool rightToLeft) {
    if (m_style.font == font && m_style.rightToLeft == rightToLeft) return;
    m_style.font = font;
    m_style.rightToLeft = rightToLeft;
    markChanged();
}

void TextField::setHtml(const std::string& html) {
    std::string source = capped(html);
    // Compared after capping, since the stored source is capped too; an overlong source set twice
    // counts as unchanged.
    if (m_style.html && m_style.text == source) return;
    m_style.html = true;
    m_style.text = std::move(source);
    m_plain = htmlToPlainText(m_style.text);
    markChanged();
}

Rect TextField::localBounds() const {
    return m_style.box;
}

bool TextField::hitTestLocal(Point local) const {
    return m_style.box.contains(local);
}

}  // namespace tt
