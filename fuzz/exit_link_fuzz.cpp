// A promotional link text, as the exit panel handles it: cut to its limit, shown as HTML, its plain
// text checked for an address to open. A web address that passes the check is one the browser may
// be given: http or https, a host, nothing a shell or a browser would read in another way; one
// that opens is https on a host of the list.
#include <QGuiApplication>
#include <QUrl>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/text_field.h"
#include "platform/host/desktop_host_port.h"
#include "shell/exit_link.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

const std::vector<std::string> Hosts = {"play.google.com", "apps.example.org"};

void checkOpenable(const std::string& text) {
    const auto url = tt::webAddress(text);
    const auto opened = tt::openableLink(text, Hosts);
    if (opened) {
        check(opened == url);
        check(startsWithNoCase(*opened, "https://"));
        const std::string host = tt::hostOf(*opened);
        check(host == Hosts[0] || host == Hosts[1]);
        check(QUrl(QString::fromStdString(*opened), QUrl::StrictMode).host().toStdString() == host);
    }
    if (!url) return;
    check(url->size() <= tt::MaxLinkLength);
    check(startsWithNoCase(*url, "http://") || startsWithNoCase(*url, "https://"));
    for (unsigned char c : *url) check(c > 0x20 && c != 0x7F && c != '\\');
    check(text.find(*url) != std::string::npos);
    // The device opens it: its own, stricter check passes. (A host label in its ASCII form of an
    // international name, "xn--...", is decoded there; that decoding is the device's alone.)
    QString lower = QString::fromStdString(*url).toLower();
    if (!lower.contains("xn--")) {
        check(tt::DesktopHostPort::isWebAddress(*url));
        const QUrl parsed(QString::fromStdString(*url), QUrl::StrictMode);
        check(!parsed.host().isEmpty());
        check(parsed.userInfo().isEmpty());
    }
    // Opening what was opened again gives the same answer.
    check(tt::webAddress(*url) == url);
    check(tt::openableLink(*url, Hosts) == opened);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string cut = tt::cutLinkText(text);
    check(cut.size() <= tt::MaxLinkTextBytes);
    check(text.compare(0, cut.size(), cut) == 0);
    if (cut.size() < text.size()) check((static_cast<unsigned char>(text[cut.size()]) & 0xC0) != 0x80);

    const std::string quoted = tt::quoteForLog(text);
    for (unsigned char c : quoted) check(c >= 0x20 && c != 0x7F);
    check(quoted.size() <= 80 + 4 + 2 + 3);

    checkOpenable(text);                      // the text as it came
    checkOpenable(tt::htmlToPlainText(cut));  // the text as the panel shows it
    return 0;
}
