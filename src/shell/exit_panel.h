#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/behaviour.h"

namespace tt {

class BehaviourRegistry;
class Download;
class Surface;

// The exit panel: asks whether to quit and shows three promoted apps, each a picture and a link
// fetched from the promotional server when the panel is created. The panel owns its downloads;
// when it goes, they are cancelled and nothing of them arrives afterwards. Its links and "More
// apps" open behind the grown-up's gate, and so does Yes in kiosk mode.
class ExitPanel : public Behaviour {
public:
    static constexpr const char* ClassName = "Symbol3copy27_117";
    static constexpr int SlotCount = 3;
    static const std::vector<std::string>& requiredChildren();

    explicit ExitPanel(Clip& self);
    ~ExitPanel() override;

private:
    struct Slot {
        std::unique_ptr<Download> text;     // loadit_xxdK
        std::unique_ptr<Download> picture;  // loaderKAx, released once the picture shows
        bool shown = false;                 // imageKAx is on the panel
    };

    void setUp();
    void loadText(int k);
    void loadPicture(int k);
    void loadAgain(int k);
    void showPicture(int k, std::shared_ptr<Surface> picture);
    void openLink(int k);
    void setInfo(const std::string& text);
    void updateFields();
    bool onDisplay() const;  // a panel taken off the display ignores what still arrives
    void speakLanguage();
    std::string promoUrl(const std::string& path) const;

    std::array<Slot, SlotCount> m_slots;
    int m_language = 0;      // FrameLang when the panel was set up
    std::string m_linkFont;  // the font the slots' link texts were placed in
};

// Binds the exit panel's symbol to ExitPanel, with the children it needs.
void registerExitPanelBehaviour(BehaviourRegistry& registry);

}  // namespace tt
