#include "shell/exit_link.h"

namespace tt {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isHostName(const std::string& host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    bool label = false;
    for (char c : host) {
        if (isAlnum(c))
            label = true;
        else if (c != '.' && c != '-')
            return false;
    }
    return label && host.find("..") == std::string::npos;
}

bool isIpv6(const std::string& host) {
    if (host.find(':') == std::string::npos) return false;
    for (char c : host)
        if (!isHex(c) && c != ':' && c != '.') return false;
    return true;
}

bool isPort(const std::string& port) {
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool isAuthority(const std::string& authority) {
    std::string host;
    std::string rest;  // ":port" or empty
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos || !isIpv6(authority.substr(1, close - 1))) return false;
        rest = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (!isHostName(host)) return false;
        if (colon != std::string::npos) rest = authority.substr(colon);
    }
    return rest.empty() || (rest.front() == ':' && isPort(rest.substr(1)));
}

}  // namespace

std::optional<std::string> openableLink(const std::string& plainText) {
    static const char* space = " \t\r\n\f\v";
    const std::size_t first = plainText.find_first_not_of(space);
    if (first == std::string::npos) return std::nullopt;
    const std::string url = plainText.substr(first, plainText.find_last_not_of(space) - first + 1);
    if (url.size() > MaxLinkLength) return std::nullopt;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '\\') return std::nullopt;

    std::size_t start = 0;
    if (startsWithNoCase(url, "http://"))
        start = 7;
    else if (startsWithNoCase(url, "https://"))
        start = 8;
    else
        return std::nullopt;
    const std::size_t end = url.find_first_of("/?#", start);
    const std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos || !isAuthority(authority)) return std::nullopt;
    return url;
}

std::string cutLinkText(const std::string& text) {
    if (text.size() <= MaxLinkTextBytes) return text;
    std::size_t end = MaxLinkTextBytes;
    // Step back over continuation bytes, so that the cut does not split a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string quoteForLog(const std::string& text, std::size_t maxChars) {
    std::string out;
    for (unsigned char c : text) {
        const bool continuation = (c & 0xC0) == 0x80;
        if (out.size() >= maxChars && !continuation) {
            out += "...";
            break;
        }
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    return "\"" + out + "\"";
}

}  // namespace tt
