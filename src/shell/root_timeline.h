#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/behaviour.h"

namespace tt {

class AdvertManager;
struct KeyEvent;

// The root symbol's behaviour: the frame actions of every screen, the shared fields FrameLang,
// outPro and waitPanelSFast, the advert operations, the Back and Menu key handler, quitting and the
// developer page (which opens behind the grown-up's gate, as quitting does in kiosk mode; the
// gate's key handler is registered at start-up, ahead of every other). Other clips reach it through
// root().behaviourAs<RootTimeline>(). An activity that fills a scene of pages (the scratch-off book) attaches
// itself to the root (BehaviourRegistry::attachToRoot); each page frame of that scene hands it the page after
// the frame's own action.
class RootTimeline : public Behaviour {
public:
    static constexpr const char* ClassName = "RootTimeline";
    static constexpr const char* MainMenuLabel = "EXitPanel";

    explicit RootTimeline(Clip& self);
    ~RootTimeline() override;

    // The label of the frame that switches a scene's language clips to a language and replays the
    // scene ("Scene 3 language 2"); the content labels each switch frame so.
    static std::string switchLabel(const std::string& scene, int language);
    // What the root symbol must hold: the children its frame actions address and the labels of its
    // switch frames. A typo in either is a load error.
    static std::vector<RequiredChild> requiredChildren();
    static std::vector<std::string> requiredLabels();

    // Advert operations (created on first use, once the root is on the display).
    AdvertManager& adverts();
    void AdMob_setVisibility_T();
    void AdMob_setVisibility_F();
    void AdMob__BanerBaene_install();
    void AdMob_showPending();

    void onKeyDown1(KeyEvent& e);
    void fl_CloseWindow2();
    void fl_p1_Button();

    struct SceneRow;

private:
    void registerStartUp(const SceneRow& row);
    void registerScene(const SceneRow& row);
    void registerSwitch(const SceneRow& row, int language);
    void at(const SceneRow& row, int localFrame, std::function<void()> action);
    void at(const char* scene, int localFrame, std::function<void()> action);
    void applyScene3Poses();

    std::unique_ptr<AdvertManager> m_adverts;
};

}  // namespace tt
