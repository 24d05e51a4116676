#pragma once

#include <string>

#include "display_object.h"

namespace tt {

// A named text field whose content code can set, as plain text or as HTML. HTML never loads any
// external resource.
class TextField : public DisplayObject {
public:
    explicit TextField(const TextDef& style);

    const TextDef& style() const { return m_style; }  // font, size, colour, box; text is the content
    void setText(const std::string& plain);
    void setHtml(const std::string& html);
    // The font family its lines are set in and the way they run, for a field whose language code
    // chooses (a status line in Arabic: "Noto Sans Arabic", right to left).
    void setWriting(const std::string& font, bool rightToLeft);
    bool isHtml() const { return m_style.html; }
    const std::string& content() const { return m_style.text; }  // plain text or HTML source
    const std::string& plainText() const { return m_plain; }

    Rect localBounds() const override;
    bool hitTestLocal(Point local) const override;

private:
    TextDef m_style;
    std::string m_plain;
};

// Plain text of an HTML fragment (as a text document would show it), loading nothing.
std::string htmlToPlainText(const std::string& html);

}  // namespace tt
