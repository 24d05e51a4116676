/*
 * Holds back a request to open an address or to quit until the digits named in words have been
 * tapped in order on a shuffled keypad. leaveThroughGate carries the request out at once when the
 * gate is switched off, and otherwise hands it to ask, which keeps it, hides a shown advert banner
 * and draws the digits. keyTapped then follows the taps: the last right one closes the gate and
 * carries the request out, too many wrong ones close it and drop the request. close undoes what
 * ask did to the banner.
 */
#include "shell/grown_up_gate.h"

#include <algorithm>
#include <utility>

#include "ads/advert_manager.h"
#include "platform/display/clip.h"
#include "platform/display/events.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "shell/root_timeline.h"

namespace tt {

namespace {

constexpr int ClosedFrame = 1;

// The numbers 1 to 9 as words, in the form the instruction uses them (in Arabic, after the
// preposition of "tap on").
constexpr std::array<std::array<const char*, 9>, 3> NumberWords = {{
    {"واحد", "اثنين", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة"},
    {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
    {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"},
}};

std::string keyName(int digit) { return "key" + std::to_string(digit); }
std::string sayName(int language) { return "say" + std::to_string(language); }

}  // namespace

std::string GrownUpGate::languageLabel(int language) { return "language " + std::to_string(language); }

std::vector<RequiredChild> GrownUpGate::requiredChildren() {
    std::vector<RequiredChild> out = {{"btnClose", ChildKind::Button}, {"entered", ChildKind::Clip}};
    for (int d = 1; d <= Keys; ++d) out.push_back({keyName(d), ChildKind::Button});
    for (int language = 1; language <= 3; ++language) out.push_back({sayName(language)});
    return out;
}

std::vector<std::string> GrownUpGate::requiredLabels() {
    return {languageLabel(1), languageLabel(2), languageLabel(3), EveryLanguage};
}

// A language outside 1 to 3 falls back to English, and a digit outside 1 to 9 is clamped, so
// neither lookup can leave NumberWords.
std::string GrownUpGate::instruction(int language, const Digits& digits) {
    const int l = language >= 1 && language <= 3 ? language - 1 : 1;
    auto word = [&](int i) { return std::string(NumberWords[l][std::clamp(digits[i], 1, 9) - 1]); };
    switch (l) {
        case 0:
            return "للكبار: اضغطوا على " + word(0) + "، ثم " + word(1) + "، ثم " + word(2);
        case 2:
            return "Pour les grands\u00A0: touchez " + word(0) + ", " + word(1) + ", " + word(2);
        default:
            return "Grown-ups: tap " + word(0) + ", " + word(1) + ", " + word(2);
    }
}

GrownUpGate::GrownUpGate(Clip& self) : Behaviour(self) {
    self.setFrameAction(ClosedFrame, [this] {
        // The constructor's parameter hides the method self(), hence this-> in the lambda.
        this->self().stop();
        this->self().setVisible(false);
        updateFields();
    });
}

// Null when the root has no clip of that name; callers must check.
GrownUpGate* GrownUpGate::of(Root& root) {
    Clip* clip = root.childClip(InstanceName);
    return clip ? clip->behaviourAs<GrownUpGate>() : nullptr;
}

RandomSource& GrownUpGate::random() {
    RandomSource* shared = services().random;
    return shared ? *shared : m_ownRandom;
}

void GrownUpGate::ask(GateRequest request) {
    // A request made while the gate is open is dropped; the one already waiting stays.
    if (isOpen()) return;
    m_request = std::move(request);
    stopAllSounds();
    RootTimeline* timeline = root().behaviourAs<RootTimeline>();
    // Remembered so that close brings back only a banner that was hidden here.
    m_bannerWasShown = timeline && timeline->adverts().bannerShown();
    if (m_bannerWasShown) timeline->AdMob_setVisibility_F();

    const int language = root().fields().getInt("FrameLang");
    Clip& gate = self();
    gate.showFrame(language >= 1 && language <= 3 ? languageLabel(language) : std::string(EveryLanguage));
    // Places are read once per frame shown, before newNumbers below moves the keys; placeKeys does
    // nothing until all nine are there.
    if (m_placesFrame != gate.frame()) {
        // Fresh keys stand where the content placed them: those are the keypad's nine places.
        m_places.clear();
        for (int d = 1; d <= Keys; ++d) {
            const DisplayObject* key = gate.child(keyName(d));
            m_places.push_back(key ? Point{key->x(), key->y()} : Point{});
        }
        m_placesFrame = gate.frame();
    }
    for (int d = 1; d <= Keys; ++d) {
        if (DisplayObject* key = gate.child(keyName(d)))
            key->on(EventType::Click, "gate_key", [this, d](PointerEvent&) { keyTapped(d); });
    }
    if (DisplayObject* closer = gate.child("btnClose"))
        closer->on(EventType::Click, "gate_close", [this](PointerEvent&) { close(); });
    // Wrong tries count over one opening of the gate: right taps and new numbers do not reset
    // them.
    m_wrongTries = 0;
    newNumbers();
    gate.setVisible(true);
}

void GrownUpGate::close() {
    if (!isOpen()) return;
    m_request.reset();
    m_entered = 0;
    self().setVisible(false);
    if (m_bannerWasShown) {
        if (RootTimeline* timeline = root().behaviourAs<RootTimeline>()) timeline->AdMob_setVisibility_T();
    }
    m_bannerWasShown = false;
    updateFields();
}

// With 4, 7, 2 asked, tapping 4 makes m_entered 1 and shows frame 2 of the dots, 7 makes it 2 and
// shows frame 3, and 2 completes the row. A wrong tap starts over with new digits and moved keys,
// until the tap that reaches WrongTries closes the gate.
void GrownUpGate::keyTapped(int digit) {
    if (!isOpen()) return;
    if (digit == m_asked[m_entered]) {
        if (++m_entered == DigitsAsked) {
            // Copied first, because close resets m_request; the gate is shut and the banner back
            // before the host acts.
            const GateRequest request = *m_request;
            close();
            carryOut(services(), request);
            return;
        }
        if (Clip* dots = self().childClip("entered")) dots->showFrame(m_entered + 1);
        updateFields();
        return;
    }
    if (++m_wrongTries >= WrongTries) {
        close();
        return;
    }
    newNumbers();
}

// Three different digits, the instruction that names them, and the keys shuffled.
void GrownUpGate::newNumbers() {
    RandomSource& r = random();
    std::array<int, Keys> pool{};
    for (int i = 0; i < Keys; ++i) pool[i] = i + 1;
    for (int i = 0; i < DigitsAsked; ++i) {
        // Each draw swaps a not yet used number into place i, so no digit repeats. Drawing 4 at i
        // = 0 asks 5 and leaves 1 in pool[4]; drawing 3 at i = 1 then picks pool[4] and asks 1.
        std::swap(pool[i], pool[i + r.below(static_cast<std::uint32_t>(Keys - i))]);
        m_asked[i] = pool[i];
    }
    m_entered = 0;
    Clip& gate = self();
    for (int language = 1; language <= 3; ++language) {
        // All three languages are tried, and the cast skips a text that is not there on the frame
        // shown.
        if (auto* say = dynamic_cast<TextField*>(gate.child(sayName(language))))
            say->setText(instruction(language, m_asked));
    }
    if (Clip* dots = gate.childClip("entered")) dots->showFrame(1);
    placeKeys();
    updateFields();
}

// Key d goes to the place order[d - 1], a permutation drawn afresh (Fisher-Yates).
void GrownUpGate::placeKeys() {
    if (m_places.size() != static_cast<std::size_t>(Keys)) return;
    RandomSource& r = random();
    std::array<int, Keys> order{};
    for (int i = 0; i < Keys; ++i) order[i] = i;
    for (int i = Keys - 1; i > 0; --i) std::swap(order[i], order[r.below(static_cast<std::uint32_t>(i + 1))]);
    for (int d = 1; d <= Keys; ++d) {
        if (DisplayObject* key = self().child(keyName(d))) {
            // Targets come from the recorded places, not from where the keys stand now, so
            // repeated shuffles keep to the same nine spots. With order[0] = 6, key 1 goes where
            // key 7 was placed.
            const Point at = m_places[order[d - 1]];
            key->setPosition(at.x, at.y);
        }
    }
}

void GrownUpGate::updateFields() {
    Fields& f = self().fields();
    f.setInt("open", isOpen() ? 1 : 0);
    f.setInt("entered", m_entered);
    f.setInt("wrongTries", m_wrongTries);
}

// Without a host the request is silently dropped.
void carryOut(PlatformServices& services, const GateRequest& request) {
    HostPort* host = services.host;
    if (!host) return;
    if (request.kind == GateRequest::Kind::OpenUrl)
        host->openUrl(request.url);
    else
        host->quit();
}

void leaveThroughGate(const Behaviour& asker, GateRequest request) {
    PlatformServices& services = asker.services();
    if (!services.settings.parentalGate) {
        carryOut(services, request);
        return;
    }
    // With the gate switched on but none on this root, the request is refused and logged rather
    // than carried out. The move happens only in the branch that returns, so the log below can
    // still read the address.
    if (GrownUpGate* gate = GrownUpGate::of(asker.root())) {
        gate->ask(std::move(request));
        return;
    }
    asker.log(request.kind == GateRequest::Kind::OpenUrl
                  ? "no grown-up's gate on this screen: not opening " + request.url
                  : std::string("no grown-up's gate on this screen: not quitting"));
}

void gateKeyDown(Root& root, KeyEvent& e) {
    if (e.key != Key::Back && e.key != Key::Menu) return;
    // An open gate takes Back or Menu as its own close key and keeps the event from later
    // listeners.
    if (GrownUpGate* gate = GrownUpGate::of(root); gate && gate->isOpen()) {
        gate->close();
        e.preventDefault();
        e.stopImmediatePropagation();
        return;
    }
    // In kiosk mode the default action is prevented even with the gate closed, but the event still
    // travels on to other listeners.
    if (const Stage* stage = root.stage(); stage && stage->services().settings.kiosk) e.preventDefault();
}

void registerGrownUpGate(BehaviourRegistry& registry) {
    registry.add(
        {.className = GrownUpGate::ClassName,
         .make = [](Clip& clip) -> std::unique_ptr<Behaviour> { return std::make_unique<GrownUpGate>(clip); },
         .requiredChildren = GrownUpGate::requiredChildren(),
         .requiredLabels = GrownUpGate::requiredLabels()});
}

}  // namespace tt
