/*
 * Hands web addresses to the system browser, ends the event loop and writes log lines. An address
 * that is refused or fails to open is only logged, so the caller gets no result.
 */
#include "desktop_host_port.h"

#include <iostream>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace tt {

bool DesktopHostPort::isWebAddress(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    // An address without a scheme is relative and fails here, as do file: and mailto: addresses
    // and an http one with no host.
    return u.isValid() && !u.isRelative() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

void DesktopHostPort::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        log("not opening \"" + url + "\": not an absolute http or https address");
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode))) {
        log("the browser could not be started for " + url);
    }
}

void DesktopHostPort::quit() {
    m_quit = true;
    // Leaves the event loop once the handler that asked has returned.
    QCoreApplication::exit(0);
}

void DesktopHostPort::log(const std::string& line) { std::cerr << line << std::endl; }

}  // namespace tt
