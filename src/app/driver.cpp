/*
 * Drives the app through a line protocol: the first word of a line picks a handler from a map, the
 * other words are its arguments, and the answer is one JSON object with an ok flag. Handlers fill
 * in the answer or throw DriverError, which handle turns into an error answer. Objects are named
 * by selectors, resolved by select and reported by pathOf. Pointer commands go through press and
 * release, which let the overlay take input before the stage. Posted Qt events are delivered
 * around each command by deliverPending.
 */
#include "app/driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/app.h"
#include "app/event_log.h"
#include "app/process_memory.h"
#include "platform/ads/simulated_ad_extension.h"
#include "platform/display/button.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/display/text_field.h"
#include "platform/downloader.h"
#include "platform/host_port.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/services.h"
#include "platform/sound_port.h"

namespace tt {

namespace {

// Empty parts between separators are kept, so "a//b" gives "a", "" and "b", but a separator at the
// very end adds no empty part. select skips the empty ones.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::stringstream ss(s);
    while (std::getline(ss, part, sep)) out.push_back(part);
    return out;
}

// Any run of white space separates words and there is no quoting, so an argument, a file name
// included, cannot contain a space.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream ss(line);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

// The whole string has to be consumed, which refuses "12px". The finite check refuses "inf" and
// "nan", which strtod accepts, and numbers too large for a double, which it turns into infinity.
bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

// The limits count the arguments without the command's name, which handle has already removed.
void need(const Driver::Args& args, std::size_t min, std::size_t max, const char* usage) {
    if (args.size() < min || args.size() > max) throw DriverError(std::string("usage: ") + usage);
}

// Whatever is neither int nor double is read as bool, and std::get throws if it is not one. A
// further kind of field value needs its own branch before that.
Json fieldsJson(const Fields& fields) {
    Json o = Json::object();
    for (const auto& [name, value] : fields.all()) {
        if (auto* i = std::get_if<int>(&value)) o.set(name, *i);
        else if (auto* d = std::get_if<double>(&value)) o.set(name, *d);
        else o.set(name, std::get<bool>(value));
    }
    return o;
}

Json rectJson(const Rect& r) {
    return Json(Json::Array{r.x, r.y, r.width, r.height});
}

// First descendant of o (depth first, drawing order) of the class; visibleOnly skips hidden
// subtrees.
DisplayObject* findClass(const DisplayObject& o, const std::string& cls, bool visibleOnly) {
    for (const auto& c : o.children()) {
        if (visibleOnly && !c->visible()) continue;
        if (c->className() == cls) return c.get();
        if (DisplayObject* d = findClass(*c, cls, visibleOnly)) return d;
    }
    return nullptr;
}

// Unlike the visible search of findClass, this takes hidden objects too. The starting object
// itself is not tested, so the root is never in the list.
void collectClass(const DisplayObject& o, const std::string& cls, std::vector<const DisplayObject*>& out) {
    for (const auto& c : o.children()) {
        if (c->className() == cls) out.push_back(c.get());
        collectClass(*c, cls, out);
    }
}

}  // namespace

Driver::Driver(App& app) : m_app(app) {
    addCoreCommands();
}

// A name that is already taken gets the new handler, so a command added after construction can
// replace a core one.
void Driver::addCommand(const std::string& name, Command command) {
    m_commands[name] = std::move(command);
}

// Trailing characters are refused, as in "5x". A number too large for long is clamped by strtol to
// its limit and then fails the range check, since the callers' maxima here go no higher than
// 1000000.
int Driver::parseInt(const std::string& s, const char* what, int min, int max) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || end != s.c_str() + s.size() || v < min || v > max)
        throw DriverError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", not '" + s + "'");
    return static_cast<int>(v);
}

// The index at is that of X, with Y following it: drag passes 1 because a selector comes first,
// and touch passes 2. Surplus arguments are not noticed here; need checks the count.
Point Driver::parsePoint(const Args& args, std::size_t at) {
    if (args.size() < at + 2 || !isNumber(args[at]) || !isNumber(args[at + 1]))
        throw DriverError("expected a stage point X Y");
    return {std::strtod(args[at].c_str(), nullptr), std::strtod(args[at + 1].c_str(), nullptr)};
}

// Walks down from the root one step at a time and never returns null: a step without a match
// throws. A plain step asks the current object for a child of that name, while @Class searches
// everything below it. For "menu/@Play" that means the child menu of the root, then the first Play
// anywhere inside menu. A lone "." or "/" selects the root.
DisplayObject* Driver::select(const std::string& selector) const {
    Root* root = m_app.stage().root();
    if (!root) throw DriverError("there is no root");
    if (selector.empty()) throw DriverError("empty selector");
    DisplayObject* o = root;
    for (const auto& step : split(selector, '/')) {
        if (step == "." || step.empty()) continue;
        DisplayObject* next = nullptr;
        if (step[0] == '@') {
            std::string cls = step.substr(1);
            // Visible objects win, and only when there is none are hidden ones searched, so that a
            // script can still inspect something that is not shown.
            next = findClass(*o, cls, true);
            if (!next) next = findClass(*o, cls, false);
        } else {
            next = o->child(step);
        }
        if (!next) throw DriverError("nothing matches '" + step + "' in '" + selector + "'");
        o = next;
    }
    return o;
}

// Climbs from the object to the root and then joins the steps in reverse. An unnamed object
// becomes @Class, which select reads as the first match below that point; among several of one
// class that need not be the same object. Null gives an empty string and the root gives ".".
std::string Driver::pathOf(const DisplayObject* o) const {
    Root* root = m_app.stage().root();
    if (!o) return {};
    if (o == root) return ".";
    std::vector<std::string> steps;
    for (const DisplayObject* p = o; p && p != root; p = p->parent())
        steps.push_back(!p->name().empty() ? p->name() : "@" + p->className());
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

Json Driver::target(const DisplayObject* o) const {
    return o ? Json(pathOf(o)) : Json();
}

void Driver::deliverPending() {
    // Without a flag to wait, this returns once the events at hand are handled, so calling it with
    // nothing pending is cheap.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Downloads given up by a command (cancelled when their screen went) are deleted here, as the
    // window's event loop deletes them once the handler has returned: without an event loop
    // running, Qt deletes them only when asked to. Only those: what Qt itself gives up is left to
    // Qt's own handling.
    m_app.deleteEndedDownloads();
}

// The middle of the bounding box on the stage: x 10 with width 40 gives 30. Only the point is
// passed on, so a press there may reach another object than the selected one, which the target in
// the answer reveals.
Point Driver::centreOf(const std::string& selector) const {
    Rect b = select(selector)->boundsOnStage();
    return {b.x + b.width / 2, b.y + b.height / 2};
}

// The overlay is asked first and takes the press if it accepts it or covers the stage; the stage
// then never sees it and the target is null. The flag remembers this for release, since the press
// itself may have closed the overlay.
DisplayObject* Driver::press(Point p) {
    Overlay* overlay = m_app.overlay();
    if (overlay && (overlay->pointerPress(p) || overlay->coversStage())) {
        m_overlayHasPress = true;
        return nullptr;
    }
    m_overlayHasPress = false;
    return m_app.stage().pointerPress(p);
}

// A release belongs to whoever got the press: after an overlay press it is swallowed, even if the
// overlay has gone by now, so the stage gets no release without its press. It is also dropped when
// an overlay has come to cover the stage in between.
DisplayObject* Driver::release(Point p) {
    Overlay* overlay = m_app.overlay();
    if (m_overlayHasPress || (overlay && overlay->coversStage())) {
        m_overlayHasPress = false;
        return nullptr;
    }
    return m_app.stage().pointerRelease(p);
}

Json Driver::describe(const DisplayObject& o) const {
    Json j = Json::object({{"path", pathOf(&o)}, {"class", o.className()}});
    // The type is checked before each static_cast. Objects that are not clips still get the same
    // keys, with null or false, so a reader need not test for their presence.
    if (o.type() == DisplayObject::Type::Clip) {
        const auto& c = static_cast<const Clip&>(o);
        auto label = c.currentLabel();
        j.set("frame", c.frame());
        j.set("frames", c.frameCount());
        j.set("label", label ? Json(*label) : Json());
        j.set("playing", c.isPlaying());
    } else {
        j.set("frame", Json());
        j.set("frames", Json());
        j.set("label", Json());
        j.set("playing", false);
    }
    // Width and height come from the bounding box in the parent's coordinates, while x and y are
    // the object's own position, which need not be the corner of that box.
    Rect inParent = o.boundsInParent();
    j.set("visible", o.visible());
    j.set("x", o.x());
    j.set("y", o.y());
    j.set("width", inParent.width);
    j.set("height", inParent.height);
    j.set("bounds", rectJson(o.boundsOnStage()));
    Json children = Json::array();
    // Unnamed children are left out, as a plain selector step could not name them; the find
    // command reaches them by class.
    for (const auto& c : o.children())
        if (!c->name().empty()) children.push(c->name());
    j.set("children", children);
    j.set("fields", o.type() == DisplayObject::Type::Clip ? fieldsJson(static_cast<const Clip&>(o).fields())
                                                           : Json::object());
    j.set("text", o.type() == DisplayObject::Type::Text ? Json(static_cast<const TextField&>(o).plainText()) : Json());
    if (o.type() == DisplayObject::Type::Button) {
        const Button::State state = static_cast<const Button&>(o).state();
        j.set("state", Json(std::string(state == Button::State::Down   ? "down"
                                        : state == Button::State::Over ? "over"
                                                                       : "up")));
    }
    // Null stands for the identity, so an untinted object is recognised without comparing eight
    // numbers.
    const ColorTransform& ct = o.colorTransform();
    j.set("colorTransform", ct.isIdentity() ? Json()
                                            : Json::object({{"rm", ct.rm}, {"gm", ct.gm}, {"bm", ct.bm}, {"am", ct.am},
                                                            {"ro", ct.ro}, {"go", ct.go}, {"bo", ct.bo}, {"ao", ct.ao}}));
    return j;
}

// Can be asked without a root: the scene and label are then null, the frames 0 and the fields
// empty. The frame here counts within the scene; the number that tick answers with is the one
// called absFrame here.
Json Driver::state() const {
    Stage& stage = m_app.stage();
    Root* root = stage.root();
    Json j = Json::object();
    const SceneDef* scene = root ? root->currentScene() : nullptr;
    auto label = root ? root->currentLabel() : std::nullopt;
    j.set("scene", scene ? Json(scene->name) : Json());
    j.set("frame", root ? root->sceneLocalFrame() : 0);
    j.set("absFrame", root ? root->frame() : 0);
    j.set("label", label ? Json(*label) : Json());
    j.set("playing", root ? root->isPlaying() : false);
    j.set("fields", root ? fieldsJson(root->fields()) : Json::object());
    const SimulatedAdExtension& ads = m_app.simulatedAds();
    const auto b = ads.bannerStatus();
    const auto i = ads.interstitialStatus();
    j.set("banner",
          Json::object({{"exists", b.exists}, {"visible", b.visible}, {"count", ads.bannerCount()}}));
    j.set("interstitial", Json::object({{"exists", i.exists}, {"loaded", i.loaded}, {"showing", i.showing}}));
    // The audience the newest advert load was asked for.
    const AdExtension::RequestConfiguration& request = ads.lastRequest();
    j.set("adRequest", Json::object({{"count", ads.requestCount()},
                                     {"childDirected", request.childDirected},
                                     {"underAgeOfConsent", request.underAgeOfConsent},
                                     {"maxAdContentRating", request.maxAdContentRating},
                                     {"nonPersonalised", request.nonPersonalised}}));
    j.set("keyHandler", stage.hasKeyListener("onKeyDown1"));
    j.set("dragging", target(stage.dragging()));
    j.set("quit", m_app.quitRequested());
    return j;
}

// The handlers capture this, so the driver must stay at the same address for as long as its
// commands may run. Each handler gets an empty object to fill and should check its arguments
// before it changes anything, because an error does not undo what was already done.
void Driver::addCoreCommands() {
    addCommand("tick", [this](const Args& a, Json& answer) {
        need(a, 0, 1, "tick [N]");
        int n = a.empty() ? 1 : parseInt(a[0], "N", 1, 1000000);
        // Pending events are delivered once before the first tick and not by this loop between
        // ticks, so a script that needs them sooner should send several smaller ticks.
        deliverPending();
        for (int i = 0; i < n; ++i) m_app.tick();
        answer.set("frame", m_app.stage().root() ? m_app.stage().root()->frame() : 0);
    });
    addCommand("tap", [this](const Args& a, Json& answer) {
        need(a, 1, 2, "tap X Y | tap SEL");
        Point p = a.size() == 2 ? parsePoint(a, 0) : centreOf(a[0]);
        // The path is worked out before the release, because the release may run code that removes
        // the pressed object or changes its place in the tree.
        Json t = target(press(p));
        release(p);
        answer.set("target", t);
    });
    // Builds the handler shared by press, release and move, which differ only in the function
    // called with the point. The usage text is kept as a bare pointer, so it has to be a string
    // literal.
    auto pointerCommand = [this](const char* usage, std::function<DisplayObject*(Point)> f) {
        return [this, usage, f](const Args& a, Json& answer) {
            need(a, 2, 2, usage);
            answer.set("target", target(f(parsePoint(a, 0))));
        };
    };
    addCommand("press", pointerCommand("press X Y", [this](Point p) { return press(p); }));
    addCommand("release", pointerCommand("release X Y", [this](Point p) { return release(p); }));
    addCommand("move", pointerCommand("move X Y", [this](Point p) {
                   Overlay* overlay = m_app.overlay();
                   if (overlay && overlay->coversStage()) return static_cast<DisplayObject*>(nullptr);
                   return m_app.stage().pointerMove(p);
               }));
    // A further finger (not the pointer), by id: it presses and releases the plain buttons it touches.
    addCommand("touch", [this](const Args& a, Json& answer) {
        need(a, 4, 4, "touch ID press|move|release X Y");
        const int id = parseInt(a[0], "ID", 1, 1000);
        const Point p = parsePoint(a, 2);
        Overlay* overlay = m_app.overlay();
        // Further fingers are not offered to the overlay: while it covers the stage they are
        // dropped and the target is null.
        if (overlay && overlay->coversStage()) {
            answer.set("target", Json());
            return;
        }
        Stage& stage = m_app.stage();
        if (a[1] == "press") {
            answer.set("target", target(stage.touchPress(id, p)));
        } else if (a[1] == "move") {
            stage.touchMove(id, p);
            answer.set("target", Json());
        } else if (a[1] == "release") {
            answer.set("target", target(stage.touchRelease(id, p)));
        } else {
            throw DriverError("usage: touch ID press|move|release X Y");
        }
    });
    addCommand("leave", [this](const Args& a, Json&) {
        need(a, 0, 0, "leave");
        m_app.stage().pointerLeave();
    });
    addCommand("enter", [this](const Args& a, Json&) {
        need(a, 2, 2, "enter X Y");
        m_app.stage().pointerEnter(parsePoint(a, 0));
    });
    addCommand("drag", [this](const Args& a, Json& answer) {
        need(a, 3, 4, "drag SEL X Y [STEPS]");
        // Both points and the step count are worked out before the press, so a bad argument leaves
        // the app untouched.
        Point from = centreOf(a[0]);
        Point to = parsePoint(a, 1);
        int steps = a.size() == 4 ? parseInt(a[3], "STEPS", 1, 10000) : 8;
        press(from);
        // Starts at 1 because the press already stands at the starting point, and ends with t
        // equal to 1, on the destination itself. From x 0 to 80 in 8 steps the moves are at 10, 20
        // and so on up to 80.
        for (int i = 1; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            m_app.stage().pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        answer.set("target", target(release(to)));
    });
    addCommand("key", [this](const Args& a, Json& answer) {
        need(a, 1, 1, "key back|menu|KEY");
        KeyEvent e;
        if (a[0] == "back") e.key = Key::Back;
        else if (a[0] == "menu") e.key = Key::Menu;
        else e.text = a[0];
        // A full-screen advert takes Back and closes, as the device does; the app does not see it.
        Overlay* overlay = m_app.overlay();
        // The key is tested first, so other keys never reach backKey and go straight to the stage.
        if (e.key == Key::Back && overlay && overlay->backKey()) {
            answer.set("handled", true);
            return;
        }
        const bool handled = m_app.stage().keyDown(e);
        // As in the window: a Back that nothing handles leaves the app, as the device does.
        if (e.key == Key::Back && !handled) m_app.services().host->quit();
        answer.set("handled", handled);
    });
    addCommand("state", [this](const Args& a, Json& answer) {
        need(a, 0, 0, "state");
        answer = state();
    });
    addCommand("get", [this](const Args& a, Json& answer) {
        need(a, 1, 1, "get SEL");
        answer = describe(*select(a[0]));
    });
    addCommand("find", [this](const Args& a, Json& answer) {
        need(a, 1, 1, "find @Class");
        if (a[0].size() < 2 || a[0][0] != '@') throw DriverError("usage: find @Class");
        std::vector<const DisplayObject*> found;
        if (Root* root = m_app.stage().root()) collectClass(*root, a[0].substr(1), found);
        Json paths = Json::array();
        for (const auto* o : found) paths.push(pathOf(o));
        answer.set("paths", paths);
    });
    addCommand("events", [this](const Args& a, Json& answer) {
        need(a, 0, 0, "events");
        // The dropped key is written only for a count above zero, so its absence means none.
        const std::size_t dropped = m_app.events().dropped();
        answer.set("events", m_app.events().take());
        if (dropped > 0) answer.set("dropped", static_cast<double>(dropped));
    });
    addCommand("ads", [this](const Args& a, Json&) {
        need(a, 1, 1, "ads deliver|fail|close");
        SimulatedAdExtension& ads = m_app.simulatedAds();
        if (a[0] == "deliver")
            ads.deliverLoads();
        else if (a[0] == "fail")
            ads.failLoads();
        else if (a[0] == "close") {
            // Closing fails when no interstitial is showing, whereas deliver and fail report
            // success without saying whether a load was waiting.
            if (!ads.closeInterstitial()) throw DriverError("no interstitial is showing");
        } else
            throw DriverError("usage: ads deliver|fail|close");
    });
    addCommand("net", [this](const Args& a, Json& answer) {
        need(a, 1, 2, "net wait [MS]");
        if (a[0] != "wait") throw DriverError("usage: net wait [MS]");
        int ms = a.size() == 2 ? parseInt(a[1], "MS", 0, 600000) : 5000;
        QElapsedTimer clock;
        clock.start();
        Downloader* net = m_app.services().net;
        deliverPending();
        // Running out of time is not an error: the command still succeeds, and pending tells how
        // many downloads remain. Zero means that all have ended, or that there is no downloader.
        while (net && net->inFlight() > 0 && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            deliverPending();
        }
        answer.set("pending", net ? net->inFlight() : 0);
    });
    addCommand("memory", [this](const Args& a, Json& answer) {
        need(a, 0, 0, "memory");
        // Delivered first so that downloads already given up are deleted and do not count in the
        // figures.
        deliverPending();
        const ProcessMemory m = processMemory();
        answer.set("rss", static_cast<double>(m.residentBytes));
        answer.set("heap", static_cast<double>(m.heapBytes));
        answer.set("downloads", m_app.liveDownloads());
    });
    addCommand("shot", [this](const Args& a, Json&) {
        need(a, 1, 2, "shot FILE [SCALE]");
        double scale = 1;
        if (a.size() == 2) {
            try {
                std::size_t used = 0;
                scale = std::stod(a[1], &used);
                // stod stops at the first character it cannot use, so "2x" uses 1 of 2 characters.
                // Throwing here sends that case to the same message as text that is no number at
                // all.
                if (used != a[1].size()) throw std::invalid_argument(a[1]);
            } catch (const std::exception&) {
                throw DriverError("SCALE must be a number");
            }
            // Written as a negated range so that "nan", which stod accepts, is refused too: every
            // comparison with it is false.
            if (!(scale > 0 && scale <= 8)) throw DriverError("SCALE must be above 0 and at most 8");
        }
        deliverPending();
        const QImage image = m_app.renderer().renderImage(m_app.stage(), scale);
        // The picture is written as PNG whatever the ending of the file name.
        if (image.isNull() || !image.save(QString::fromStdString(a[0]), "PNG")) {
            throw DriverError("cannot write " + a[0]);
        }
    });
    addCommand("play", [this](const Args& a, Json&) {
        need(a, 1, 1, "play NAME");
        SoundPort* sound = m_app.services().sound;
        if (!sound->has(a[0])) throw DriverError("no sound named '" + a[0] + "' in the sound bank");
        sound->play(a[0]);
    });
    addCommand("stopall", [this](const Args& a, Json&) {
        need(a, 0, 0, "stopall");
        m_app.services().sound->stopAll();
    });
}

Json Driver::handle(const std::string& line) {
    Args args = words(line);
    if (args.empty()) return Json::object({{"ok", false}, {"error", "empty command"}});
    std::string name = args[0];
    args.erase(args.begin());
    auto it = m_commands.find(name);
    if (it == m_commands.end()) return Json::object({{"ok", false}, {"error", "unknown command '" + name + "'"}});
    // Once the app has quit only commands that inspect it still run, so a script can read the
    // final state and events. An unknown name is reported as such even then, because the lookup
    // comes first.
    static const char* afterQuit[] = {"state", "events", "get", "find"};
    if (m_app.quitRequested() && std::find(std::begin(afterQuit), std::end(afterQuit), name) == std::end(afterQuit))
        return Json::object({{"ok", false}, {"error", "the app has quit"}});
    Json body = Json::object();
    try {
        it->second(args, body);
    } catch (const DriverError& e) {
        // Whatever the handler had put into body is discarded, so an error answer holds only ok
        // and the message.
        return Json::object({{"ok", false}, {"error", e.message}});
    }
    Json answer = Json::object({{"ok", true}});
    answer.merge(body);
    return answer;
}

// Every line gets exactly one answer: one that holds no command (empty, or only white space)
// answers "empty command".
int Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        deliverPending();
        // Lines that end in CR LF keep the CR after getline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << handle(line).dump() << '\n';
        // The other side usually waits for an answer before it sends the next command, so a
        // buffered one would leave both waiting.
        out.flush();
        deliverPending();
    }
    // Only the end of the input ends the loop; after the app quits, lines are still read and
    // answered.
    return 0;
}

}  // namespace tt
