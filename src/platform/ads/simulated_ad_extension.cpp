/*
 * Simulates an advertising service in memory, holding banners and interstitials in two maps keyed
 * by handle. A banner needs selectAdMob(), then initialise(), then createBanner(), and is painted
 * only once it is both loaded and visible. Loads end through tick(), deliverLoads() or
 * failLoads(); a loaded interstitial can be shown once and stays up until closed. Changes of load
 * state or visibility raise the revision that the overlay reports, and calls with an unknown
 * handle throw AdError.
 */
#include "platform/ads/simulated_ad_extension.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace tt {

namespace {

QRectF toQt(const Rect& r) { return QRectF(r.x, r.y, r.width, r.height); }

}  // namespace

// Negative load ticks become 0, which leaves loads to be ended by hand, and an interval that is
// not positive becomes 0, which means no cap.
SimulatedAdExtension::SimulatedAdExtension(bool supported, int loadTicks, double interstitialIntervalSeconds)
    : m_supported(supported),
      m_loadTicks(loadTicks < 0 ? 0 : loadTicks),
      m_interval(interstitialIntervalSeconds > 0 ? interstitialIntervalSeconds : 0) {}

// The cast keeps the fraction of a second: 36 ticks give 1.5, where integer division would give 1.
double SimulatedAdExtension::now() const { return m_clock ? m_clock() : static_cast<double>(m_ticks) / 24; }

// On the 800 by 480 stage this puts the left edge at 200 and the top at 430.
Rect SimulatedAdExtension::bannerRect() {
    return {(800 - BannerWidth) / 2, 480 - BannerHeight, BannerWidth, BannerHeight};
}

// Sits 16 units in from the top and right edges, so its left edge is at 688.
Rect SimulatedAdExtension::closeButtonRect() {
    return {800 - CloseButtonSize - 16, 16, CloseButtonSize, CloseButtonSize};
}

void SimulatedAdExtension::notify(const char* op) const {
    if (m_observer) m_observer(op);
}

void SimulatedAdExtension::requireSupport() const {
    if (!m_supported) throw AdError("advertising is not supported on this device");
}

// Support is tested before the lookup, so an unsupported device reports that and not a missing
// handle. A destroyed banner's handle is unknown here too.
SimulatedAdExtension::Ad& SimulatedAdExtension::banner(Handle h) {
    requireSupport();
    auto it = m_banners.find(h);
    if (it == m_banners.end()) throw AdError("no banner view " + std::to_string(h));
    return it->second;
}

SimulatedAdExtension::Ad& SimulatedAdExtension::interstitial(Handle h) {
    requireSupport();
    auto it = m_interstitials.find(h);
    if (it == m_interstitials.end()) throw AdError("no interstitial " + std::to_string(h));
    return it->second;
}

void SimulatedAdExtension::selectAdMob() {
    requireSupport();
    m_admobSelected = true;
}

AdExtension::RequestConfiguration SimulatedAdExtension::requestConfiguration() {
    requireSupport();
    return m_config;
}

void SimulatedAdExtension::setRequestConfiguration(const RequestConfiguration& config) {
    requireSupport();
    m_config = config;
}

void SimulatedAdExtension::initialise() {
    requireSupport();
    if (!m_admobSelected) throw AdError("no advertising platform selected");
    m_initialised = true;
    notify("setup");
}

AdExtension::Handle SimulatedAdExtension::createBanner(const std::string& adUnitId) {
    requireSupport();
    if (!m_initialised) throw AdError("advertising is not initialised");
    if (adUnitId.empty()) throw AdError("empty banner ad unit id");
    // Banners and interstitials draw on the same counter, so no handle is used twice. It starts at
    // 1 because 0 stands for none.
    const Handle h = m_nextHandle++;
    m_banners[h].adUnitId = adUnitId;
    return h;
}

void SimulatedAdExtension::startLoad(Ad& ad) {
    // Copies the configuration as it is now; a later setRequestConfiguration() does not alter what
    // this load was asked with.
    m_lastRequest = m_config;
    ++m_requests;
    ad.load = Load::Loading;
    ad.ticksLeft = m_loadTicks;
    changed();
}

void SimulatedAdExtension::loadBanner(Handle h) { startLoad(banner(h)); }

void SimulatedAdExtension::showBanner(Handle h) {
    banner(h).visible = true;
    changed();
    notify("bannerShow");
}

void SimulatedAdExtension::hideBanner(Handle h) {
    banner(h).visible = false;
    changed();
    notify("bannerHide");
}

void SimulatedAdExtension::destroyBanner(Handle h) {
    // Called only for its checks: it throws on an unknown handle, which erase() would silently
    // ignore.
    banner(h);
    m_banners.erase(h);
    changed();
}

AdExtension::Handle SimulatedAdExtension::createInterstitial(const std::string& adUnitId) {
    requireSupport();
    if (adUnitId.empty()) throw AdError("empty interstitial ad unit id");
    const Handle h = m_nextHandle++;
    m_interstitials[h].adUnitId = adUnitId;
    return h;
}

void SimulatedAdExtension::loadInterstitial(Handle h) {
    Ad& ad = interstitial(h);
    startLoad(ad);
    // Runs after startLoad(), so a capped load still counts as a request. With an interval of 60
    // and an advert shown at 100, a load at 130 fails, while one at 160 goes ahead because 60 is
    // not less than 60. Before the first showing nothing is capped.
    if (m_interval > 0 && m_lastShown && now() - *m_lastShown < m_interval) ad.load = Load::Failed;  // capped
    notify("interstitialLoad");
}

bool SimulatedAdExtension::isInterstitialLoaded(Handle h) { return interstitial(h).load == Load::Loaded; }

void SimulatedAdExtension::showInterstitial(Handle h) {
    Ad& ad = interstitial(h);
    if (ad.load != Load::Loaded) throw AdError("the interstitial is not loaded");
    if (m_showing != 0) throw AdError("an interstitial is showing already");
    ad.load = Load::None;  // an advert is shown once; the next one needs a new load
    m_showing = h;
    m_lastShown = now();
    changed();
    notify("interstitialShow");
}

void SimulatedAdExtension::tick() {
    // Counted before the early return, because now() may depend on it even when loads are ended by
    // hand.
    ++m_ticks;
    if (m_loadTicks == 0) return;
    auto step = [this](std::map<Handle, Ad>& ads) {
        for (auto& [h, ad] : ads) {
            // The countdown runs only for adverts that are loading. With 3 load ticks it goes 2,
            // 1, 0 and the advert is loaded on the third tick.
            if (ad.load == Load::Loading && --ad.ticksLeft <= 0) {
                ad.load = Load::Loaded;
                changed();
            }
        }
    };
    step(m_banners);
    step(m_interstitials);
}

bool SimulatedAdExtension::loadsPending() const {
    // Ticks never finish a load in this mode, so nothing is waiting for them even if an advert is
    // still loading.
    if (m_loadTicks == 0) return false;
    for (const auto* ads : {&m_banners, &m_interstitials}) {
        for (const auto& [h, ad] : *ads) {
            if (ad.load == Load::Loading) return true;
        }
    }
    return false;
}

void SimulatedAdExtension::deliverLoads() {
    for (auto* ads : {&m_banners, &m_interstitials})
        for (auto& [h, ad] : *ads)
            if (ad.load == Load::Loading) {
                ad.load = Load::Loaded;
                changed();
            }
}

void SimulatedAdExtension::failLoads() {
    for (auto* ads : {&m_banners, &m_interstitials})
        for (auto& [h, ad] : *ads)
            if (ad.load == Load::Loading) {
                ad.load = Load::Failed;
                changed();
            }
}

bool SimulatedAdExtension::closeInterstitial() {
    if (m_showing == 0) return false;
    m_showing = 0;
    changed();
    return true;
}

SimulatedAdExtension::BannerStatus SimulatedAdExtension::bannerStatus() const {
    if (m_banners.empty()) return {};
    // Handles only grow and the map is sorted by them, so the last entry is the newest banner
    // left.
    const Ad& ad = m_banners.rbegin()->second;
    return {true, ad.visible, ad.load == Load::Loaded};
}

SimulatedAdExtension::InterstitialStatus SimulatedAdExtension::interstitialStatus() const {
    if (m_interstitials.empty()) return {};
    const Ad& ad = m_interstitials.rbegin()->second;
    // The loaded flag is the newest interstitial's, but the showing flag is true whichever one is
    // up.
    return {true, ad.load == Load::Loaded, m_showing != 0};
}

bool SimulatedAdExtension::pointerPress(Point p) {
    if (m_showing != 0) {
        if (closeButtonRect().contains(p)) closeInterstitial();
        return true;  // the interstitial takes every press while it shows
    }
    // A press on a painted banner is taken, so the caller learns it was used; a hidden or unloaded
    // banner lets it through.
    for (const auto& [h, ad] : m_banners)
        if (ad.visible && ad.load == Load::Loaded && bannerRect().contains(p)) return true;
    return false;
}

void SimulatedAdExtension::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& [h, ad] : m_banners) {
        if (!ad.visible || ad.load != Load::Loaded) continue;
        const QRectF r = toQt(bannerRect());
        // The pen is 2 wide and centred on the outline, so the rectangle is drawn 1 unit inside to
        // keep the stroke within the banner.
        painter.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2));
        painter.setBrush(QColor(0xE8, 0xF5, 0xE9));
        painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
        QFont font = painter.font();
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0x1B, 0x5E, 0x20));
        painter.drawText(r, Qt::AlignCenter, QStringLiteral("Test ad"));
    }
    // Painted after the banners, so that it covers them.
    if (m_showing != 0) {
        const QRectF whole(0, 0, 800, 480);
        painter.fillRect(whole, QColor(0x1A, 0x23, 0x7E));
        QFont font = painter.font();
        font.setPixelSize(48);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(whole, Qt::AlignCenter, QStringLiteral("Test ad"));
        const QRectF c = toQt(closeButtonRect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
        painter.drawEllipse(c);
        painter.setPen(QPen(QColor(0x1A, 0x23, 0x7E), 10, Qt::SolidLine, Qt::RoundCap));
        // Insets the cross by 28.8 of the button's 96 units, so its strokes run from 28.8 to 67.2
        // each way.
        const double m = c.width() * 0.3;
        painter.drawLine(QPointF(c.left() + m, c.top() + m), QPointF(c.right() - m, c.bottom() - m));
        painter.drawLine(QPointF(c.right() - m, c.top() + m), QPointF(c.left() + m, c.bottom() - m));
    }
    painter.restore();
}

}  // namespace tt
