#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/behaviour.h"
#include "platform/display/geometry.h"
#include "platform/random_source.h"

namespace tt {

class BehaviourRegistry;
class DisplayObject;
struct KeyEvent;

// What waits behind the grown-up's gate: an address to open outside the app, or quitting.
struct GateRequest {
    enum class Kind { OpenUrl, Quit };
    Kind kind = Kind::Quit;
    std::string url;  // OpenUrl: the address

    static GateRequest open(std::string url) { return {Kind::OpenUrl, std::move(url)}; }
    static GateRequest quit() { return {Kind::Quit, {}}; }
};

// The grown-up's gate: a panel over the whole screen with a written instruction that a child who
// cannot read cannot follow ("Grown-ups: tap seven, two, nine", the numbers as words, in the
// chosen language, or in all three before one is chosen) and a keypad of the digits 1 to 9 in an
// order shuffled each time. The right three digits in order carry the request out; a wrong digit
// asks again with new numbers; the close button, a third wrong try or Back close the gate and do
// nothing. While it shows, its backdrop takes every tap, sounds are stopped and the banner is
// hidden; closing shows the banner again if it was showing.
//
// The content draws it as a root child named InstanceName, hidden, on every screen where
// something may leave the app. Its frame 1 is empty; the frame labelled languageLabel(k) holds the
// instruction field `say<k>` for language k (1 Arabic, 2 English, 3 French), the one labelled
// EveryLanguage all three; every shown frame holds `key1` ... `key9` (plain buttons, key d showing
// digit d, placed on the nine places of the keypad), `btnClose` and the clip `entered`, whose
// frame n + 1 shows that n digits are right so far.
//
// For inspection its fields are `open` (1 while it shows), `entered` (right digits so far) and
// `wrongTries`.
class GrownUpGate : public Behaviour {
public:
    static constexpr const char* ClassName = "GrownUpGate";
    static constexpr const char* InstanceName = "grownUpGate";
    static constexpr const char* EveryLanguage = "every language";
    static constexpr int DigitsAsked = 3;
    static constexpr int WrongTries = 3;  // the third wrong digit closes the gate
    static constexpr int Keys = 9;

    using Digits = std::array<int, DigitsAsked>;

    static std::string languageLabel(int language);
    static std::vector<RequiredChild> requiredChildren();
    static std::vector<std::string> requiredLabels();
    // The instruction in a language (1 Arabic, 2 English, 3 French), the digits as words.
    static std::string instruction(int language, const Digits& digits);

    explicit GrownUpGate(Clip& self);

    // Shows the gate for the request; asked while it shows already, the first request stays.
    void ask(GateRequest request);
    bool isOpen() const { return m_request.has_value(); }
    // Closes the gate, carrying nothing out.
    void close();
    const Digits& asked() const { return m_asked; }

    // The gate of the root's screen, if it has one.
    static GrownUpGate* of(Root& root);

private:
    void keyTapped(int digit);
    void newNumbers();
    void placeKeys();
    void updateFields();
    RandomSource& random();

    std::optional<GateRequest> m_request;
    Digits m_asked{};
    int m_entered = 0;
    int m_wrongTries = 0;
    bool m_bannerWasShown = false;
    std::vector<Point> m_places;  // where the content placed key1 ... key9 on the shown frame
    int m_placesFrame = 0;
    RandomSource m_ownRandom{1};  // where the services give no random source (some tests)
};

// Every way out of the app goes through here. With the gate on (the default) the request waits
// behind the gate of the asker's screen, and a screen without one does nothing but write a log
// line; with the gate off (--no-parental-gate) the request is carried out at once.
void leaveThroughGate(const Behaviour& asker, GateRequest request);

// Opens the address or quits, through the host.
void carryOut(PlatformServices& services, const GateRequest& request);

// The root's key handler for the gate, ahead of every other: Back or Menu closes a gate that
// shows and is taken; in kiosk mode a Back or Menu is never left to the platform (which would
// leave the app), and the other handlers still see it.
void gateKeyDown(Root& root, KeyEvent& e);

void registerGrownUpGate(BehaviourRegistry& registry);

}  // namespace tt
