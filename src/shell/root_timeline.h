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
// developer page. Other clips reach it through root().behaviourAs<RootTimeline>().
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

    // Called by each scratch-off page of Scene 6 (page 1 to 8) after its own action; the
    // scratch-off game connects here.
    using ScratchPageHook = std::function<void(int page)>;
    void setScratchPageHook(ScratchPageHook hook) { m_scratchPageHook = std::move(hook); }

    struct SceneRow;

private:
    void registerStartUp(const SceneRow& row);
    void registerScene(const SceneRow& row);
    void registerSwitch(const SceneRow& row, int language);
    void at(const SceneRow& row, int localFrame, std::function<void()> action);
    void at(const char* scene, int localFrame, std::function<void()> action);
    void applyScene3Poses();

    std::unique_ptr<AdvertManager> m_adverts;
    ScratchPageHook m_scratchPageHook;
};

}  // namespace tt
