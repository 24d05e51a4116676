#include "shell/root_timeline.h"

#include "ads/advert_manager.h"
#include "platform/display/events.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "shell/developer_page.h"
#include "shell/scene_pose.h"

namespace tt {

namespace {

void showFrameAndStop(Root& root, const char* name, int frame) {
    if (Clip* c = root.childClip(name)) c->showFrame(frame);
}

}  // namespace

RootTimeline::RootTimeline(Clip& self) : Behaviour(self) {
    self.fields().setInt("FrameLang", 0);
    self.fields().setInt("outPro", 0);
    self.fields().setInt("waitPanelSFast", 0);
    if (!dynamic_cast<Root*>(&self)) return;  // bound to a clip that is not the root: nothing to drive

    registerStartUp();
    registerMainMenu();
    registerSections();
    registerScene7();
    registerScene8();

    self.on(EventType::Added, "RootTimeline_added", [this](PointerEvent&) {
        if (auto* r = dynamic_cast<Root*>(&this->self())) r->setPerspective(Perspective{55, {400, 240}});
    });
}

RootTimeline::~RootTimeline() = default;

void RootTimeline::at(const char* scene, int localFrame, std::function<void()> action) {
    auto& r = static_cast<Root&>(self());
    const int frame = r.absoluteFrame(scene, localFrame);
    if (frame > 0) r.setFrameAction(frame, std::move(action));
}

void RootTimeline::switchVariants(const char* scene, const std::vector<const char*>& clips, int frame) {
    Root& r = root();
    for (const char* name : clips) showFrameAndStop(r, name, frame);
    r.playFrom(scene, 1);
}

AdvertManager& RootTimeline::adverts() {
    if (!m_adverts) m_adverts = std::make_unique<AdvertManager>(services());
    return *m_adverts;
}

void RootTimeline::AdMob_setVisibility_T() { adverts().AdMob_setVisibility_T(); }
void RootTimeline::AdMob_setVisibility_F() { adverts().AdMob_setVisibility_F(); }
void RootTimeline::AdMob__BanerBaene_install() { adverts().AdMob__BanerBaene_install(); }
void RootTimeline::AdMob_showPending() { adverts().AdMob_showPending(); }

void RootTimeline::fl_CloseWindow2() {
    if (HostPort* host = services().host) host->quit();
}

void RootTimeline::fl_p1_Button() {
    if (HostPort* host = services().host) host->openUrl(developerPageUrl(services().settings.developerId));
}

void RootTimeline::registerStartUp() {
    at("Scene 1", 1, [this] {
        adverts().setUp();
        AdMob_setVisibility_F();
    });
    at("Scene 1", 3, [this] {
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

void RootTimeline::registerMainMenu() {
    at("Scene 2", 2, [this] {
        Root& r = root();
        r.fields().setInt("waitPanelSFast", 55);
        AdMob__BanerBaene_install();
        AdMob_setVisibility_T();
        r.fields().setInt("outPro", 0);
        stage().onKey("onKeyDown1", [this](KeyEvent& e) { onKeyDown1(e); });
        r.stop();
    });
    for (int language : {2, 3}) {
        at("Scene 2", language + 1, [this, language] {
            root().fields().setInt("waitPanelSFast", 55);
            AdMob_setVisibility_T();
            switchVariants("Scene 2", {"act", "nott"}, language);
        });
    }
}

void RootTimeline::registerSections() {
    struct Section {
        const char* scene;
        std::vector<const char*> variants;
    };
    const Section common[] = {
        {"Scene 3", {"sss", "xxx", "nott"}},
        {"Scene 4", {"sss", "xxx"}},
        {"Scene 5", {"sss", "xxx"}},
    };
    for (const Section& s : common) {
        const bool poses = std::string(s.scene) == "Scene 3";
        auto withPoses = [this, poses](std::function<void()> action) {
            return [this, poses, action = std::move(action)] {
                if (poses) applyScene3Poses();
                action();
            };
        };
        at(s.scene, 1, withPoses([this] { AdMob_setVisibility_T(); }));
        at(s.scene, 2, withPoses([this] {
               AdMob_setVisibility_T();
               root().stop();
           }));
        for (int page = 3; page <= 12; ++page)
            at(s.scene, page, withPoses([this] {
                   AdMob_setVisibility_F();
                   root().stop();
               }));
        for (int language : {2, 3})
            at(s.scene, language + 11, withPoses([this, s, language] {
                   AdMob_setVisibility_F();
                   switchVariants(s.scene, s.variants, language);
               }));
    }

    for (int frame = 1; frame <= 4; ++frame) at("Scene 6", frame, [this] { AdMob_setVisibility_F(); });
    for (int page = 1; page <= 8; ++page)
        at("Scene 6", page + 4, [this, page] {
            AdMob_setVisibility_F();
            root().stop();
            if (m_scratchPageHook) m_scratchPageHook(page);
        });
    for (int language : {2, 3})
        at("Scene 6", language + 11, [this, language] {
            AdMob_setVisibility_F();
            switchVariants("Scene 6", {"sss", "xxx"}, language);
        });
}

void RootTimeline::registerScene7() {
    at("Scene 7", 1, [this] {
        AdMob_setVisibility_F();
        stopAllSounds();
    });
    at("Scene 7", 2, [this] { AdMob_setVisibility_F(); });
    for (int page = 3; page <= 12; ++page)
        at("Scene 7", page, [this, page] {
            AdMob_setVisibility_F();
            Root& r = root();
            r.stop();
            for (const char* text : {"en", "fr", "ar"}) showFrameAndStop(r, text, page);
        });
    // Switch frames 13, 14 and 15: variant frame and text selector frame for languages 2, 3, 1.
    struct Switch {
        int frame;
        int variantFrame;
        int selectorFrame;
        bool stopSounds;
    };
    static const Switch switches[] = {{13, 2, 3, false}, {14, 3, 4, false}, {15, 1, 2, true}};
    for (const Switch& s : switches)
        at("Scene 7", s.frame, [this, s] {
            AdMob_setVisibility_F();
            Root& r = root();
            showFrameAndStop(r, "sss", s.variantFrame);
            showFrameAndStop(r, "xxx", s.variantFrame);
            showFrameAndStop(r, "actionn", s.selectorFrame);
            if (s.stopSounds) stopAllSounds();
            r.playFrom("Scene 7", 1);
        });
}

void RootTimeline::registerScene8() {
    at("Scene 8", 1, [this] { AdMob_setVisibility_T(); });
    at("Scene 8", 2, [this] {
        AdMob_setVisibility_T();
        root().stop();
    });
    for (int page = 3; page <= 12; ++page)
        at("Scene 8", page, [this, page] {
            AdMob_setVisibility_F();
            Root& r = root();
            r.stop();
            if (page <= 10)
                if (Clip* player = r.childClip("m1")) player->playFrom(2);
        });
    for (int language : {2, 3})
        at("Scene 8", language + 11, [this, language] {
            AdMob_setVisibility_F();
            switchVariants("Scene 8", {"sss", "xxx", "mma", "mmb", "mmc", "mmd", "mme", "mmf", "mmg", "mmh"},
                           language);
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
                r.showFrame("Scene 2", language == 1 ? 2 : language + 1);
                stopAllSounds();
                AdMob_setVisibility_T();
            }
        }
    }
    e.preventDefault();
    e.stopImmediatePropagation();
}

}  // namespace tt
