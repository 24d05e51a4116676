// Any HTML set on a text field gives a plain text and draws, in bounded time, loading nothing:
// the promotional link texts arrive as HTML from a server we do not control.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>

#include "platform/display/text_field.h"
#include "platform/render/text_painter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the field's box and direction; the rest is the HTML.
    const unsigned char pick = size > 0 ? data[0] : 0;
    const std::string html =
        size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string();

    tt::TextDef style;
    style.html = true;
    style.size = 8 + (pick & 0x0F) * 2;
    style.box = {10, 10, (pick & 0x10) ? 0.0 : 220.0, 60};
    style.rightToLeft = (pick & 0x20) != 0;
    style.align = (pick & 0x40) ? tt::TextDef::Align::Centre : tt::TextDef::Align::Left;
    tt::TextField field(style);
    field.setHtml(html);
    if (field.content().size() > html.size()) __builtin_trap();

    static tt::TextPainter painter;  // kept between inputs, as the renderer keeps its layouts
    QImage image(240, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QRectF extent = painter.extent(field.style(), field.content(), true);
    if (!(extent.width() >= 0) || !(extent.height() >= 0)) __builtin_trap();
    painter.draw(p, field.style(), field.content(), true);
    return 0;
}
