#include "shell/exit_panel.h"

#include <utility>

#include "platform/display/bitmap.h"
#include "platform/display/clip.h"
#include "platform/display/family.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/text_field.h"
#include "platform/downloader.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "shell/developer_page.h"
#include "shell/exit_link.h"
#include "shell/exit_messages.h"
#include "shell/grown_up_gate.h"

namespace tt {

namespace {

struct SlotNames {
    const char* linkPath;
    const char* picturePath;
    const char* placeholder;
    const char* textField;
    const char* arrow;
    const char* picture;
};

constexpr std::array<SlotNames, ExitPanel::SlotCount> Slots = {{
    {"/drive/4.txt", "/drive/4.jpg", "demo1Ax", "textA1", "btnLoad1Ax", "image1Ax"},
    {"/drive/5.txt", "/drive/5.jpg", "demo2Ax", "textA2", "btnLoad2Ax", "image2Ax"},
    {"/drive/6.txt", "/drive/6.jpg", "demo3Ax", "textA3", "btnLoad3Ax", "image3Ax"},
}};

std::string slotKey(const char* prefix, int k) { return prefix + std::to_string(k + 1); }

constexpr const char* ArabicFont = "Noto Sans Arabic";

// Moves o to the mirror image of its place across the middle of the stage (the panel covers the
// stage); flipped, it also faces the other way.
void mirrorAcrossStage(DisplayObject& o, bool flip) {
    const Rect before = o.boundsInParent();
    if (flip) o.setScaleX(-o.scaleX());
    const Rect after = o.boundsInParent();
    o.setX(o.x() + (Stage::Width - before.x - before.width) - after.x);
}

}  // namespace

const std::vector<std::string>& ExitPanel::requiredChildren() {
    static const std::vector<std::string> names = {
        "button_yes", "button_No", "ourApps1m1", "playHand",   "demo1Ax",    "demo2Ax",    "demo3Ax",
        "textA1",     "textA2",    "textA3",     "btnLoad1Ax", "btnLoad2Ax", "btnLoad3Ax", "infoBox"};
    return names;
}

ExitPanel::ExitPanel(Clip& self) : Behaviour(self) {
    self.setFrameAction(2, [this] { setUp(); });
}

// Dropping the handles cancels whatever is still loading.
ExitPanel::~ExitPanel() = default;

void ExitPanel::setUp() {
    Clip& panel = self();
    if (DisplayObject* more = panel.child("ourApps1m1"))
        more->on(EventType::Release, "fl_p1_Button", [this](PointerEvent&) {
            leaveThroughGate(*this, GateRequest::open(developerPageUrl(services().settings.developerId)));
        });
    panel.stop();
    panel.setVisible(false);
    if (Clip* hand = panel.childClip("playHand")) hand->stop();
    if (DisplayObject* yes = panel.child("button_yes"))
        yes->on(EventType::Press, "fl_CloseWindow", [this](PointerEvent&) {
            // Quitting asks the grown-up's gate in kiosk mode only.
            if (services().settings.kiosk) {
                leaveThroughGate(*this, GateRequest::quit());
            } else if (HostPort* host = services().host) {
                host->quit();
            }
        });
    if (DisplayObject* no = panel.child("button_No"))
        no->on(EventType::Press, "fl_HidePanel", [this](PointerEvent&) { self().setVisible(false); });

    speakLanguage();
    for (int k = 0; k < SlotCount; ++k) loadText(k);
    for (int k = 0; k < SlotCount; ++k)
        if (DisplayObject* placeholder = panel.child(Slots[k].placeholder))
            placeholder->on(EventType::Press, slotKey("fl_OpenLink", k),
                            [this, k](PointerEvent&) { openLink(k); });
    for (int k = 0; k < SlotCount; ++k) {
        loadPicture(k);
        if (DisplayObject* arrow = panel.child(Slots[k].arrow))
            arrow->on(EventType::Click, slotKey("fl_LoadAgain", k),
                      [this, k](PointerEvent&) { loadAgain(k); });
        setInfo(exitText(ExitText::Prompt, m_language));
    }
    updateFields();
}

std::string ExitPanel::promoUrl(const std::string& path) const {
    std::string base = services().settings.promoServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

void ExitPanel::loadText(int k) {
    Downloader* net = services().net;
    if (!net) return;
    DownloadHandlers handlers;
    handlers.text = [this, k](const std::string& text) {
        m_slots[k].text.reset();
        if (!onDisplay()) return;
        // A link that may not open (not https, or a host off the maker's list) is refused as a
        // link that did not arrive: the slot keeps its placed text.
        const std::string html = cutLinkText(text);
        if (!openableLink(htmlToPlainText(html), services().settings.linkHosts)) {
            log(std::string("ExitPanel: refused the link of ") + Slots[k].placeholder + ": " +
                quoteForLog(htmlToPlainText(html)));
            return;
        }
        if (auto* field = dynamic_cast<TextField*>(self().child(Slots[k].textField))) {
            field->setWriting(m_linkFont, false);  // an address reads left to right
            field->setHtml(html);
        }
    };
    // A link text that does not arrive leaves the text placed in the panel.
    handlers.error = [this, k](const std::string&) { m_slots[k].text.reset(); };
    m_slots[k].text = net->getText(promoUrl(Slots[k].linkPath), std::move(handlers));
}

void ExitPanel::loadPicture(int k) {
    Downloader* net = services().net;
    Slot& slot = m_slots[k];
    slot.picture.reset();  // a load still running is given up
    if (!net || slot.shown) return;
    DownloadHandlers handlers;
    handlers.progress = [this](std::int64_t loaded, std::int64_t total) {
        if (onDisplay()) setInfo(loadingMessage(loaded, total, m_language));
    };
    handlers.image = [this, k](std::shared_ptr<Surface> picture) {
        if (onDisplay()) showPicture(k, std::move(picture));
    };
    handlers.error = [this](const std::string&) {
        if (onDisplay()) setInfo(exitText(ExitText::LoadError, m_language));
    };
    // Decoded at the size the placeholder shows it on the stage.
    ShownSize shown;
    if (DisplayObject* placeholder = self().child(Slots[k].placeholder)) {
        const Rect area = placeholder->boundsOnStage();
        shown = {area.width, area.height};
    }
    slot.picture = net->getImage(promoUrl(Slots[k].picturePath), shown, std::move(handlers));
}

void ExitPanel::loadAgain(int k) {
    Slot& slot = m_slots[k];
    if (slot.shown) return;
    loadPicture(k);
    setInfo(exitText(ExitText::LoadingStarts, m_language));
    if (DisplayObject* arrow = self().child(Slots[k].arrow)) {
        arrow->off(EventType::Click, slotKey("fl_LoadAgain", k));
        arrow->setVisible(false);
    }
    updateFields();
}

void ExitPanel::showPicture(int k, std::shared_ptr<Surface> picture) {
    Clip& panel = self();
    auto bitmap = std::make_shared<Bitmap>(std::move(picture));
    bitmap->setName(Slots[k].picture);
    bitmap->setMouseEnabled(false);  // a tap on the picture reaches the placeholder below
    panel.addChild(bitmap);
    if (DisplayObject* placeholder = panel.child(Slots[k].placeholder)) {
        bitmap->setPosition(placeholder->x(), placeholder->y());
        bitmap->setWidth(placeholder->width());
        bitmap->setHeight(placeholder->height());
    }
    m_slots[k].shown = true;
    m_slots[k].picture.reset();
    if (auto* info = dynamic_cast<TextField*>(panel.child("infoBox"))) {
        info->setText("");
        info->setVisible(false);
    }
    updateFields();
}

void ExitPanel::openLink(int k) {
    auto* field = dynamic_cast<TextField*>(self().child(Slots[k].textField));
    const std::string text = field ? field->plainText() : std::string();
    if (const auto url = openableLink(text, services().settings.linkHosts)) {
        leaveThroughGate(*this, GateRequest::open(*url));
        return;
    }
    log(std::string("ExitPanel: not opening the link of ") + Slots[k].placeholder + ": " + quoteForLog(text));
}

void ExitPanel::setInfo(const std::string& text) {
    if (auto* info = dynamic_cast<TextField*>(self().child("infoBox"))) info->setText(text);
}

bool ExitPanel::onDisplay() const { return self().stage() != nullptr; }

// The panel in the chosen language: the status line and the slots' placed texts in its words,
// and in Arabic the Yes and No pair (and the hand pointing at No) mirrored to run right to left.
void ExitPanel::speakLanguage() {
    Clip& panel = self();
    m_language = panel.root() ? panel.root()->fields().getInt("FrameLang") : 0;
    if (auto* link = dynamic_cast<TextField*>(panel.child(Slots[0].textField)))
        m_linkFont = link->style().font;
    const bool arabic = m_language == 1;
    if (auto* info = dynamic_cast<TextField*>(panel.child("infoBox"))) {
        if (arabic) info->setWriting(ArabicFont, true);
    }
    // A slot placed with the words "More apps" says them in the language; a slot placed with an
    // address keeps it.
    for (const SlotNames& slot : Slots) {
        auto* field = dynamic_cast<TextField*>(panel.child(slot.textField));
        if (!field || field->plainText() != exit_messages::PlacedLink) continue;
        if (arabic) field->setWriting(ArabicFont, true);
        field->setText(exitText(ExitText::PlacedLink, m_language));
    }
    if (!arabic) return;
    for (const char* name : {"button_No", "button_yes"})
        if (DisplayObject* o = panel.child(name)) mirrorAcrossStage(*o, false);
    if (DisplayObject* hand = panel.child("playHand")) mirrorAcrossStage(*hand, true);
}

// For inspection: loaderKAx is 1 while slot K holds its picture loader, imageKAx 1 once the picture shows.
void ExitPanel::updateFields() {
    for (int k = 0; k < SlotCount; ++k) {
        self().fields().setInt(slotKey("loader", k) + "Ax", m_slots[k].picture ? 1 : 0);
        self().fields().setInt(slotKey("image", k) + "Ax", m_slots[k].shown ? 1 : 0);
    }
}

void registerExitPanelBehaviour(BehaviourRegistry& registry) {
    std::vector<RequiredChild> required(ExitPanel::requiredChildren().begin(), ExitPanel::requiredChildren().end());
    registerBehaviour<ExitPanel>(registry, ExitPanel::ClassName, std::move(required));
}

}  // namespace tt
