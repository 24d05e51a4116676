#include "text_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "text_key.h"

namespace tt {

namespace {

constexpr std::size_t MaxLayouts = 512;

// A text document for content from outside: images, style sheets and every other resource it
// names resolve to nothing, so showing HTML never reads a file or the network.
class SealedTextDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QTextOption optionFor(const TextDef& style) {
    QTextOption option;
    // Left and right mean the box's edges, also for right-to-left text.
    switch (style.align) {
        case TextDef::Align::Left: option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
        case TextDef::Align::Centre: option.setAlignment(Qt::AlignHCenter); break;
        case TextDef::Align::Right: option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    }
    option.setTextDirection(style.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(style.box.width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return option;
}

// How far glyphs may reach past the lines' boxes (accents, descenders, italics): a quarter of the
// text's size.
double glyphAllowance(const TextDef& style) {
    return std::isfinite(style.size) ? std::abs(style.size) * 0.25 : 6;
}

// Where a text may draw, in its local units: its box and the glyph allowance around it. A box side
// of 0 does not bound that direction (the lines are as wide, or as many, as the text).
QRectF clipOf(const TextDef& style) {
    constexpr double Far = 1e9;
    const double pad = glyphAllowance(style);
    const QRectF box(style.box.x, style.box.y, style.box.width, style.box.height);
    const double left = box.width() > 0 ? box.left() - pad : -Far;
    const double right = box.width() > 0 ? box.right() + pad : Far;
    const double top = box.height() > 0 ? box.top() - pad : -Far;
    const double bottom = box.height() > 0 ? box.bottom() + pad : Far;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

struct TextPainter::Layout {
    std::unique_ptr<QTextLayout> text;
    std::unique_ptr<QTextDocument> document;
    std::uint64_t lastUse = 0;
};

TextPainter::TextPainter() = default;
TextPainter::~TextPainter() = default;

QFont TextPainter::fontFor(const TextDef& style) {
    QFont font(QString::fromStdString(style.font));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::isfinite(style.size) ? style.size : 24))));
    font.setBold(style.bold);
    // Unhinted outlines scale evenly, so a layout made in stage units fits at every device scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QRectF TextPainter::extent(const TextDef& style, const std::string& content, bool html) {
    const QRectF box(style.box.x, style.box.y, std::max(0.0, style.box.width), std::max(0.0, style.box.height));
    if (content.empty()) return box;
    Layout& layout = layoutFor(style, content, html);
    QRectF used;
    if (layout.document) {
        used = QRectF(QPointF(0, 0), layout.document->size());
    } else if (layout.text) {
        used = layout.text->boundingRect();
        // Glyphs may reach a little past the line boxes (accents, italics).
        const double pad = glyphAllowance(style);
        used.adjust(-pad, -pad, pad, pad);
    }
    return box.united(used.translated(box.topLeft())).intersected(clipOf(style));
}

QRectF TextPainter::inkExtent(const TextDef& style, const std::string& content, bool html) {
    if (content.empty()) return {};
    Layout& layout = layoutFor(style, content, html);
    QRectF ink;
    auto addGlyphs = [&ink](const QTextLayout& lines, QPointF at) {
        for (const QGlyphRun& run : lines.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> origins = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < origins.size(); ++i) {
                const QRectF r = font.boundingRect(glyphs[i]);
                if (!r.isEmpty()) ink = ink.united(r.translated(origins[i] + at));
            }
        }
    };
    if (layout.document) {
        layout.document->size();  // lays the document out
        for (QTextBlock block = layout.document->begin(); block.isValid(); block = block.next()) {
            if (const QTextLayout* lines = block.layout()) addGlyphs(*lines, lines->position());
        }
    } else if (layout.text) {
        addGlyphs(*layout.text, QPointF(0, 0));
    }
    return ink.isNull() ? QRectF() : ink.translated(style.box.x, style.box.y);
}

TextPainter::Layout& TextPainter::layoutFor(const TextDef& style, const std::string& content, bool html) {
    const std::string key = textKey(style, content, html);
    auto& slot = m_layouts[key];
    if (!slot) {
        if (m_layouts.size() > MaxLayouts) {
            // Forget the half that was used least recently.
            std::vector<std::uint64_t> uses;
            for (const auto& [k, v] : m_layouts) {
                if (v) uses.push_back(v->lastUse);
            }
            std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
            const std::uint64_t cut = uses[uses.size() / 2];
            std::erase_if(m_layouts, [&](const auto& kv) { return kv.second && kv.second->lastUse < cut; });
        }
        auto& fresh = m_layouts[key];
        fresh = std::make_unique<Layout>();
        const QFont font = fontFor(style);
        const QTextOption option = optionFor(style);
        const double width = style.box.width > 0 ? style.box.width : 1e6;
        if (html) {
            fresh->document = std::make_unique<SealedTextDocument>();
            auto& doc = *fresh->document;
            doc.setDocumentMargin(0);
            doc.setDefaultFont(font);
            doc.setDefaultTextOption(option);
            doc.setUndoRedoEnabled(false);
            doc.setHtml(QString::fromStdString(content));
            doc.setTextWidth(style.box.width > 0 ? style.box.width : -1);
        } else {
            QString text = QString::fromStdString(content);
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            fresh->text = std::make_unique<QTextLayout>(text, font);
            auto& layout = *fresh->text;
            layout.setTextOption(option);
            layout.setCacheEnabled(true);
            auto lay = [&](double lineWidth) {
                layout.beginLayout();
                double y = 0;
                double widest = 0;
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(lineWidth);
                    line.setPosition(QPointF(0, y));
                    y += line.height();
                    widest = std::max(widest, line.naturalTextWidth());
                }
                layout.endLayout();
                return widest;
            };
            // Without a box width the lines are as wide as the widest one and start at box.x.
            const double widest = lay(width);
            if (style.box.width <= 0) lay(std::ceil(widest));
        }
        fresh->lastUse = ++m_clock;
        return *fresh;
    }
    slot->lastUse = ++m_clock;
    return *slot;
}

void TextPainter::draw(QPainter& painter, const TextDef& style, const std::string& content, bool html) {
    if (content.empty()) return;
    Layout& layout = layoutFor(style, content, html);
    const QColor colour = QColor::fromRgba(style.color);
    painter.save();
    // A text draws in its box, whatever it holds (an HTML text from outside may be long or large).
    painter.setClipRect(clipOf(style), Qt::IntersectClip);
    painter.translate(style.box.x, style.box.y);
    if (layout.document) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, colour);
        layout.document->documentLayout()->draw(&painter, context);
    } else if (layout.text) {
        painter.setPen(colour);
        layout.text->draw(&painter, QPointF(0, 0));
    }
    painter.restore();
}

}  // namespace tt
