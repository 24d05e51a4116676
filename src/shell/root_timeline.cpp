#include "shell/root_timeline.h"

#include <array>

#include "ads/advert_manager.h"
#include "platform/display/events.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "shell/developer_page.h"
#include "shell/grown_up_gate.h"
#include "shell/scene_pose.h"
#include "shell/text_selector.h"

namespace tt {

// What each scene's frames do, one row a scene, comes from the table assets/tables/scenes.txt
// (which the content generator reads too): its layout says how its frames act, its menu, pages and
// players are scene-local frames. Each language a row switches to has a frame labelled
// switchLabel(scene, language): it sets the row's language clips to the language's frame (the text
// selector too, in Reading) and replays the scene from frame 1.
struct RootTimeline::SceneRow {
    enum class Layout { Start, MainMenu, Section, Songs, Scratch, Reading };
    struct Range {
        int first = 0, last = 0;  // 0, 0: none
        bool holds(int frame) const { return frame >= first && frame <= last; }
    };
    const char* scene;
    Layout layout;
    int menu;  // 0: none
    Range pages;
    Range players;                      // pages that start their first player on arrival
    std::array<int, 3> switches;        // language k + 1's switch frame, found by its label; 0: none
    bool poses;                         // every frame holds the two 3D poses first
    std::vector<const char*> variants;  // language clips: frame k shows language k
};

namespace {

using Layout = RootTimeline::SceneRow::Layout;

const std::vector<RootTimeline::SceneRow>& sceneRows() {
    using enum Layout;
    static const std::vector<RootTimeline::SceneRow> rows = {
#include "shell/scene_rows.inc"
    };
    return rows;
}

const char* mainMenuScene() {
    for (const RootTimeline::SceneRow& row : sceneRows())
        if (row.layout == Layout::MainMenu) return row.scene;
    return "";
}

// The languages a scene has a switch frame for.
std::vector<int> switchLanguages(const RootTimeline::SceneRow& row) {
    std::vector<int> out;
    for (int k = 0; k < 3; ++k)
        if (row.switches[k]) out.push_back(k + 1);
    return out;
}

constexpr const char* TextSelectorName = "actionn";
constexpr const char* TextClips[] = {"en", "fr", "ar"};
constexpr const char* FirstPlayer = "m1";

void showFrameAndStop(Root& root, const char* name, int frame) {
    if (Clip* c = root.childClip(name)) c->showFrame(frame);
}

}  // namespace

RootTimeline::RootTimeline(Clip& self) : Behaviour(self) {
    self.fields().setInt("FrameLang", 0);
    self.fields().setInt("outPro", 0);
    self.fields().setInt("waitPanelSFast", 0);
    if (!dynamic_cast<Root*>(&self)) return;  // bound to a clip that is not the root: nothing to drive
    // Language 1, Arabic, reads right to left: the root's layers marked to mirror stand mirrored.
    static_cast<Root&>(self).setReadsRightToLeft([&self] { return self.fields().getInt("FrameLang") == 1; });

    for (const SceneRow& row : sceneRows()) registerScene(row);

    self.on(EventType::Added, "RootTimeline_added", [this](PointerEvent&) {
        if (auto* r = dynamic_cast<Root*>(&this->self())) r->setPerspective(Perspective{55, {400, 240}});
    });
}

RootTimeline::~RootTimeline() = default;

std::string RootTimeline::switchLabel(const std::string& scene, int language) {
    return scene + " language " + std::to_string(language);
}

std::vector<RequiredChild> RootTimeline::requiredChildren() {
    std::vector<RequiredChild> out = {"exit_btns2", "p1_Button", "ExitClipe"};
    std::vector<std::string> clips = {TextSelectorName, FirstPlayer};
    for (const char* text : TextClips) clips.emplace_back(text);
    for (const SceneRow& row : sceneRows())
        for (const char* v : row.variants) clips.emplace_back(v);
    for (const std::string& name : clips) {
        bool listed = false;
        for (const RequiredChild& c : out) listed = listed || c.name == name;
        if (!listed) out.push_back({name, ChildKind::Clip});
    }
    return out;
}

std::vector<std::string> RootTimeline::requiredLabels() {
    std::vector<std::string> out = {MainMenuLabel};
    for (const SceneRow& row : sceneRows())
        for (int language : switchLanguages(row)) out.push_back(switchLabel(row.scene, language));
    return out;
}

void RootTimeline::at(const char* scene, int localFrame, std::function<void()> action) {
    auto& r = static_cast<Root&>(self());
    const int frame = r.absoluteFrame(scene, localFrame);
    if (frame > 0) r.setFrameAction(frame, std::move(action));
}

void RootTimeline::at(const SceneRow& row, int localFrame, std::function<void()> action) {
    if (!row.poses) return at(row.scene, localFrame, std::move(action));
    at(row.scene, localFrame, [this, action = std::move(action)] {
        applyScene3Poses();
        action();
    });
}

AdvertManager& RootTimeline::adverts() {
    if (!m_adverts) m_adverts = std::make_unique<AdvertManager>(services());
    return *m_adverts;
}

void RootTimeline::AdMob_setVisibility_T() { adverts().AdMob_setVisibility_T(); }
void RootTimeline::AdMob_setVisibility_F() { adverts().AdMob_setVisibility_F(); }
void RootTimeline::AdMob__BanerBaene_install() { adverts().AdMob__BanerBaene_install(); }
void RootTimeline::AdMob_showPending() { adverts().AdMob_showPending(); }

// Quitting from the start screen asks the grown-up's gate in kiosk mode only.
void RootTimeline::fl_CloseWindow2() {
    if (services().settings.kiosk) {
        leaveThroughGate(*this, GateRequest::quit());
    } else if (HostPort* host = services().host) {
        host->quit();
    }
}

void RootTimeline::fl_p1_Button() {
    leaveThroughGate(*this, GateRequest::open(developerPageUrl(services().settings.developerId)));
}

void RootTimeline::registerStartUp(const SceneRow& row) {
    at(row, 1, [this] {
        // Ahead of every other key handler, so that an open gate takes Back first.
        stage().onKey("grownUpGate", [this](KeyEvent& e) { gateKeyDown(root(), e); });
        adverts().setUp();
        AdMob_setVisibility_F();
    });
    at(row, row.menu, [this] {
        Root& r = root();
        if (DisplayObject* exit = r.child("exit_btns2"))
            exit->on(EventType::Press, "fl_CloseWindow2", [this](PointerEvent&) { fl_CloseWindow2(); });
        AdMob_setVisibility_F();
        r.stop();
        r.fields().setInt("FrameLang", 0);
        r.fields().setInt("outPro", 1);
        if (DisplayObject* more = r.child("p1_Button"))
            more->on(EventType::Press, "fl_p1_Button", [this](PointerEvent&) { fl_p1_Button(); });
    });
}

void RootTimeline::registerScene(const SceneRow& row) {
    switch (row.layout) {
        case Layout::Start:
            registerStartUp(row);
            break;
        case Layout::MainMenu:
            at(row, row.menu, [this] {
                Root& r = root();
                r.fields().setInt("waitPanelSFast", 55);
                AdMob__BanerBaene_install();
                AdMob_setVisibility_T();
                r.fields().setInt("outPro", 0);
                stage().onKey("onKeyDown1", [this](KeyEvent& e) { onKeyDown1(e); });
                r.stop();
            });
            break;
        case Layout::Section:
        case Layout::Songs:
            at(row, 1, [this] { AdMob_setVisibility_T(); });
            at(row, row.menu, [this] {
                AdMob_setVisibility_T();
                root().stop();
            });
            for (int page = row.pages.first; page <= row.pages.last; ++page) {
                const bool startsPlayer = row.layout == Layout::Songs && row.players.holds(page);
                at(row, page, [this, &row, startsPlayer, page] {
                    AdMob_setVisibility_F();
                    Root& r = root();
                    r.stop();
                    if (Clip* player = startsPlayer ? r.childClip(FirstPlayer) : nullptr) player->playFrom(2);
                    if (RootActivity* activity = r.activity(row.scene))
                        activity->setUpPage(page - row.pages.first + 1);
                });
            }
            break;
        case Layout::Scratch:
            for (int frame = 1; frame < row.pages.first; ++frame)
                at(row, frame, [this] { AdMob_setVisibility_F(); });
            for (int page = 1; page <= row.pages.last - row.pages.first + 1; ++page)
                at(row, row.pages.first + page - 1, [this, &row, page] {
                    AdMob_setVisibility_F();
                    Root& r = root();
                    r.stop();
                    if (RootActivity* book = r.activity(row.scene)) book->setUpPage(page);
                });
            break;
        case Layout::Reading:
            at(row, 1, [this] {
                AdMob_setVisibility_F();
                stopAllSounds();
            });
            at(row, 2, [this] { AdMob_setVisibility_F(); });
            for (int page = row.pages.first; page <= row.pages.last; ++page)
                at(row, page, [this, page] {
                    AdMob_setVisibility_F();
                    Root& r = root();
                    r.stop();
                    for (const char* text : TextClips) showFrameAndStop(r, text, page);
                });
            break;
    }
    for (int language : switchLanguages(row)) registerSwitch(row, language);
}

void RootTimeline::registerSwitch(const SceneRow& row, int language) {
    auto& r = static_cast<Root&>(self());
    auto label = r.def().labels.find(switchLabel(row.scene, language));
    if (label == r.def().labels.end()) return;  // the load check names the missing label
    r.setFrameAction(label->second, [this, &row, language] {
        if (row.poses) applyScene3Poses();
        Root& r = root();
        if (row.layout == Layout::MainMenu) {
            r.fields().setInt("waitPanelSFast", 55);
            AdMob_setVisibility_T();
        } else {
            AdMob_setVisibility_F();
        }
        for (const char* name : row.variants) showFrameAndStop(r, name, language);
        if (row.layout == Layout::Reading) {
            showFrameAndStop(r, TextSelectorName, TextSelector::frameOf(language));
            if (language == 1) stopAllSounds();  // the Arabic entry of the text pages
        }
        r.playFrom(row.scene, 1);
    });
}

void RootTimeline::applyScene3Poses() {
    Root& r = root();
    for (const ScenePose& pose : scene3Poses()) {
        DisplayObject* child = r.child(pose.instance);
        if (!child || (child->pose() && child->pose()->m == pose.matrix.m))
            continue;  // absent, or this instance holds its pose already
        child->setPose(pose.matrix);
        child->setFilters(pose.filters);
        child->setCached(false);
        child->setVisible(true);
    }
}

void RootTimeline::onKeyDown1(KeyEvent& e) {
    if (e.key != Key::Back && e.key != Key::Menu) return;
    Root& r = root();
    if (r.fields().getInt("outPro") == 0) {
        if (r.currentLabel() == MainMenuLabel) {
            DisplayObject* panel = r.child("ExitClipe");
            if (panel && !panel->visible()) {
                stopAllSounds();
                panel->setVisible(true);
                AdMob_setVisibility_F();
            }
        } else {
            const int language = r.fields().getInt("FrameLang");
            if (language >= 1 && language <= 3) {
                // The main menu in the language: its switch frame, or the menu itself where its
                // language clips need no switch (language 1, as they are created).
                const std::string target = r.def().labels.count(switchLabel(mainMenuScene(), language))
                                               ? switchLabel(mainMenuScene(), language)
                                               : std::string(MainMenuLabel);
                r.showFrame(target);
                stopAllSounds();
                AdMob_setVisibility_T();
            }
        }
    }
    e.preventDefault();
    e.stopImmediatePropagation();
}

}  // namespace tt
