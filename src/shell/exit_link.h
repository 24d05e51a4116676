#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tt {

// Promotional link texts come from a server we do not control.
constexpr std::size_t MaxLinkLength = 2048;          // characters of an address we open
constexpr std::size_t MaxLinkTextBytes = 16 * 1024;  // of a link text shown

// The address that a link's plain text names, when the browser may be given it: after trimming
// surrounding white space, an absolute http or https URL with a host (a DNS name of labels of
// letters, digits and hyphens, or a bracketed IPv6 address), an optional port, no user name, no
// white space, control character or character a URL must escape (" < > \ ^ ` { | }), '%' only
// before two hex digits, and at most MaxLinkLength characters. Otherwise nothing.
std::optional<std::string> openableLink(const std::string& plainText);

// The text cut to at most MaxLinkTextBytes, at a UTF-8 character boundary.
std::string cutLinkText(const std::string& text);

// One line's worth of text for the debug log: control characters become '?', and a long text is
// shortened with "...".
std::string quoteForLog(const std::string& text, std::size_t maxChars = 80);

}  // namespace tt
