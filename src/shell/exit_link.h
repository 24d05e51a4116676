#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tt {

// Promotional link texts come from a server we do not control.
constexpr std::size_t MaxLinkLength = 2048;          // characters of an address we open
constexpr std::size_t MaxLinkTextBytes = 16 * 1024;  // of a link text shown

// The web address that a link's plain text names: after trimming surrounding white space, an
// absolute http or https URL with a host (a DNS name of labels of letters, digits and hyphens, an
// IPv4 address, or a bracketed IPv6 address), an optional port, no user name, no white space,
// control character or character a URL must escape (" < > \ ^ ` { | }), '%' only before two hex
// digits, and at most MaxLinkLength characters. Otherwise nothing.
std::optional<std::string> webAddress(const std::string& plainText);

// The host of an address that webAddress gave: lower case, without a trailing dot (an IPv6
// address in its brackets).
std::string hostOf(const std::string& address);

// A name that a list of link hosts may hold: a DNS name (as above) with at least one dot and
// letters in its last label, so never an IP address or a bare name such as "localhost".
bool isLinkHostName(const std::string& name);

// A list of link hosts as a maker writes it: names separated by commas, white space around each
// and empty items ignored, each made lower case. False, with the first item that is not such a
// name in bad, otherwise.
bool parseLinkHosts(const std::string& list, std::vector<std::string>& out, std::string& bad);

// The address a promoted link may open: a web address (above) that is https and whose host is on
// hosts, compared without regard to case or a trailing dot (each name exactly: a host under a
// listed one is not on the list). Otherwise nothing.
std::optional<std::string> openableLink(const std::string& plainText, const std::vector<std::string>& hosts);

// The text cut to at most MaxLinkTextBytes, at a UTF-8 character boundary.
std::string cutLinkText(const std::string& text);

// One line's worth of text for the debug log: control characters become '?', and a long text is
// shortened with "...".
std::string quoteForLog(const std::string& text, std::size_t maxChars = 80);

}  // namespace tt
