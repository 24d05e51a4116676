// Timelines and keys: content files, symbols (clips and buttons), scenes, labels, frame sounds,
// layers and their keyframes, each a table.
#include <algorithm>
#include <unordered_set>

#include "content_loader_reader.h"

namespace tt::content {

namespace {

// ---- the transform keys, shared by a layer and its keys
template <class T, std::optional<double> Keyframe::*Member, const Range* R>
bool readLook(Reader& r, Node v, std::string_view key, T& d) {
    // The value goes through a local, so a refused key leaves the member unset. Being set is what
    // marks a key as given: "x: 0" differs from no x at all, and merge relies on that.
    double value = 0;
    if (!r.number(v, key, *R, value)) return false;
    d.look.*Member = value;
    return true;
}

template <class T>
bool readVisible(Reader& r, Node v, std::string_view key, T& d) {
    bool value = true;
    if (!r.boolean(v, key, value)) return false;
    d.look.visible = value;
    return true;
}

// The rows are a template over the draft, so a layer and its keys accept the same transform keys
// with the same ranges. A draft used here needs a Keyframe member named look.
template <class T>
inline constexpr Field<T> kLookRows[] = {
    {"x", readLook<T, &Keyframe::x, &kPosition>},
    {"y", readLook<T, &Keyframe::y, &kPosition>},
    {"scaleX", readLook<T, &Keyframe::scaleX, &kScale>},
    {"scaleY", readLook<T, &Keyframe::scaleY, &kScale>},
    {"rotation", readLook<T, &Keyframe::rotation, &kRotation>},
    {"alpha", readLook<T, &Keyframe::alpha, &kUnit>},
    {"visible", readVisible<T>},
};

// Keys set on a later key override the earlier ones; a key on the run's first frame is merged
// into the layer's own transform.
void merge(Keyframe& into, const Keyframe& from) {
    // Members the key does not set keep the layer's value: a layer with x 10 and alpha 0.5 and a
    // key with x 30 give x 30 and alpha 0.5. A new transform member of Keyframe has to be added
    // here as well.
    for (auto member : {&Keyframe::x, &Keyframe::y, &Keyframe::scaleX, &Keyframe::scaleY, &Keyframe::rotation,
                        &Keyframe::alpha})
        if (from.*member) into.*member = from.*member;
    if (from.visible) into.visible = from.visible;
    // tween is taken over outright, as a layer has no tween key of its own that could be lost.
    into.tween = from.tween;
}

// ---- layers
struct KeyAt {
    // The frame as written and the line are kept beside the key because the check for two on one
    // frame runs after sorting and has to name them.
    Keyframe key;
    int local = 0;  // the frame as written (scene-local when the run names a scene)
    int line = 0;
};

struct LayerDraft {
    // The owner's scenes and frame count must be final before a draft is made: the run is checked
    // against them and scene points into them.
    const SymbolDef& owner;
    bool inButton;
    Placement p;
    const SceneDef* scene = nullptr;
    int runFirst = 1, runLast = 1;  // absolute frames of the owner
    // False from the start of reading scene or frames until that succeeds. Later rows then give up
    // without a message, since the fault is already reported and a check against a wrong run would
    // mislead.
    bool runOk = true;
    Keyframe look;  // the layer's own transform, on the run's first frame
    std::vector<KeyAt> keys;

    // Scene frames count from 1, hence the - 1: in a scene that starts at frame 11, frame 3 is 11
    // + 3 - 1 = 13. Without a scene the frame is absolute already.
    int toAbsolute(int frame) const { return scene ? scene->firstFrame + frame - 1 : frame; }
};

struct KeyDraft {
    const LayerDraft& layer;
    Keyframe look;
    int local = 0;
    // Set only once the frame was read and lies in the run; readKeys drops a key without it.
    bool frameOk = false;
};

bool timelineOnly(Reader& r, Node v, std::string_view key, const LayerDraft& d) {
    return !d.inButton || r.fail(v, "'" + std::string(key) + "' is not allowed in a button state");
}

bool readKeyFrame(Reader& r, Node v, std::string_view key, KeyDraft& k) {
    if (!r.integer(v, key, kFrame, k.local)) return false;
    // The run is held in absolute frames, so the key is converted before the test. With a scene
    // from frame 11 and a run of 2 to 5, that is 12 to 15, key frame 6 becomes 16 and is refused.
    // The message gives the frame as written.
    const int abs = k.layer.toAbsolute(k.local);
    if (abs < k.layer.runFirst || abs > k.layer.runLast)
        return r.fail(v, "key frame " + std::to_string(k.local) + " lies outside the layer's run");
    k.look.frame = abs;
    k.frameOk = true;
    return true;
}

constexpr Field<KeyDraft> kKey[] = {
    {"frame", readKeyFrame, Need::Required},
    {"tween",
     [](Reader& r, Node v, std::string_view key, KeyDraft& k) { return r.boolean(v, key, k.look.tween); }},
};

bool readScene(Reader& r, Node v, std::string_view key, LayerDraft& d) {
    // Cleared first, so that each early return below leaves the run marked as unknown.
    d.runOk = false;
    std::string name;
    if (!timelineOnly(r, v, key, d) || !r.text(v, key, name)) return false;
    // readScenes refuses two scenes of one name, so at most one matches. The pointer stays good
    // only while the owner's scenes do not change.
    for (const auto& s : d.owner.scenes)
        if (s.name == name) d.scene = &s;
    if (!d.scene)
        return r.fail(v,
                      d.owner.scenes.empty() ? "only the root has scenes" : "no scene named '" + name + "'");
    // The whole scene is the run unless frames narrows it: a scene of 20 frames from frame 11
    // gives 11 to 30.
    d.runFirst = d.scene->firstFrame;
    d.runLast = d.scene->firstFrame + d.scene->frameCount - 1;
    d.runOk = true;
    return true;
}

bool readRun(Reader& r, Node v, std::string_view key, LayerDraft& d) {
    // When the scene was refused, this returns without a second message.
    if (!timelineOnly(r, v, key, d) || !d.runOk) return false;
    d.runOk = false;
    int a = 0, b = 0;
    if (v.isSequence() && v.size() == 2) {
        if (!r.integer(v.element(0), key, kFrame, a) || !r.integer(v.element(1), key, kFrame, b))
            return false;
    } else if (v.isScalar()) {
        if (!r.integer(v, key, kFrame, a)) return false;
        b = a;
    } else {
        return r.fail(v, "expected frames: [first, last] or one frame");
    }
    // a and b are still as written, so they are held against the scene's own length and converted
    // only afterwards. In a 20-frame scene that starts at 11, [3, 20] passes and becomes 13 to 30.
    // The lower bound is left to kFrame.
    const int limit = d.scene ? d.scene->frameCount : d.owner.frameCount;
    if (b < a || b > limit)
        return r.fail(v, "frame run [" + std::to_string(a) + ", " + std::to_string(b) + "] lies outside " +
                             (d.scene ? "scene '" + d.scene->name + "'" : "'" + d.owner.name + "'") +
                             " (frames 1-" + std::to_string(limit) + ")");
    d.runFirst = d.toAbsolute(a);
    d.runLast = d.toAbsolute(b);
    d.runOk = true;
    return true;
}

// Keys are checked for two on one frame in one pass over them in frame order; keys written in
// order, as content is, need no sorting.
bool readKeys(Reader& r, Node v, std::string_view key, LayerDraft& d) {
    if (!timelineOnly(r, v, key, d) || !d.runOk) return false;
    if (!r.list(v, "a list of keys", 1)) return false;
    // A bad key is skipped and the loop goes on, so the faults of all keys show up in one load.
    bool ok = true;
    d.keys.reserve(v.size());
    for (std::size_t i = 0; i < v.size() && !r.stopped; ++i) {
        const Node kn = v.element(i);
        KeyDraft k{d, {}, 0, false};
        if (!r.walk(kn, Table<KeyDraft>{"a key", kKey, kLookRows<KeyDraft>}, k) || !k.frameOk) {
            ok = false;
            continue;
        }
        d.keys.push_back({k.look, k.local, kn.line()});
    }
    auto byFrame = [](const KeyAt& a, const KeyAt& b) { return a.key.frame < b.key.frame; };
    if (!std::is_sorted(d.keys.begin(), d.keys.end(), byFrame))
        std::stable_sort(d.keys.begin(), d.keys.end(), byFrame);
    // After sorting, keys on one frame are neighbours, so comparing each with the one before it is
    // enough. The message goes to the later line in the file, whichever of the two sorted first.
    for (std::size_t i = 1; i < d.keys.size(); ++i) {
        if (d.keys[i].key.frame == d.keys[i - 1].key.frame) {
            r.failAt(r.file, std::max(d.keys[i].line, d.keys[i - 1].line),
                     "two keys on frame " + std::to_string(d.keys[i].local));
            ok = false;
        }
    }
    return ok;
}

// Adapts a reader of one graphic type to a layer row. The graphic is stored even when Read refuses
// it, so the false result matters: it lets readLayers drop the whole draft.
template <class G, bool (*Read)(Reader&, Node, std::string_view, G&)>
bool readGraphic(Reader& r, Node v, std::string_view key, LayerDraft& d) {
    G g;
    const bool ok = Read(r, v, key, g);
    d.p.graphic = std::move(g);
    return ok;
}

bool readMirror(Reader& r, Node v, std::string_view key, LayerDraft& d) {
    std::string how;
    if (!timelineOnly(r, v, key, d) || !r.text(v, key, how)) return false;
    // A symbol with scenes is what counts as the root here, so the owner's scenes must be read
    // before its layers.
    if (d.owner.scenes.empty()) return r.fail(v, "only the root's layers mirror");
    if (how == "place") {
        d.p.mirror = Placement::Mirror::Place;
    } else if (how == "picture") {
        d.p.mirror = Placement::Mirror::Picture;
    } else {
        return r.fail(v, "'" + std::string(key) + "' is place or picture, not '" + how + "'");
    }
    return true;
}

bool readPose(Reader& r, Node v, std::string_view key, LayerDraft& d) {
    // A local matrix keeps a half-read pose out of the placement, since numbers writes entries as
    // it goes.
    Matrix3D m;
    if (!r.numbers(v, key, 16, kPoseEntry, m.m.data())) return false;
    d.p.pose = m;
    return true;
}

// Order matters for three rows: readRun needs the scene that readScene finds, and readKeys needs
// the final run from both. If keys were read first, they would be checked against the owner's full
// length.
constexpr Field<LayerDraft> kLayer[] = {
    {"name", [](Reader& r, Node v, std::string_view key, LayerDraft& d) { return r.text(v, key, d.p.name); }},
    {"symbol",
     [](Reader& r, Node v, std::string_view key, LayerDraft& d) { return r.text(v, key, d.p.symbol); },
     Need::OneOf},
    {"shape", readGraphic<ShapeDef, readShape>, Need::OneOf},
    {"svg", readGraphic<SvgDef, readSvg>, Need::OneOf},
    {"image", readGraphic<ImageDef, readImage>, Need::OneOf},
    {"text", readGraphic<TextDef, readTextDef>, Need::OneOf},
    {"scene", readScene},
    {"frames", readRun},
    {"keys", readKeys},
    {"cache",
     [](Reader& r, Node v, std::string_view key, LayerDraft& d) { return r.boolean(v, key, d.p.cached); }},
    {"mask",
     [](Reader& r, Node v, std::string_view key, LayerDraft& d) { return r.text(v, key, d.p.maskName); }},
    {"colorTransform",
     [](Reader& r, Node v, std::string_view key, LayerDraft& d) {
         ColorTransform ct;
         if (!readColorTransform(r, v, key, ct)) return false;
         d.p.colorTransform = ct;
         return true;
     }},
    {"pose", readPose},
    {"mirror", readMirror},
    {"filters", [](Reader& r, Node v, std::string_view key,
                   LayerDraft& d) { return readFilters(r, v, key, d.p.filters); }},
};

bool readLayers(Reader& r, Node v, std::vector<Placement>& out, const SymbolDef& owner, bool inButton) {
    if (!r.list(v, "a list of layers")) return false;
    bool ok = true;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size() && !r.stopped; ++i) {
        const Node n = v.element(i);
        // A layer without scene or frames runs over the owner's whole timeline, from 1 to
        // frameCount.
        LayerDraft d{owner, inButton, {}, nullptr, 1, owner.frameCount, true, {}, {}};
        d.p.line = n.line();
        if (!r.walk(n, Table<LayerDraft>{"a layer", kLayer, kLookRows<LayerDraft>}, d)) {
            // A refused layer is left out while the others are kept. The false result ends up as
            // the symbol's faulty mark, which makes checkNames skip mask targets, as the target
            // may be the missing layer.
            ok = false;
            continue;
        }
        // The run is copied only now, because the scene and frames rows may have changed it during
        // the walk.
        d.p.firstFrame = d.runFirst;
        d.p.lastFrame = d.runLast;
        d.look.frame = d.runFirst;
        std::size_t from = 0;
        // from is the first key not merged. readKeys has sorted them, so only the front one can
        // lie on the first frame. For a run from 13 with keys on 13 and 20, the first goes into
        // look and from becomes 1.
        if (!d.keys.empty() && d.keys.front().key.frame == d.runFirst) merge(d.look, d.keys[from++].key);
        d.p.keys.reserve(d.keys.size() - from + 1);
        // A placement's keys thus start with one on its first frame, even when the layer lists
        // none, and the rest follow in rising frame order.
        d.p.keys.push_back(d.look);
        for (std::size_t k = from; k < d.keys.size(); ++k) d.p.keys.push_back(d.keys[k].key);
        out.push_back(std::move(d.p));
    }
    return ok;
}

// ---- symbols
struct SymbolDraft {
    // Refers to the definition that readSymbol owns, so the draft must not outlive it.
    SymbolDef& def;
    int nameLine = 0;
    // The total length of the scenes read so far; 0 means the symbol has none.
    int sceneFrames = 0;
    bool timelineOk = true;  // scenes and frames read: later rows may use the frame count
};

bool readName(Reader& r, Node v, std::string_view key, SymbolDraft& d) {
    // Stored before the text is checked, as addSymbol reports a second symbol of the same name at
    // this line.
    d.nameLine = v.line();
    if (!r.text(v, key, d.def.name)) return false;
    return !d.def.name.empty() || r.fail(v, "a symbol's name is empty");
}

bool readKind(Reader&, Node, std::string_view, SymbolDraft&) {
    return true;  // read before the table was chosen
}

bool readScenes(Reader& r, Node v, std::string_view, SymbolDraft& d) {
    // Stays false on each early return, so that frames, labels, sounds and layers are not checked
    // against a partial length.
    d.timelineOk = false;
    if (!r.list(v, "a list of scenes", 1)) return false;
    static constexpr Field<SceneDef> kScene[] = {
        {"name", readText<SceneDef, &SceneDef::name>, Need::Required},
        {"frames", readInteger<SceneDef, &SceneDef::frameCount, &kFrame>, Need::Required},
    };
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Node sn = v.element(i);
        SceneDef scene;
        // One bad scene ends the list, unlike a bad layer or key: the first frames of all later
        // scenes depend on its length.
        if (!r.walk(sn, Table<SceneDef>{"a scene", kScene}, scene)) return false;
        if (d.sceneFrames + scene.frameCount > kMaxFrames)
            return r.fail(sn, "the scenes hold more than " + std::to_string(kMaxFrames) + " frames");
        if (!names.insert(scene.name).second) return r.fail(sn, "two scenes named '" + scene.name + "'");
        // Scenes lie end to end on one timeline: lengths of 10 and 20 give first frames 1 and 11
        // and a frame count of 30.
        scene.firstFrame = d.sceneFrames + 1;
        d.sceneFrames += scene.frameCount;
        d.def.scenes.push_back(scene);
    }
    d.def.frameCount = d.sceneFrames;
    d.timelineOk = true;
    return true;
}

bool readFrameCount(Reader& r, Node v, std::string_view key, SymbolDraft& d) {
    if (!d.timelineOk) return false;
    d.timelineOk = false;
    int f = 0;
    if (!r.integer(v, key, kFrame, f)) return false;
    // Beside scenes, frames is only a cross-check and must equal their total. Without scenes it
    // sets the length.
    if (d.sceneFrames > 0 && f != d.sceneFrames)
        return r.fail(
            v, "the scenes hold " + std::to_string(d.sceneFrames) + " frames, not " + std::to_string(f));
    d.def.frameCount = f;
    d.timelineOk = true;
    return true;
}

bool inClip(Reader& r, Node at, const SymbolDef& def, int frame) {
    // Needs the final frame count, which is why the callers test timelineOk first.
    return (frame >= 1 && frame <= def.frameCount) ||
           r.fail(at, "frame " + std::to_string(frame) + " lies outside '" + def.name + "' (frames 1-" +
                          std::to_string(def.frameCount) + ")");
}

bool readLabels(Reader& r, Node v, std::string_view, SymbolDraft& d) {
    if (!d.timelineOk) return false;
    if (!v.isMap()) return r.fail(v, "expected labels: {label: frame}");
    // Reader::list charges sequences only, so the entries of a map are charged here by hand.
    if (!r.spend(v, v.size())) return false;
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string label;
        int f = 0;
        // The tests run in order and stop at the first fault, so a bad label gives one message and
        // the loop goes on to the next.
        if (!r.text(v.key(i), "label", label) || !r.integer(v.value(i), "label frame", kFrame, f) ||
            !inClip(r, v.value(i), d.def, f)) {
            ok = false;
            continue;
        }
        // emplace does not overwrite, so the first frame given for a label stays.
        if (!d.def.labels.emplace(label, f).second)
            ok = r.fail(v.key(i), "label '" + label + "' given twice");
    }
    return ok;
}

bool readFrameSounds(Reader& r, Node v, std::string_view, SymbolDraft& d) {
    if (!d.timelineOk) return false;
    if (!v.isMap()) return r.fail(v, "expected sounds: {frame: [names]}");
    if (!r.spend(v, v.size())) return false;
    bool ok = true;
    auto add = [&](Node s, int f) {
        std::string name;
        if (!r.text(s, "sound name", name)) return false;
        r.checkSound(s, name);
        // Names are appended, so keys that read as the same number, such as 5 and +5, share one
        // list in the order they appear.
        d.def.sounds[f].push_back(std::move(name));
        return true;
    };
    for (std::size_t i = 0; i < v.size(); ++i) {
        int f = 0;
        if (!r.integer(v.key(i), "sound frame", kFrame, f) || !inClip(r, v.key(i), d.def, f)) {
            ok = false;
            continue;
        }
        const Node names = v.value(i);
        if (!names.isSequence()) {
            // add stands before ok so that it still runs after an earlier fault; the other way
            // round, later names would go unchecked.
            ok = add(names, f) && ok;
            continue;
        }
        if (!r.spend(names, names.size())) return false;
        for (std::size_t k = 0; k < names.size(); ++k) ok = add(names.element(k), f) && ok;
    }
    return ok;
}

// One reader serves the clip's layers and the four button states; the member pointer picks the
// list to fill.
template <std::vector<Placement> SymbolDef::*List, bool InButton>
bool readPlacements(Reader& r, Node v, std::string_view, SymbolDraft& d) {
    // Clip layers are checked against the frame count, so they are skipped when it is in doubt.
    // Button states have no timeline and are read regardless.
    if (!InButton && !d.timelineOk) return false;
    return readLayers(r, v, d.def.*List, d.def, InButton);
}

bool readDownSound(Reader& r, Node v, std::string_view key, SymbolDraft& d) {
    if (!r.text(v, key, d.def.downSound)) return false;
    r.checkSound(v, d.def.downSound);
    return true;
}

// scenes and frames settle timelineOk and the frame count that labels, sounds and layers test, so
// those two have to be handled first.
constexpr Field<SymbolDraft> kClip[] = {
    {"name", readName, Need::Required},
    {"kind", readKind},
    {"scenes", readScenes},
    {"frames", readFrameCount},
    {"labels", readLabels},
    {"sounds", readFrameSounds},
    {"layers", readPlacements<&SymbolDef::placements, false>},
};

constexpr Field<SymbolDraft> kButton[] = {
    {"name", readName, Need::Required},
    {"kind", readKind},
    {"sound", readDownSound},
    {"up", readPlacements<&SymbolDef::up, true>, Need::Required},
    {"over", readPlacements<&SymbolDef::over, true>},
    {"down", readPlacements<&SymbolDef::down, true>},
    {"hit", readPlacements<&SymbolDef::hit, true>},
};

// The value of key in a map, or false when the map has none.
bool valueOf(Node map, std::string_view key, Node& out) {
    // Takes the first match and passes over keys that are not scalars; out is untouched when
    // nothing matches.
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map.key(i).isScalar() && map.key(i).scalar() == key) {
            out = map.value(i);
            return true;
        }
    }
    return false;
}

void addSymbol(Reader& r, std::unique_ptr<SymbolDef> def, int nameLine, bool faulty) {
    // The index stored is the place the symbol takes in the push_back below, so nothing may be
    // added to r.symbols in between.
    auto [it, added] = r.byName.emplace(def->name, r.symbols.size());
    if (!added) {
        const SymbolDef& other = *r.symbols[it->second].def;
        r.failAt(r.file, nameLine,
                 "symbol '" + def->name + "' is already defined at " + other.file + ":" +
                     std::to_string(other.line));
        // The first definition stays in force. The second is freed on return, so its layers are
        // never linked or checked.
        return;
    }
    // A faulty symbol is registered too. Placements that name it then still resolve and do not add
    // "unknown symbol" messages.
    r.symbols.push_back({std::move(def), faulty});
}

void readSymbol(Reader& r, Node n) {
    if (!n.isMap()) {
        r.fail(n, "expected a symbol (a map with a name)");
        // incomplete tells resolveContent that names may be absent because of this fault, so it
        // does not report them as unknown or registry entries as unused.
        r.incomplete = true;
        return;
    }
    auto def = std::make_unique<SymbolDef>();
    def->file = r.file;
    def->line = n.line();
    SymbolDraft d{*def};
    // The kind is looked up ahead of the walk because it decides which table applies; the walk
    // then meets it again in readKind.
    Node kind;
    const bool hasKind = valueOf(n, "kind", kind);
    bool ok = true;
    if (hasKind && kind.scalar() == "button") {
        def->kind = SymbolDef::Kind::Button;
        ok = r.walk(n, Table<SymbolDraft>{"a button", kButton}, d);
    } else if (!hasKind || kind.scalar() == "clip") {
        ok = r.walk(n, Table<SymbolDraft>{"a clip", kClip}, d);
    } else {
        // Which keys belong is unknown: only the name is read, so that its users find it.
        ok = r.fail(kind, "kind must be clip or button");
        Node name;
        if (valueOf(n, "name", name) && name.isScalar() && !name.scalar().empty()) {
            d.def.name = name.scalar();
            d.nameLine = name.line();
        }
    }
    // Without a name the symbol cannot be registered, and placements meant for it would look
    // unknown, hence incomplete.
    if (def->name.empty()) {
        r.incomplete = true;
        return;
    }
    addSymbol(r, std::move(def), d.nameLine, !ok);
}

// ---- files
struct ContentFile {};

bool readRoot(Reader& r, Node v, std::string_view key, ContentFile&) {
    std::string name;
    if (!r.text(v, key, name)) return false;
    // The reader is shared by all content files, so this also catches a root named in another
    // file.
    if (!r.rootName.empty())
        return r.fail(v, "the root is already named at " + r.rootFile + ":" + std::to_string(r.rootLine));
    r.rootName = name;
    r.rootFile = r.file;
    r.rootLine = v.line();
    return true;
}

bool readSymbols(Reader& r, Node v, std::string_view, ContentFile&) {
    if (!r.list(v, "a list of symbols")) {
        r.incomplete = true;
        return false;
    }
    // Faults inside a symbol do not make this row fail. They are carried by the symbol's faulty
    // mark or by incomplete.
    for (std::size_t i = 0; i < v.size() && !r.stopped; ++i) readSymbol(r, v.element(i));
    return true;
}

constexpr Field<ContentFile> kFile[] = {
    {"root", readRoot},
    {"symbols", readSymbols},
};

}  // namespace

void readContentFile(Reader& r, Node doc) {
    if (doc.isNull()) return;  // an empty file
    ContentFile f;
    // A document of another shape may have been meant to hold symbols, so the later checks for
    // unknown names are held back.
    if (!doc.isMap()) r.incomplete = true;
    r.walk(doc, Table<ContentFile>{"a content file", kFile}, f);
}

}  // namespace tt::content
