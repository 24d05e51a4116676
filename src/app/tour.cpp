#include "app/tour.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <QImage>
#include <QString>

#include "app/app.h"
#include "platform/ads/simulated_ad_extension.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/sound_port.h"
#include "shell/nav_button_row.h"

namespace tt {

namespace {

constexpr int MaxSettleTicks = 400;
constexpr int MaxAnimationTicks = 72;  // three seconds for the screen's own clips to come to rest
constexpr int InstrumentTicks = 48;    // two seconds into an instrument's tune

// The button that plays the instrument of each instrument page (Scene 3).
const std::map<int, const char*> InstrumentButtons = {
    {3, "Symbol4pi_298"}, {4, "_Group__311"},     {5, "Symbol25_380"}, {6, "Symbol6_418"},
    {7, "Symbol111_341"}, {8, "Symbolxulo1_314"}, {9, "Symbol8_400"},  {10, "Symbol40_397"},
    {11, "Symbol2d_388"}, {12, "Symbol4_414"},
};

// The navigation buttons that meet a condition, in the table's order.
template <class Pred>
std::vector<const NavButtonRow*> buttonsWhere(Pred pred) {
    std::vector<const NavButtonRow*> out;
    for (const NavButtonRow& row : navButtonRows())
        if (pred(row)) out.push_back(&row);
    return out;
}

bool jumpsToScene(const NavButtonRow& row, int scene) { return row.scene == scene; }

// The language buttons of the start screen set FrameLang; no other button does.
const NavButtonRow* languageButton(int language) {
    auto found = buttonsWhere([language](const NavButtonRow& r) { return r.language == language; });
    return found.empty() ? nullptr : found.front();
}

// Section entry buttons ask for the interstitial; a section without one of its own for a language
// shows its language-1 one there.
std::vector<const NavButtonRow*> entryButtons(int scene, int language) {
    for (int serves : {language, 1}) {
        auto found = buttonsWhere([&](const NavButtonRow& r) {
            return r.interstitial && jumpsToScene(r, scene) && r.serves == serves;
        });
        if (!found.empty()) return found;
    }
    return {};
}

// The buttons that show a page of a section: those of the current scene and the section's own.
std::vector<const NavButtonRow*> pageButtons(int scene, int frame) {
    return buttonsWhere([&](const NavButtonRow& r) {
        return !r.interstitial && r.language == 0 && r.frame == frame && (!r.scene || jumpsToScene(r, scene));
    });
}

// The home button of a language, on the screens of that language, back to the main menu.
const NavButtonRow* homeButton(int language) {
    auto found = buttonsWhere([language](const NavButtonRow& r) {
        return r.serves == language && !r.interstitial && jumpsToScene(r, 2);
    });
    return found.empty() ? nullptr : found.front();
}

// The move a navigation button makes (where the tour finds no button to tap).
void jumpAs(Root& root, const NavButtonRow& b) {
    const bool play = b.jump == NavButtonRow::Jump::Play;
    const std::string scene = "Scene " + std::to_string(b.scene);
    if (!b.scene && play) {
        root.playFromInScene(b.frame);
    } else if (!b.scene) {
        root.showFrameInScene(b.frame);
    } else if (play) {
        root.playFrom(scene, b.frame);
    } else {
        root.showFrame(scene, b.frame);
    }
}

// The puzzle that the tour solves, and how long its success show plays before the picture.
constexpr const char* SolvedPuzzle = "Symbol37_2003";
constexpr int SolvedShowTicks = 16;
// How long the drum kit plays, and a wrong thing wobbles, before their pictures.
constexpr int KitTicks = 15;
constexpr int MissTicks = 3;
constexpr int RecordingTicks = 8;  // the record button's ring half way out
constexpr int LitTicks = 7;        // the lamp's hand half way down

bool shownOnStage(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent()) {
        if (!p->visible() || p->alpha() <= 0) return false;
    }
    return !o.boundsOnStage().isEmpty();
}

// The first instance of a class, depth first in drawing order, that shows on the stage.
DisplayObject* findShown(DisplayObject& o, const std::string& className) {
    for (const auto& c : o.children()) {
        if (c->className() == className && shownOnStage(*c)) return c.get();
        if (DisplayObject* d = findShown(*c, className)) return d;
    }
    return nullptr;
}

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The colouring page after a child has filled some of it: a palette button, then the regions of
// the picture that take its colour.
const std::vector<std::pair<const char*, std::vector<const char*>>> ColouringFills = {
    {"b2_btn", {"sky"}},
    {"yellow_btn", {"sun"}},
    {"orange_btn", {"sun_rays", "guitar_body"}},
    {"g4_btn", {"hill"}},
    {"green_btn", {"grass", "flower_leaf_left", "flower_leaf_right"}},
    {"brown_btn",
     {"bear_head", "bear_ear_left", "bear_ear_right", "bear_body", "bear_arm_left", "bear_arm_right"}},
    {"o3_btn", {"bear_muzzle", "bear_belly", "drum_skin"}},
    {"red_btn", {"drum_shell", "flower_petal1", "flower_petal3", "flower_petal5"}},
    {"r5_btn", {"flower_petal2", "flower_petal4", "note_left", "note_right"}},
    {"o2_btn", {"drum_rim_top", "drum_rim_bottom", "flower_centre"}},
};

// A point of the stage where o itself takes the pointer, searched on a grid over its bounds from
// the middle out.
std::optional<Point> pointTaking(Stage& stage, DisplayObject& o) {
    const Rect b = o.boundsOnStage();
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    for (double dy = 0; dy <= b.height / 2; dy += 2) {
        for (double dx = 0; dx <= b.width / 2; dx += 2) {
            for (const Point p : {Point{cx + dx, cy + dy}, Point{cx - dx, cy + dy}, Point{cx + dx, cy - dy},
                                  Point{cx - dx, cy - dy}}) {
                if (stage.hitTest(p) == &o) return p;
            }
        }
    }
    return std::nullopt;
}

// Taps the palette buttons and regions of ColouringFills on the colouring page; false if one is missing.
bool colourSome(Stage& stage, DisplayObject& page) {
    DisplayObject* palette = page.child("pallet_mc");
    DisplayObject* picture = page.child("color_mc");
    if (!palette || !picture) return false;
    auto tapOn = [&](DisplayObject* o) {
        const std::optional<Point> p = o ? pointTaking(stage, *o) : std::nullopt;
        if (!p) return false;
        stage.pointerPress(*p);
        stage.pointerRelease(*p);
        return true;
    };
    for (const auto& [button, regions] : ColouringFills) {
        if (!tapOn(palette->child(button))) return false;
        for (const char* region : regions) {
            if (!tapOn(picture->child(region))) return false;
        }
    }
    return true;
}

}  // namespace

Tour::Tour(App& app, std::string outDir, double scale) : m_app(app), m_outDir(std::move(outDir)), m_scale(scale) {}

int Tour::run(std::ostream& log) {
    const Language languages[] = {{1, "ar"}, {2, "en"}, {3, "fr"}};
    for (const Language& lang : languages) {
        if (!m_outDir.empty())
            std::filesystem::create_directories(std::filesystem::path(m_outDir) / lang.code);
        startScreen(lang);
        mainMenu(lang);
        exitPanel(lang);
        for (int scene : {3, 4, 5, 6, 7, 8}) {
            section(lang, scene);
            backToMainMenu(lang);
        }
    }
    // Screens reached by the jump their button makes, one line per language.
    std::map<std::string, std::string> jumped;
    for (const auto& n : m_notes) {
        const auto slash = n.find('/');
        const auto colon = n.find(':');
        if (slash != std::string::npos && colon != std::string::npos && slash < colon && n.find("jump (no ") != std::string::npos) {
            auto& line = jumped[n.substr(0, slash)];
            line += (line.empty() ? "" : ", ") + n.substr(slash + 1, colon - slash - 1);
        } else {
            log << "tour: " << n << '\n';
        }
    }
    for (const auto& [lang, screens] : jumped) {
        log << "tour: " << lang << ": no button on screen, reached by the jump the button makes: " << screens << '\n';
    }
    for (const auto& p : m_problems) log << "tour: NOT REACHED: " << p << '\n';
    return static_cast<int>(m_problems.size());
}

void Tour::settle(int atLeast) {
    Stage& stage = m_app.stage();
    for (int i = 0; i < MaxSettleTicks; ++i) {
        if (i >= atLeast && stage.root() && !stage.root()->isPlaying()) break;
        m_app.tick();
        closeAdvert();
    }
}

void Tour::closeAdvert() {
    // A child closes the interstitial to see the screen behind it.
    SimulatedAdExtension& ads = m_app.simulatedAds();
    if (ads.interstitialStatus().showing) ads.closeInterstitial();
}

bool Tour::restsOn(int scene, int frame) const {
    const Root* root = m_app.stage().root();
    const SceneDef* s = root ? root->currentScene() : nullptr;
    return s && s->name == "Scene " + std::to_string(scene) && root->sceneLocalFrame() == frame && !root->isPlaying();
}

std::string Tour::where() const {
    const Root* root = m_app.stage().root();
    const SceneDef* s = root ? root->currentScene() : nullptr;
    if (!s) return "no scene";
    return s->name + " frame " + std::to_string(root->sceneLocalFrame()) + (root->isPlaying() ? ", playing" : "");
}

bool Tour::tap(DisplayObject& target) {
    // A navigation button takes the tap on its hit target `a`.
    DisplayObject* hit = target.child("a");
    const Rect b = (hit && shownOnStage(*hit) ? *hit : target).boundsOnStage();
    const Point p{b.x + b.width / 2, b.y + b.height / 2};
    Stage& stage = m_app.stage();
    if (Overlay* overlay = m_app.overlay()) {
        if (overlay->coversStage() || overlay->pointerPress(p)) return false;
    }
    stage.pointerPress(p);
    stage.pointerRelease(p);
    closeAdvert();
    return true;
}

bool Tour::tapClass(const std::string& className) {
    Root* root = m_app.stage().root();
    DisplayObject* o = root ? findShown(*root, className) : nullptr;
    return o && tap(*o);
}

bool Tour::tapName(const std::string& instanceName) {
    Root* root = m_app.stage().root();
    DisplayObject* o = root ? root->child(instanceName) : nullptr;
    return o && shownOnStage(*o) && tap(*o);
}

void Tour::shot(const Language& lang, const std::string& name, int scene, int frame, const std::string& how) {
    if (!restsOn(scene, frame)) {
        m_problems.push_back(std::string(lang.code) + " Scene " + std::to_string(scene) + " frame " +
                             std::to_string(frame) + " (" + how + "; the root is on " + where() + ")");
        return;
    }
    // Let the screen's clips play out (a looping one is caught mid-way), as a child would see it.
    for (int i = 0; i < MaxAnimationTicks && m_app.wantsTicks() && restsOn(scene, frame); ++i) {
        m_app.tick();
        closeAdvert();
    }
    writePicture(lang, name, how);
}

void Tour::instrumentPlaying(const Language& lang, int frame) {
    const auto it = InstrumentButtons.find(frame);
    if (it == InstrumentButtons.end()) return;
    if (!tapClass(it->second)) {
        m_problems.push_back(std::string(lang.code) + " Scene 3 frame " + std::to_string(frame) +
                             ": no button @" + it->second + " to play its instrument");
        return;
    }
    for (int i = 0; i < InstrumentTicks; ++i) {
        m_app.tick();
        closeAdvert();
    }
    writePicture(lang, "scene3_page" + two(frame) + "_playing", "tap");
}

void Tour::writePicture(const Language& lang, const std::string& name, const std::string& how) {
    if (m_screenHook) m_screenHook(std::string(lang.code) + "/" + name);
    if (how != "tap") m_notes.push_back(std::string(lang.code) + "/" + name + ": " + how);
    if (m_outDir.empty()) {
        ++m_pictures;
        return;
    }
    const std::string file = (std::filesystem::path(m_outDir) / lang.code / (name + ".png")).string();
    const QImage image = m_app.renderer().renderImage(m_app.stage(), m_scale);
    if (image.isNull() || !image.save(QString::fromStdString(file), "PNG")) {
        m_problems.push_back("cannot write " + file);
        return;
    }
    ++m_pictures;
}

void Tour::startScreen(const Language& lang) {
    Root* root = m_app.stage().root();
    if (root && root->isPlaying()) settle();  // start-up plays on into the start screen
    std::string how = "tap";
    if (!restsOn(1, 3)) {
        // Back to the start as its button does: replay Scene 1 from frame 1.
        auto toStart = buttonsWhere([](const NavButtonRow& r) { return jumpsToScene(r, 1); });
        if (toStart.empty() || !tapClass(toStart.front()->className)) {
            const std::string name = toStart.empty() ? "to Scene 1" : toStart.front()->className;
            how = "jump (no button @" + name + " on " + where() + ")";
            if (root) root->playFrom("Scene 1", 1);
        }
        settle();
    } else {
        how = "start-up";
    }
    shot(lang, "scene1_start", 1, 3, how == "start-up" ? "tap" : how);
    // The more-apps button asks the grown-up's gate, here before a language is chosen.
    if (restsOn(1, 3) && tapName("p1_Button")) gate(lang, "scene1_gate");
}

void Tour::mainMenu(const Language& lang) {
    const NavButtonRow* button = languageButton(lang.id);
    std::string how = "tap";
    if (!button || !tapClass(button->className)) {
        how = std::string("jump (no button @") + (button ? button->className : "for the language") +
              " on the start screen)";
        Root* root = m_app.stage().root();
        m_app.services().sound->stopAll();
        root->fields().setInt("FrameLang", lang.id);
        if (button) jumpAs(*root, *button);
    }
    settle();
    shot(lang, "scene2_menu", 2, 2, how);
    if (restsOn(2, 2) && tapClass("SymbolSFA_109")) gate(lang, "scene2_gate");
}

void Tour::gate(const Language& lang, const std::string& name) {
    Root* root = m_app.stage().root();
    DisplayObject* panel = root ? root->child("grownUpGate") : nullptr;
    if (!panel || !shownOnStage(*panel)) {
        m_problems.push_back(std::string(lang.code) + " " + name +
                             " (the tap did not show the grown-up's gate)");
        return;
    }
    writePicture(lang, name, "tap");
    DisplayObject* close = panel->child("btnClose");
    if (!close || !tap(*close) || shownOnStage(*panel))
        m_problems.push_back(std::string(lang.code) + " " + name + ": its close button does not close it");
}

void Tour::exitPanel(const Language& lang) {
    if (!restsOn(2, 2)) return;
    Root* root = m_app.stage().root();
    DisplayObject* panel = root ? root->child("ExitClipe") : nullptr;
    KeyEvent back;
    back.key = Key::Back;
    m_app.stage().keyDown(back);
    for (int i = 0; i < MaxAnimationTicks && m_app.wantsTicks(); ++i) {
        m_app.tick();
        closeAdvert();
    }
    if (!panel || !shownOnStage(*panel)) {
        m_problems.push_back(std::string(lang.code) +
                             " the exit panel (Back on the main menu did not show it)");
        return;
    }
    writePicture(lang, "scene2_exit_panel", "tap");
    // Its "More apps" asks the gate over the panel.
    if (DisplayObject* more = panel->child("ourApps1m1"); more && tap(*more))
        gate(lang, "scene2_exit_panel_gate");
    // The child stays: the panel's No.
    DisplayObject* no = panel->child("button_No");
    if (!no || !tap(*no) || shownOnStage(*panel)) {
        m_problems.push_back(std::string(lang.code) +
                             " the main menu after the exit panel's No (the panel stays)");
    }
    settle();
}

void Tour::section(const Language& lang, int scene) {
    const auto buttons = entryButtons(scene, lang.id);
    std::string how = "tap";
    bool tapped = false;
    for (const NavButtonRow* b : buttons) {
        if (tapClass(b->className)) {
            tapped = true;
            break;
        }
    }
    if (!tapped && !buttons.empty()) {
        const NavButtonRow& b = *buttons.front();
        how = std::string("jump (no button @") + b.className + " on the main menu)";
        m_app.services().sound->stopAll();
        jumpAs(*m_app.stage().root(), b);
    }
    settle();
    const std::string prefix = "scene" + std::to_string(scene);
    if (scene == 6) {
        shot(lang, prefix + "_page05", 6, 5, how);
        for (int frame = 6; frame <= 12; ++frame) page(lang, 6, frame);
        return;
    }
    if (scene == 7) {
        shot(lang, prefix + "_page03", 7, 3, how);
        for (int frame = 4; frame <= 12; ++frame) page(lang, 7, frame);
        return;
    }
    shot(lang, prefix + "_menu", scene, 2, how);
    for (int frame = 3; frame <= 12; ++frame) {
        page(lang, scene, frame);
        if (scene == 5 && frame == 3) solvedPuzzle(lang);
    }
    // The band with one of its musicians playing.
    if (scene == 4 && restsOn(4, 12) && tapName("s5")) shot(lang, "scene4_page12_playing", 4, 12, "tap");
    if (scene == 5) {
        Root* root = m_app.stage().root();
        DisplayObject* colouring = root ? findShown(*root, "tt01_805") : nullptr;
        if (colouring && colourSome(m_app.stage(), *colouring)) {
            shot(lang, "scene5_page12_coloured", 5, 12, "tap");
        } else {
            m_problems.push_back(std::string(lang.code) +
                                 " Scene 5 frame 12: the colouring page cannot be coloured");
        }
    }
}

void Tour::page(const Language& lang, int scene, int frame) {
    std::string how = "tap";
    bool tapped = false;
    if (scene == 6) {
        tapped = tapName("NEX");
        if (!tapped) how = "jump (no NEX button on " + where() + ")";
    } else {
        for (const NavButtonRow* b : pageButtons(scene, frame)) {
            if (tapClass(b->className)) {
                tapped = true;
                break;
            }
        }
        if (!tapped) how = "jump (no page button for frame " + std::to_string(frame) + " on " + where() + ")";
    }
    if (tapped) settle();
    if (!tapped || !restsOn(scene, frame)) {
        if (tapped) how = "jump (the tap left the root on " + where() + ")";
        // What the page buttons do: stop all sounds and show the frame of the current scene.
        m_app.services().sound->stopAll();
        m_app.stage().root()->showFrame("Scene " + std::to_string(scene), frame);
        settle();
    }
    shot(lang, "scene" + std::to_string(scene) + "_page" + two(frame), scene, frame, how);
    if (scene == 3) instrumentPlaying(lang, frame);
    // The drum kit playing its own roll, and a wrong thing of a find game saying "not that one".
    if (scene == 4 && frame == 11) answered(lang, "kit", "scene4_page11_playing", KitTicks);
    // The piano recording what the child plays, its record button pulsing; record again ends it.
    if (scene == 4 && frame == 3) {
        answered(lang, "tape/rec", "scene4_page03_recording", RecordingTicks);
        DisplayObject* tape = m_app.stage().root()->child("tape");
        if (DisplayObject* rec = tape ? tape->child("rec") : nullptr) tap(*rec);
        // The song book's shelf, and a song chosen from it: its first key lit.
        if (tapName("book")) {
            m_app.tick();
            writePicture(lang, "scene4_page03_songbook", "tap");
            DisplayObject* shelf = m_app.stage().root()->child("shelf");
            if (DisplayObject* song = shelf ? shelf->child("song_twinkle") : nullptr) {
                tap(*song);
                for (int i = 0; i < LitTicks; ++i) m_app.tick();
                writePicture(lang, "scene4_page03_lit", "tap");
                tapName("book");  // leaves the song
            }
        }
    }
    if (scene == 5 && frame == 4) answered(lang, "findL/thing1", "scene5_page04_miss", MissTicks);
}

void Tour::answered(const Language& lang, const std::string& path, const std::string& name, int ticks) {
    DisplayObject* o = m_app.stage().root();
    for (std::size_t from = 0; o && from <= path.size();) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        o = o->child(path.substr(from, slash - from));
        from = slash + 1;
    }
    if (!o || !shownOnStage(*o) || !tap(*o)) {
        m_problems.push_back(std::string(lang.code) + " " + name + " (nothing to tap at " + path + " on " +
                             where() + ")");
        return;
    }
    for (int i = 0; i < ticks; ++i) m_app.tick();
    writePicture(lang, name, "tap");
}

void Tour::solvedPuzzle(const Language& lang) {
    const std::string name = "scene5_page03_solved";
    Root* root = m_app.stage().root();
    DisplayObject* puzzle = root ? findShown(*root, SolvedPuzzle) : nullptr;
    if (!puzzle) {
        m_problems.push_back(std::string(lang.code) + " " + name + " (no puzzle @" + SolvedPuzzle + " on " +
                             where() + ")");
        return;
    }
    // The child drags every piece from its middle onto the middle of its shadow.
    Stage& stage = m_app.stage();
    for (int k = 1;; ++k) {
        DisplayObject* piece = puzzle->child("shapeA" + std::to_string(k));
        DisplayObject* shadow = puzzle->child("ShadowShapeA" + std::to_string(k));
        if (!piece || !shadow) break;
        const Rect from = piece->boundsOnStage();
        const Rect to = shadow->boundsOnStage();
        stage.pointerPress({from.x + from.width / 2, from.y + from.height / 2});
        stage.pointerMove({to.x + to.width / 2, to.y + to.height / 2});
        stage.pointerRelease({to.x + to.width / 2, to.y + to.height / 2});
    }
    // Caught in the middle of its success show, and again once the show is over: the finished
    // puzzle in full view.
    for (int i = 0; i < SolvedShowTicks; ++i) m_app.tick();
    writePicture(lang, name, "tap");
    for (int i = 0; i < MaxAnimationTicks && m_app.wantsTicks(); ++i) m_app.tick();
    writePicture(lang, name + "_after", "tap");
}

void Tour::backToMainMenu(const Language& lang) {
    KeyEvent back;
    back.key = Key::Back;
    m_app.stage().keyDown(back);
    settle();
    if (restsOn(2, 2)) return;
    m_notes.push_back(std::string(lang.code) + ": Back left the root on " + where() + "; jumped to the main menu");
    // What the language's home button does.
    if (const NavButtonRow* home = homeButton(lang.id)) jumpAs(*m_app.stage().root(), *home);
    settle();
}

}  // namespace tt
