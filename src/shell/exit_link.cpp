/*
 * Checks web addresses taken from plain text and matches their hosts against a list. webAddress
 * trims the text, screens its characters and passes the authority to isAuthority, which checks the
 * host as a name or a bracketed IPv6 address, and then the port. openableLink builds on it: it
 * takes https only, gets the lower-case host from hostOf and looks for an equal entry in a list
 * such as parseLinkHosts makes from comma-separated text. cutLinkText and quoteForLog stand apart:
 * they shorten text without splitting a UTF-8 character.
 */
#include "shell/exit_link.h"

#include <algorithm>

namespace tt {

namespace {

// Only s is folded to lower case, so prefix must be given in lower case.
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

// A DNS name: labels of 1 to 63 letters, digits and hyphens, no hyphen at either end of a label,
// at most 253 characters, one trailing dot allowed.
bool isHostName(const std::string& name) {
    std::string host = name;
    if (!host.empty() && host.back() == '.') host.pop_back();
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    // The bound includes host.size() so that an empty last label is seen: "a.." loses one dot
    // above, and the "a." left fails here with length 0.
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string::npos) end = host.size();
        const std::size_t length = end - start;
        if (length == 0 || length > 63 || host[start] == '-' || host[end - 1] == '-') return false;
        for (std::size_t i = start; i < end; ++i)
            if (!isAlnum(host[i]) && host[i] != '-') return false;
        start = end + 1;
    }
    return true;
}

bool isIpv4(const std::string& s) {
    int parts = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t digits = 0;
        int value = 0;
        // Reads up to four digits, enough to notice a number that is too long while value stays at
        // 9999 or less.
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 4) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        // No leading zero: "010" could be read as octal.
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && s[i - digits] == '0')) return false;
        ++parts;
        if (i == s.size()) return parts == 4;
        if (s[i] != '.' || parts == 4) return false;
        ++i;
    }
}

// An IPv6 address as RFC 4291 writes it: eight groups of 1 to 4 hex digits, one "::" standing for
// one or more zero groups, the last two groups optionally written as an IPv4 address.
bool isIpv6(const std::string& s) {
    int groups = 0;
    bool gap = false;
    std::size_t i = 0;
    if (s.compare(0, 2, "::") == 0) {
        gap = true;
        i = 2;
    } else if (!s.empty() && s[0] == ':') {
        return false;
    }
    while (i < s.size()) {
        const std::size_t next = s.find(':', i);
        const std::string group = s.substr(i, next == std::string::npos ? std::string::npos : next - i);
        if (next == std::string::npos && group.find('.') != std::string::npos) {
            if (!isIpv4(group)) return false;
            groups += 2;
            break;
        }
        if (group.empty() || group.size() > 4) return false;
        for (char c : group)
            if (!isHex(c)) return false;
        ++groups;
        if (next == std::string::npos) break;
        i = next + 1;
        if (i < s.size() && s[i] == ':') {
            if (gap) return false;
            gap = true;
            ++i;
        } else if (i == s.size()) {
            return false;  // a single ':' at the end
        }
    }
    // The gap stands for at least one group, so at most seven may be written out; "::" alone
    // passes with none.
    return gap ? groups <= 7 : groups == 8;
}

bool isPort(const std::string& port) {
    // Five digits keep value within 99999. An empty port fails, so "host:" is refused, while
    // leading zeros pass.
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
    // An IPv6 address has colons of its own, so the brackets mark where the port may start:
    // "[::1]:80" gives "::1" and ":80".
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

std::optional<std::string> webAddress(const std::string& plainText) {
    static const char* space = " \t\r\n\f\v";
    const std::size_t first = plainText.find_first_not_of(space);
    if (first == std::string::npos) return std::nullopt;
    const std::string url = plainText.substr(first, plainText.find_last_not_of(space) - first + 1);
    if (url.size() > MaxLinkLength) return std::nullopt;
    static const std::string refused = "\"<>\\^`{|}";  // characters a URL must escape
    for (std::size_t i = 0; i < url.size(); ++i) {
        // Bytes from 0x80 up pass this loop, but isHostName refuses them, so they can only stand
        // after the authority.
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7F || refused.find(static_cast<char>(c)) != std::string::npos)
            return std::nullopt;
        // Each % needs two hex digits after it within the text; "%4" at the end is refused.
        if (c == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return std::nullopt;
    }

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

std::string hostOf(const std::string& address) {
    const std::size_t start = address.find("://");
    if (start == std::string::npos) return {};
    const std::size_t end = address.find_first_of("/?#", start + 3);
    std::string authority =
        address.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
    std::string host;
    if (!authority.empty() && authority.front() == '[')
        host = authority.substr(0, authority.find(']') + 1);
    else
        host = authority.substr(0, authority.find(':'));
    if (!host.empty() && host.back() == '.') host.pop_back();
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return host;
}

bool isLinkHostName(const std::string& name) {
    if (name.empty() || name.back() == '.' || !isHostName(name)) return false;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    for (std::size_t i = dot + 1; i < name.size(); ++i)
        if ((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= 'A' && name[i] <= 'Z')) return true;
    return false;
}

// Blank items are skipped, so an empty list succeeds with no hosts. On failure bad holds the item
// untrimmed, and out keeps the hosts read before it.
bool parseLinkHosts(const std::string& list, std::vector<std::string>& out, std::string& bad) {
    static const char* space = " \t\r\n\f\v";
    out.clear();
    std::size_t at = 0;
    while (at <= list.size()) {
        // Without a further comma the item runs to the end of the list, and at then passes
        // list.size(), which ends the loop.
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        at = comma + 1;
        const std::size_t first = item.find_first_not_of(space);
        if (first == std::string::npos) continue;
        std::string host = item.substr(first, item.find_last_not_of(space) - first + 1);
        for (char& c : host)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!isLinkHostName(host)) {
            bad = item;
            return false;
        }
        out.push_back(host);
    }
    return true;
}

std::optional<std::string> openableLink(const std::string& plainText, const std::vector<std::string>& hosts) {
    std::optional<std::string> address = webAddress(plainText);
    // webAddress accepts http as well, so the scheme is tested again here.
    if (!address || !startsWithNoCase(*address, "https://")) return std::nullopt;
    const std::string host = hostOf(*address);
    for (const std::string& listed : hosts) {
        if (listed.size() != host.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < host.size() && same; ++i) {
            char c = listed[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == host[i];
        }
        if (same) return address;
    }
    return std::nullopt;
}

std::string cutLinkText(const std::string& text) {
    if (text.size() <= MaxLinkTextBytes) return text;
    // text[end] is the first byte dropped. If it continues a character, end moves back to that
    // character's lead byte, and the whole character is left out.
    std::size_t end = MaxLinkTextBytes;
    // Step back over continuation bytes, so that the cut does not split a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The limit counts bytes of output. With maxChars 4, "abcéx" becomes "abcé...": the second byte of
// é is kept beyond the limit and x is not. Control characters turn into '?', so a line break in
// the text cannot split the log line.
std::string quoteForLog(const std::string& text, std::size_t maxChars) {
    std::string out;
    for (unsigned char c : text) {
        const bool continuation = (c & 0xC0) == 0x80;
        // Past the limit only the bytes that finish the last character (at most three) are kept.
        if (out.size() >= maxChars && (!continuation || out.size() >= maxChars + 3)) {
            out += "...";
            break;
        }
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    return "\"" + out + "\"";
}

}  // namespace tt
