#pragma once

#include <string>

#include "platform/display/graphic.h"

namespace tt {

// Names the look of a text (content, font, size, colour, box, alignment, direction): two texts
// with the same name are laid out and drawn alike.
inline std::string textKey(const TextDef& style, const std::string& content, bool html) {
    std::string k;
    k.reserve(content.size() + style.font.size() + 96);
    k += style.font;
    k += '|' + std::to_string(style.size) + '|' + std::to_string(style.box.x) + ',' +
         std::to_string(style.box.y) + ',' + std::to_string(style.box.width) + ',' +
         std::to_string(style.box.height) + '|' + std::to_string(style.color) + '|';
    k += static_cast<char>('0' + static_cast<int>(style.align));
    k += style.bold ? 'b' : '-';
    k += style.rightToLeft ? 'r' : 'l';
    k += html ? 'h' : 'p';
    k += content;
    return k;
}

}  // namespace tt
