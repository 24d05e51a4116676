#include "app/tour.h"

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

namespace tt {

namespace {

constexpr int MaxSettleTicks = 400;
constexpr int MaxAnimationTicks = 72;  // three seconds for the screen's own clips to come to rest

// What a navigation button does, so that the tour can make the same move where the button is
// missing: the scene (empty: the current one), the scene-local frame, and play or show-and-stop.
struct Jump {
    const char* className;
    const char* scene;
    int frame;
    bool play;
};

const std::map<int, Jump> LanguageButtons = {
    {1, {"Symbol99_19", "Scene 2", 1, true}},
    {2, {"Symbol88_16", "Scene 2", 3, false}},
    {3, {"Symbol11_22", "Scene 2", 4, false}},
};

// Section entry buttons by scene and language.
const std::map<std::pair<int, int>, std::vector<Jump>> EntryButtons = {
    {{3, 1}, {{"actios1_88", "Scene 3", 1, true}}},
    {{3, 2}, {{"actios11_95", "Scene 3", 13, false}}},
    {{3, 3}, {{"actios111_101", "Scene 3", 14, false}}},
    {{4, 1}, {{"actios2_90", "Scene 4", 1, true}}},
    {{4, 2}, {{"actios22_96", "Scene 4", 13, true}}},
    {{4, 3}, {{"actios222_102", "Scene 4", 14, false}}},
    {{5, 1}, {{"actios3_91", "Scene 5", 1, true}}},
    {{5, 2}, {{"actios33_97", "Scene 5", 13, false}}},
    {{5, 3}, {{"actios333_103", "Scene 5", 14, false}}},
    {{6, 1}, {{"actios4_92", "Scene 6", 5, true}}},
    {{6, 2}, {{"actios4_92", "Scene 6", 5, true}, {"actios444_104", "Scene 6", 5, false}}},
    {{6, 3}, {{"actios444_104", "Scene 6", 5, false}}},
    {{7, 1}, {{"actios5_93", "Scene 7", 15, false}}},
    {{7, 2}, {{"actios55_99", "Scene 7", 13, false}}},
    {{7, 3}, {{"actios555_105", "Scene 7", 14, false}}},
    {{8, 1}, {{"actios6_94", "Scene 8", 1, true}}},
    {{8, 2}, {{"actios66_100", "Scene 8", 13, false}}},
    {{8, 3}, {{"actios666_106", "Scene 8", 14, false}}},
};

// Page buttons of the current scene, by the page they show.
const std::map<int, std::vector<const char*>> PageButtons = {
    {3, {"Symbol17copy48_2143", "Symbol12122__758"}}, {4, {"Symbol17copy12_2149", "go10_445"}},
    {5, {"Symbol17copy13_2147", "go2_471"}},          {6, {"Symbol17copy14_2141", "go3_487"}},
    {7, {"Symbol17copy15_263", "go4__503"}},          {8, {"Symbol17copy16_2145", "go4_1_520"}},
    {9, {"Symbol17copy17_267", "go6_546"}},           {10, {"Symbol17copy18_269", "go7_590"}},
    {11, {"Symbol17copy19_271", "go8_638"}},          {12, {"Symbol17copy20_273", "go9_694"}},
};
const std::map<int, std::vector<const char*>> Scene8PageButtons = {
    {6, {"Symbol51_2195"}}, {7, {"Symbol50_2187"}}, {8, {"Symbol54_2211"}}, {9, {"Symbol52_2203"}}, {10, {"Symbol53_2210"}},
};
const std::map<int, std::vector<const char*>> Scene7PageButtons = {
    {3, {"spritea11copy_2104"}}, {4, {"spritea1_1964"}}, {5, {"spritea2_1981"}},   {6, {"spritea5_1990"}},
    {7, {"spritea88_2008"}},     {8, {"spritea3_2018"}}, {9, {"spritea9_2032"}},   {10, {"spritea4_2054"}},
    {11, {"spritea6copy_2085"}}, {12, {"spritea8copy_2096"}},
};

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
        std::filesystem::create_directories(std::filesystem::path(m_outDir) / lang.code);
        startScreen(lang);
        mainMenu(lang);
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
    if (SimulatedAdExtension* ads = m_app.simulatedAds()) {
        if (ads->interstitialStatus().showing) ads->closeInterstitial();
    }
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
    const std::string file = (std::filesystem::path(m_outDir) / lang.code / (name + ".png")).string();
    const QImage image = m_app.renderer().renderImage(m_app.stage(), m_scale);
    if (image.isNull() || !image.save(QString::fromStdString(file), "PNG")) {
        m_problems.push_back("cannot write " + file);
        return;
    }
    ++m_pictures;
    if (how != "tap") m_notes.push_back(std::string(lang.code) + "/" + name + ": " + how);
}

void Tour::startScreen(const Language& lang) {
    Root* root = m_app.stage().root();
    if (root && root->isPlaying()) settle();  // start-up plays on into the start screen
    std::string how = "tap";
    if (!restsOn(1, 3)) {
        // Back to the start as its button does: replay Scene 1 from frame 1.
        if (!tapClass("Symbol121_107")) {
            how = "jump (no button @Symbol121_107 on " + where() + ")";
            if (root) root->playFrom("Scene 1", 1);
        }
        settle();
    } else {
        how = "start-up";
    }
    shot(lang, "scene1_start", 1, 3, how == "start-up" ? "tap" : how);
}

void Tour::mainMenu(const Language& lang) {
    const Jump& button = LanguageButtons.at(lang.id);
    std::string how = "tap";
    if (!tapClass(button.className)) {
        how = std::string("jump (no button @") + button.className + " on the start screen)";
        Root* root = m_app.stage().root();
        m_app.services().sound->stopAll();
        root->fields().setInt("FrameLang", lang.id);
        if (button.play) root->playFrom(button.scene, button.frame);
        else root->showFrame(button.scene, button.frame);
    }
    settle();
    shot(lang, "scene2_menu", 2, 2, how);
}

void Tour::section(const Language& lang, int scene) {
    const auto& buttons = EntryButtons.at({scene, lang.id});
    std::string how = "tap";
    bool tapped = false;
    for (const Jump& b : buttons) {
        if (tapClass(b.className)) {
            tapped = true;
            break;
        }
    }
    if (!tapped) {
        const Jump& b = buttons.front();
        how = std::string("jump (no button @") + b.className + " on the main menu)";
        m_app.services().sound->stopAll();
        Root* root = m_app.stage().root();
        if (b.play) root->playFrom(b.scene, b.frame);
        else root->showFrame(b.scene, b.frame);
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
    for (int frame = 3; frame <= 12; ++frame) page(lang, scene, frame);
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
        std::vector<const char*> classes;
        const auto& table = scene == 7 ? Scene7PageButtons : PageButtons;
        if (auto it = table.find(frame); it != table.end()) classes = it->second;
        if (scene == 8) {
            if (auto it = Scene8PageButtons.find(frame); it != Scene8PageButtons.end()) {
                classes.insert(classes.end(), it->second.begin(), it->second.end());
            }
        }
        for (const char* c : classes) {
            if (tapClass(c)) {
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
}

void Tour::backToMainMenu(const Language& lang) {
    KeyEvent back;
    back.key = Key::Back;
    m_app.stage().keyDown(back);
    settle();
    if (restsOn(2, 2)) return;
    m_notes.push_back(std::string(lang.code) + ": Back left the root on " + where() + "; jumped to the main menu");
    const int local = lang.id == 1 ? 2 : lang.id + 1;
    m_app.stage().root()->showFrame("Scene 2", local);
    settle();
}

}  // namespace tt
