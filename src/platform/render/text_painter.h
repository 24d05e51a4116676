#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <QFont>
#include <QRectF>

#include "platform/display/graphic.h"

class QPainter;

namespace tt {

// Lays out and draws text in its box, in the painter's current (local) coordinates: plain text
// with wrapping, alignment and right-to-left shaping, or HTML through a text document that loads
// no resource of any kind. Drawing is clipped to the box, grown by a quarter of the text's size
// for glyphs that reach past their lines (a side of 0 does not bound). Layouts are kept between
// frames.
class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    void draw(QPainter& painter, const TextDef& style, const std::string& content, bool html);
    // Where the text draws, in local units: its box and whatever of the text falls outside it,
    // within the clip.
    QRectF extent(const TextDef& style, const std::string& content, bool html);
    // The ink of the text alone, in local units: the bounds of its glyphs as laid out in the box
    // (wrapped, aligned, shaped). Empty for no content.
    QRectF inkExtent(const TextDef& style, const std::string& content, bool html);
    static QFont fontFor(const TextDef& style);

private:
    struct Layout;
    Layout& layoutFor(const TextDef& style, const std::string& content, bool html);

    std::unordered_map<std::string, std::unique_ptr<Layout>> m_layouts;
    std::uint64_t m_clock = 0;
};

}  // namespace tt
