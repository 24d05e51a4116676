/*
 * Builds a Google Play developer page address, with the id percent-encoded byte by byte as the
 * query value.
 */
#include "shell/developer_page.h"

namespace tt {

std::string percentEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Unsigned, so that a byte above 0x7F cannot give a negative index into hex.
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string developerPageUrl(const std::string& developerId) {
    return "https://play.google.com/store/apps/dev?id=" + percentEncode(developerId);
}

}  // namespace tt
