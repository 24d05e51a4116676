#include "content_loader.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "behaviour.h"
#include "symbol.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFileBytes = 16u << 20;
constexpr int kMaxFlowDepth = 64;          // [ and { nesting that the YAML parser is given
constexpr std::size_t kMaxElements = 2000000;  // placements, keys and points of one load
constexpr int kMaxFrames = 100000;

// The value of each key of a map, after checking that only known keys occur, each once.
// A null value carries no useful position, so the line of the key fetched last stands in for it.
class Keys {
public:
    YAML::Node get(std::string_view key) const {
        for (const auto& [k, v] : m_values) {
            if (k != key) continue;
            if (m_lastKeyLine) *m_lastKeyLine = v.second;
            return v.first;
        }
        return YAML::Node(YAML::NodeType::Undefined);
    }
    bool has(std::string_view key) const {
        for (const auto& [k, v] : m_values)
            if (k == key) return true;
        return false;
    }
    std::size_t size() const { return m_values.size(); }

    std::vector<std::pair<std::string, std::pair<YAML::Node, int>>> m_values;  // key -> value, key line
    int* m_lastKeyLine = nullptr;
};

}  // namespace

struct ContentLoader::Impl {
    Options options;
    std::vector<std::string> errors;
    std::vector<std::unique_ptr<SymbolDef>> symbols;
    std::map<std::string, const SymbolDef*> byName;
    std::string rootName, rootFile;
    int rootLine = 0;
    std::size_t elements = 0;

    // Context of the file being parsed.
    std::string file;
    bool stopped = false;  // the current file is abandoned (budget exceeded)

    // ---- messages
    static int lineOf(const YAML::Node& n, int fallback = 0) {
        if (!n.IsDefined()) return fallback;
        int line = n.Mark().line;
        return line >= 0 ? line + 1 : fallback;
    }
    void errorAt(const std::string& f, int line, const std::string& what) {
        errors.push_back(f + ":" + std::to_string(line) + ": " + what);
    }
    void error(const YAML::Node& n, const std::string& what, int fallback = 0) {
        if (n.IsDefined() && n.IsNull() && lastKeyLine > 0) fallback = lastKeyLine;
        errorAt(file, n.IsDefined() && n.IsNull() ? fallback : lineOf(n, fallback), what);
    }
    int lastKeyLine = 0;
    bool spend(const YAML::Node& n, std::size_t count = 1) {
        elements += count;
        if (elements <= kMaxElements) return true;
        if (!stopped) error(n, "the content is too large (more than " + std::to_string(kMaxElements) + " elements)");
        stopped = true;
        return false;
    }

    // ---- scalars
    Keys keys(const YAML::Node& map, std::initializer_list<std::string_view> allowed, const char* what) {
        Keys k;
        k.m_lastKeyLine = &lastKeyLine;
        if (!map.IsMap()) {
            error(map, std::string("expected a map for ") + what);
            return k;
        }
        for (auto it = map.begin(); it != map.end(); ++it) {
            // The iterator's value is a temporary: keep the nodes themselves.
            const YAML::Node keyNode = it->first;
            const YAML::Node valueNode = it->second;
            if (!keyNode.IsScalar()) {
                error(keyNode, std::string("a key of ") + what + " must be a name");
                continue;
            }
            const std::string name = keyNode.Scalar();
            if (std::find(allowed.begin(), allowed.end(), std::string_view(name)) == allowed.end()) {
                std::string list;
                for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                error(keyNode, "unknown key '" + name + "' in " + what + " (known: " + list + ")");
                continue;
            }
            if (k.has(name)) {
                error(keyNode, "key '" + name + "' given twice");
                continue;
            }
            k.m_values.emplace_back(name, std::make_pair(valueNode, lineOf(keyNode)));
        }
        return k;
    }

    bool text(const YAML::Node& n, std::string& out, const char* what) {
        if (!n.IsScalar()) {
            error(n, std::string("expected text for ") + what);
            return false;
        }
        out = n.Scalar();
        return true;
    }

    bool number(const YAML::Node& n, double& out, const char* what) {
        if (n.IsScalar()) {
            const std::string& s = n.Scalar();
            char* end = nullptr;
            errno = 0;
            double v = std::strtod(s.c_str(), &end);
            if (!s.empty() && end == s.c_str() + s.size() && errno == 0 && std::isfinite(v)) {
                out = v;
                return true;
            }
        }
        error(n, std::string("expected a number for ") + what);
        return false;
    }

    bool integer(const YAML::Node& n, int& out, const char* what) {
        if (n.IsScalar()) {
            const std::string& s = n.Scalar();
            char* end = nullptr;
            errno = 0;
            long v = std::strtol(s.c_str(), &end, 10);
            if (!s.empty() && end == s.c_str() + s.size() && errno == 0 && v >= -kMaxFrames * 100L &&
                v <= kMaxFrames * 100L) {
                out = static_cast<int>(v);
                return true;
            }
        }
        error(n, std::string("expected a whole number for ") + what);
        return false;
    }

    bool boolean(const YAML::Node& n, bool& out, const char* what) {
        if (n.IsScalar()) {
            const std::string& s = n.Scalar();
            if (s == "true" || s == "True" || s == "TRUE") return out = true, true;
            if (s == "false" || s == "False" || s == "FALSE") return out = false, true;
        }
        error(n, std::string("expected true or false for ") + what);
        return false;
    }

    bool colour(const YAML::Node& n, Argb& out, const char* what) {
        if (n.IsScalar()) {
            const std::string& s = n.Scalar();
            bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                       std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
            if (hex) {
                auto v = static_cast<Argb>(std::strtoul(s.c_str() + 1, nullptr, 16));
                out = s.size() == 7 ? (0xFF000000u | v) : v;
                return true;
            }
        }
        std::string hint = n.IsNull() ? " (quote it: an unquoted # starts a comment)" : "";
        error(n, std::string("expected a colour \"#RRGGBB\" or \"#AARRGGBB\" for ") + what + hint);
        return false;
    }

    bool numbers(const YAML::Node& n, std::vector<double>& out, std::size_t count, const char* what) {
        out.clear();
        if (!n.IsSequence() || n.size() != count) {
            error(n, std::string("expected ") + std::to_string(count) + " numbers for " + what);
            return false;
        }
        for (const auto& v : n) {
            double d;
            if (!number(v, d, what)) return false;
            out.push_back(d);
        }
        return true;
    }

    bool rect(const YAML::Node& n, Rect& out, const char* what) {
        std::vector<double> v;
        if (!numbers(n, v, 4, what)) return false;
        if (v[2] < 0 || v[3] < 0) {
            error(n, std::string("negative size for ") + what);
            return false;
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }

    bool point(const YAML::Node& n, Point& out, const char* what) {
        std::vector<double> v;
        if (!numbers(n, v, 2, what)) return false;
        out = {v[0], v[1]};
        return true;
    }

    // ---- pictures and sounds
    void checkPicture(const YAML::Node& n, const std::string& path) {
        if (options.assetDir.empty()) return;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) error(n, "picture file not found: " + path);
    }

    std::string assetPath(const std::string& rel) const {
        if (options.assetDir.empty()) return rel;
        return (fs::path(options.assetDir) / rel).lexically_normal().string();
    }

    void checkSound(const YAML::Node& n, const std::string& name) {
        if (options.soundExists && !options.soundExists(name)) error(n, "unknown sound '" + name + "'");
    }

    // ---- graphics
    bool fill(const YAML::Node& n, Fill& out) {
        if (n.IsScalar() || n.IsNull()) {
            out.kind = Fill::Kind::Solid;
            return colour(n, out.color, "fill");
        }
        Keys k = keys(n, {"linear", "radial"}, "fill");
        auto stops = [&](const YAML::Node& s) {
            if (!s.IsSequence() || s.size() == 0) {
                error(s, "expected a list of [offset, colour] stops");
                return false;
            }
            for (const auto& stop : s) {
                if (!spend(stop)) return false;
                if (!stop.IsSequence() || stop.size() != 2) {
                    error(stop, "expected a stop [offset, colour]");
                    return false;
                }
                GradientStop g;
                if (!number(stop[0], g.offset, "stop offset") || !colour(stop[1], g.color, "stop colour")) return false;
                if (g.offset < 0 || g.offset > 1) {
                    error(stop, "a stop offset must lie in 0..1");
                    return false;
                }
                out.stops.push_back(g);
            }
            return true;
        };
        if (auto lin = k.get("linear"); lin.IsDefined()) {
            out.kind = Fill::Kind::Linear;
            Keys g = keys(lin, {"from", "to", "stops"}, "linear fill");
            if (!g.has("stops")) return error(lin, "a linear fill needs stops"), false;
            return (!g.has("from") || point(g.get("from"), out.from, "from")) &&
                   (!g.has("to") || point(g.get("to"), out.to, "to")) && stops(g.get("stops"));
        }
        if (auto rad = k.get("radial"); rad.IsDefined()) {
            out.kind = Fill::Kind::Radial;
            Keys g = keys(rad, {"centre", "radius", "stops"}, "radial fill");
            if (!g.has("stops")) return error(rad, "a radial fill needs stops"), false;
            return (!g.has("centre") || point(g.get("centre"), out.centre, "centre")) &&
                   (!g.has("radius") || number(g.get("radius"), out.radius, "radius")) && stops(g.get("stops"));
        }
        error(n, "expected a colour, linear or radial fill");
        return false;
    }

    bool shape(const YAML::Node& n, ShapeDef& s) {
        Keys k = keys(n, {"rect", "roundRect", "ellipse", "polygon", "path", "radius", "fill", "stroke"}, "shape");
        int kinds = 0;
        for (auto name : {"rect", "roundRect", "ellipse", "polygon", "path"}) kinds += k.has(name) ? 1 : 0;
        if (kinds != 1) {
            error(n, "a shape needs exactly one of rect, roundRect, ellipse, polygon, path");
            return false;
        }
        bool ok = true;
        if (auto v = k.get("rect"); v.IsDefined()) {
            s.kind = ShapeDef::Kind::Rect;
            ok = rect(v, s.box, "rect");
        } else if (auto v = k.get("roundRect"); v.IsDefined()) {
            s.kind = ShapeDef::Kind::RoundRect;
            ok = rect(v, s.box, "roundRect");
        } else if (auto v = k.get("ellipse"); v.IsDefined()) {
            s.kind = ShapeDef::Kind::Ellipse;
            ok = rect(v, s.box, "ellipse");
        } else if (auto v = k.get("polygon"); v.IsDefined()) {
            s.kind = ShapeDef::Kind::Polygon;
            if (!v.IsSequence() || v.size() < 3) {
                error(v, "a polygon needs at least 3 points [x, y]");
                return false;
            }
            if (!spend(v, v.size())) return false;
            for (const auto& p : v) {
                Point pt;
                if (!point(p, pt, "polygon point")) return false;
                s.points.push_back(pt);
            }
        } else if (auto v = k.get("path"); v.IsDefined()) {
            s.kind = ShapeDef::Kind::Path;
            ok = text(v, s.path, "path");
        }
        if (auto v = k.get("radius"); v.IsDefined()) ok = number(v, s.radius, "radius") && ok;
        if (auto v = k.get("fill"); v.IsDefined()) ok = fill(v, s.fill) && ok;
        if (auto v = k.get("stroke"); v.IsDefined()) {
            Keys st = keys(v, {"width", "color"}, "stroke");
            if (auto w = st.get("width"); w.IsDefined()) ok = number(w, s.stroke.width, "stroke width") && ok;
            if (auto c = st.get("color"); c.IsDefined()) ok = colour(c, s.stroke.color, "stroke colour") && ok;
        }
        return ok;
    }

    bool svg(const YAML::Node& n, SvgDef& s) {
        Keys k = keys(n, {"icon", "file", "box"}, "svg");
        if (k.has("icon") == k.has("file")) {
            error(n, "an svg needs exactly one of icon, file");
            return false;
        }
        std::string name;
        if (auto v = k.get("icon"); v.IsDefined()) {
            if (!text(v, name, "icon")) return false;
            s.file = assetPath("icons/" + name + ".svg");
            checkPicture(v, s.file);
        } else {
            auto f = k.get("file");
            if (!text(f, name, "file")) return false;
            s.file = assetPath(name);
            checkPicture(f, s.file);
        }
        if (!k.has("box")) return error(n, "an svg needs a box [x, y, w, h]"), false;
        return rect(k.get("box"), s.box, "box");
    }

    bool image(const YAML::Node& n, ImageDef& s) {
        Keys k = keys(n, {"file", "box"}, "image");
        std::string name;
        if (!k.has("file")) return error(n, "an image needs a file"), false;
        if (!text(k.get("file"), name, "file")) return false;
        s.file = assetPath(name);
        checkPicture(k.get("file"), s.file);
        if (!k.has("box")) return error(n, "an image needs a box [x, y, w, h]"), false;
        return rect(k.get("box"), s.box, "box");
    }

    bool textDef(const YAML::Node& n, TextDef& t) {
        Keys k = keys(n, {"string", "box", "font", "size", "color", "bold", "align", "rtl", "html"}, "text");
        bool ok = true;
        if (auto v = k.get("string"); v.IsDefined()) ok = (v.IsNull() || text(v, t.text, "string")) && ok;
        if (auto v = k.get("box"); v.IsDefined()) ok = rect(v, t.box, "box") && ok;
        else return error(n, "a text needs a box [x, y, w, h]"), false;
        if (auto v = k.get("font"); v.IsDefined()) ok = text(v, t.font, "font") && ok;
        if (auto v = k.get("size"); v.IsDefined()) ok = number(v, t.size, "size") && ok;
        if (auto v = k.get("color"); v.IsDefined()) ok = colour(v, t.color, "color") && ok;
        if (auto v = k.get("bold"); v.IsDefined()) ok = boolean(v, t.bold, "bold") && ok;
        if (auto v = k.get("rtl"); v.IsDefined()) ok = boolean(v, t.rightToLeft, "rtl") && ok;
        if (auto v = k.get("html"); v.IsDefined()) ok = boolean(v, t.html, "html") && ok;
        if (auto v = k.get("align"); v.IsDefined()) {
            std::string a;
            if (text(v, a, "align")) {
                if (a == "left") t.align = TextDef::Align::Left;
                else if (a == "centre" || a == "center") t.align = TextDef::Align::Centre;
                else if (a == "right") t.align = TextDef::Align::Right;
                else ok = (error(v, "align must be left, centre or right"), false);
            }
        }
        return ok;
    }

    // ---- looks
    bool filters(const YAML::Node& n, std::vector<Filter>& out) {
        if (!n.IsSequence()) return error(n, "expected a list of filters"), false;
        for (const auto& f : n) {
            if (!spend(f)) return false;
            Keys k = keys(f, {"bevel", "dropShadow"}, "filter");
            if (k.size() != 1) {
                error(f, "a filter is one of bevel, dropShadow");
                return false;
            }
            bool ok = true;
            if (auto b = k.get("bevel"); b.IsDefined()) {
                BevelFilter bf;
                Keys p = keys(b, {"angle", "blurX", "blurY", "distance", "highlight", "highlightAlpha", "shadow",
                                  "shadowAlpha", "strength", "quality", "inner", "knockout"},
                              "bevel");
                double ha = 1, sa = 1;
                Argb hc = 0xFFFFFF, sc = 0;
                ok = numberKey(p, "angle", bf.angle) && numberKey(p, "blurX", bf.blurX) && numberKey(p, "blurY", bf.blurY) &&
                     numberKey(p, "distance", bf.distance) && numberKey(p, "strength", bf.strength) &&
                     numberKey(p, "highlightAlpha", ha) && numberKey(p, "shadowAlpha", sa) &&
                     intKey(p, "quality", bf.quality) && boolKey(p, "inner", bf.inner) &&
                     boolKey(p, "knockout", bf.knockout) && colourKey(p, "highlight", hc) && colourKey(p, "shadow", sc);
                bf.highlight = withAlpha(hc, ha);
                bf.shadow = withAlpha(sc, sa);
                out.push_back(bf);
            } else {
                auto d = k.get("dropShadow");
                DropShadowFilter df;
                Keys p = keys(d, {"color", "alpha", "angle", "blurX", "blurY", "distance", "strength", "quality",
                                  "inner", "knockout", "hideObject"},
                              "dropShadow");
                double a = 1;
                Argb c = 0;
                ok = numberKey(p, "angle", df.angle) && numberKey(p, "blurX", df.blurX) && numberKey(p, "blurY", df.blurY) &&
                     numberKey(p, "distance", df.distance) && numberKey(p, "strength", df.strength) &&
                     numberKey(p, "alpha", a) && intKey(p, "quality", df.quality) && boolKey(p, "inner", df.inner) &&
                     boolKey(p, "knockout", df.knockout) && boolKey(p, "hideObject", df.hideObject) &&
                     colourKey(p, "color", c);
                df.color = withAlpha(c, a);
                out.push_back(df);
            }
            if (!ok) return false;
        }
        return true;
    }

    static Argb withAlpha(Argb rgb, double alpha) {
        double a = std::clamp(alpha, 0.0, 1.0);
        return (static_cast<Argb>(std::lround(a * 255)) << 24) | (rgb & 0xFFFFFF);
    }
    bool numberKey(const Keys& k, std::string_view key, double& out) {
        auto v = k.get(key);
        return !v.IsDefined() || number(v, out, std::string(key).c_str());
    }
    bool intKey(const Keys& k, std::string_view key, int& out) {
        auto v = k.get(key);
        return !v.IsDefined() || integer(v, out, std::string(key).c_str());
    }
    bool boolKey(const Keys& k, std::string_view key, bool& out) {
        auto v = k.get(key);
        return !v.IsDefined() || boolean(v, out, std::string(key).c_str());
    }
    bool colourKey(const Keys& k, std::string_view key, Argb& out) {
        auto v = k.get(key);
        return !v.IsDefined() || colour(v, out, std::string(key).c_str());
    }

    bool colorTransform(const YAML::Node& n, ColorTransform& ct) {
        Keys k = keys(n, {"rm", "gm", "bm", "am", "ro", "go", "bo", "ao"}, "colorTransform");
        return numberKey(k, "rm", ct.rm) && numberKey(k, "gm", ct.gm) && numberKey(k, "bm", ct.bm) &&
               numberKey(k, "am", ct.am) && numberKey(k, "ro", ct.ro) && numberKey(k, "go", ct.go) &&
               numberKey(k, "bo", ct.bo) && numberKey(k, "ao", ct.ao);
    }

    // Transform values of a layer or a key; returns false on a bad value.
    bool look(const Keys& k, Keyframe& key) {
        bool ok = true;
        auto num = [&](std::string_view name, std::optional<double>& out) {
            auto v = k.get(name);
            if (!v.IsDefined()) return;
            double d;
            if (number(v, d, std::string(name).c_str())) out = d;
            else ok = false;
        };
        num("x", key.x);
        num("y", key.y);
        num("scaleX", key.scaleX);
        num("scaleY", key.scaleY);
        num("rotation", key.rotation);
        num("alpha", key.alpha);
        if (auto v = k.get("visible"); v.IsDefined()) {
            bool b;
            if (boolean(v, b, "visible")) key.visible = b;
            else ok = false;
        }
        return ok;
    }

    static void merge(Keyframe& into, const Keyframe& from) {
        if (from.x) into.x = from.x;
        if (from.y) into.y = from.y;
        if (from.scaleX) into.scaleX = from.scaleX;
        if (from.scaleY) into.scaleY = from.scaleY;
        if (from.rotation) into.rotation = from.rotation;
        if (from.alpha) into.alpha = from.alpha;
        if (from.visible) into.visible = from.visible;
        into.tween = from.tween;
    }

    // ---- layers
    // A frame of a layer: absolute, or local to the layer's scene.
    int toAbsolute(const SceneDef* scene, int frame) const { return scene ? scene->firstFrame + frame - 1 : frame; }

    bool layer(const YAML::Node& n, Placement& p, const SymbolDef& owner, bool inButton) {
        p.line = lineOf(n);
        Keys k = keys(n, {"name", "symbol", "shape", "svg", "image", "text", "frames", "scene", "x", "y", "scaleX",
                          "scaleY", "rotation", "alpha", "visible", "keys", "cache", "mask", "colorTransform", "pose",
                          "filters"},
                      "layer");
        if (!n.IsMap()) return false;
        bool ok = true;
        if (auto v = k.get("name"); v.IsDefined()) ok = text(v, p.name, "name") && ok;
        int contents = 0;
        for (auto name : {"symbol", "shape", "svg", "image", "text"}) contents += k.has(name) ? 1 : 0;
        if (contents != 1) {
            error(n, "a layer holds exactly one of symbol, shape, svg, image, text");
            return false;
        }
        if (auto v = k.get("symbol"); v.IsDefined()) {
            ok = text(v, p.symbol, "symbol") && ok;
        } else if (auto v = k.get("shape"); v.IsDefined()) {
            ShapeDef s;
            ok = shape(v, s) && ok;
            p.graphic = s;
        } else if (auto v = k.get("svg"); v.IsDefined()) {
            SvgDef s;
            ok = svg(v, s) && ok;
            p.graphic = s;
        } else if (auto v = k.get("image"); v.IsDefined()) {
            ImageDef s;
            ok = image(v, s) && ok;
            p.graphic = s;
        } else if (auto v = k.get("text"); v.IsDefined()) {
            TextDef s;
            ok = textDef(v, s) && ok;
            p.graphic = s;
        }
        if (inButton) {
            for (auto key : {"frames", "scene", "keys"}) {
                if (k.has(key)) {
                    error(k.get(key), std::string("'") + key + "' is not allowed in a button state");
                    ok = false;
                }
            }
        }

        // The run, in the owner's absolute frames.
        const SceneDef* scene = nullptr;
        if (auto v = k.get("scene"); v.IsDefined()) {
            std::string name;
            if (text(v, name, "scene")) {
                for (const auto& s : owner.scenes)
                    if (s.name == name) scene = &s;
                if (!scene) {
                    error(v, owner.scenes.empty() ? "only the root has scenes" : "no scene named '" + name + "'");
                    return false;
                }
            } else {
                return false;
            }
        }
        int runFirst = scene ? scene->firstFrame : 1;
        int runLast = scene ? scene->firstFrame + scene->frameCount - 1 : owner.frameCount;
        if (auto v = k.get("frames"); v.IsDefined()) {
            int a = 0, b = 0;
            if (v.IsSequence() && v.size() == 2) {
                if (!integer(v[0], a, "frames") || !integer(v[1], b, "frames")) return false;
            } else if (v.IsScalar()) {
                if (!integer(v, a, "frames")) return false;
                b = a;
            } else {
                error(v, "expected frames: [first, last] or one frame");
                return false;
            }
            int limit = scene ? scene->frameCount : owner.frameCount;
            if (a < 1 || b < a || b > limit) {
                error(v, "frame run [" + std::to_string(a) + ", " + std::to_string(b) + "] lies outside " +
                             (scene ? "scene '" + scene->name + "'" : "'" + owner.name + "'") + " (frames 1-" +
                             std::to_string(limit) + ")");
                return false;
            }
            runFirst = toAbsolute(scene, a);
            runLast = toAbsolute(scene, b);
        }
        p.firstFrame = runFirst;
        p.lastFrame = runLast;

        Keyframe base;
        base.frame = runFirst;
        ok = look(k, base) && ok;
        std::vector<Keyframe> extra;
        if (auto v = k.get("keys"); v.IsDefined()) {
            if (!v.IsSequence() || v.size() == 0) {
                error(v, "expected a list of keys");
                return false;
            }
            if (!spend(v, v.size())) return false;
            for (const auto& kn : v) {
                Keys kk = keys(kn, {"frame", "x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "tween"},
                               "key");
                if (!kn.IsMap()) return false;
                Keyframe key;
                int f = 0;
                if (!kk.has("frame")) {
                    error(kn, "a key needs a frame");
                    return false;
                }
                if (!integer(kk.get("frame"), f, "frame")) return false;
                int abs = toAbsolute(scene, f);
                if (abs < runFirst || abs > runLast) {
                    error(kk.get("frame"), "key frame " + std::to_string(f) + " lies outside the layer's run");
                    return false;
                }
                for (const auto& e : extra) {
                    if (e.frame == abs) {
                        error(kk.get("frame"), "two keys on frame " + std::to_string(f));
                        return false;
                    }
                }
                key.frame = abs;
                if (!look(kk, key) || !boolKey(kk, "tween", key.tween)) return false;
                extra.push_back(key);
            }
            std::sort(extra.begin(), extra.end(), [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
        }
        if (!extra.empty() && extra.front().frame == runFirst) {
            merge(base, extra.front());
            extra.erase(extra.begin());
        }
        p.keys.push_back(base);
        p.keys.insert(p.keys.end(), extra.begin(), extra.end());

        if (auto v = k.get("cache"); v.IsDefined()) ok = boolean(v, p.cached, "cache") && ok;
        if (auto v = k.get("mask"); v.IsDefined()) ok = text(v, p.maskName, "mask") && ok;
        if (auto v = k.get("colorTransform"); v.IsDefined()) {
            ColorTransform ct;
            if (colorTransform(v, ct)) p.colorTransform = ct;
            else ok = false;
        }
        if (auto v = k.get("pose"); v.IsDefined()) {
            std::vector<double> m;
            if (numbers(v, m, 16, "pose")) {
                Matrix3D mat;
                std::copy(m.begin(), m.end(), mat.m.begin());
                p.pose = mat;
            } else {
                ok = false;
            }
        }
        if (auto v = k.get("filters"); v.IsDefined()) ok = filters(v, p.filters) && ok;
        return ok;
    }

    void layers(const YAML::Node& n, std::vector<Placement>& out, const SymbolDef& owner, bool inButton) {
        if (!n.IsSequence()) {
            error(n, "expected a list of layers");
            return;
        }
        if (!spend(n, n.size())) return;
        for (const auto& l : n) {
            Placement p;
            if (layer(l, p, owner, inButton)) out.push_back(std::move(p));
            if (stopped) return;
        }
    }

    // ---- symbols
    void symbol(const YAML::Node& n) {
        auto def = std::make_unique<SymbolDef>();
        def->file = file;
        def->line = lineOf(n);
        if (!n.IsMap()) {
            error(n, "expected a symbol (a map with a name)");
            return;
        }
        std::string kind = "clip";
        if (auto v = n["kind"]; v.IsDefined() && !text(v, kind, "kind")) return;
        if (kind != "clip" && kind != "button") {
            error(n["kind"], "kind must be clip or button");
            return;
        }
        Keys k = kind == "clip" ? keys(n, {"name", "kind", "frames", "labels", "sounds", "scenes", "layers"}, "clip")
                                : keys(n, {"name", "kind", "sound", "up", "over", "down", "hit"}, "button");
        if (!k.has("name")) {
            error(n, "a symbol needs a name");
            return;
        }
        if (!text(k.get("name"), def->name, "name") || def->name.empty()) return;
        def->kind = kind == "clip" ? SymbolDef::Kind::Clip : SymbolDef::Kind::Button;

        if (def->kind == SymbolDef::Kind::Button) {
            if (auto v = k.get("sound"); v.IsDefined() && text(v, def->downSound, "sound")) checkSound(v, def->downSound);
            if (auto v = k.get("up"); v.IsDefined()) layers(v, def->up, *def, true);
            else error(n, "a button needs an up state");
            if (auto v = k.get("over"); v.IsDefined()) layers(v, def->over, *def, true);
            if (auto v = k.get("down"); v.IsDefined()) layers(v, def->down, *def, true);
            if (auto v = k.get("hit"); v.IsDefined()) layers(v, def->hit, *def, true);
            addSymbol(std::move(def), k.get("name"));
            return;
        }

        // Scenes first: they fix the frame count and the meaning of scene-local frames.
        int sceneFrames = 0;
        if (auto v = k.get("scenes"); v.IsDefined()) {
            if (!v.IsSequence() || v.size() == 0) {
                error(v, "expected a list of scenes");
                return;
            }
            for (const auto& s : v) {
                Keys sk = keys(s, {"name", "frames"}, "scene");
                SceneDef scene;
                if (!s.IsMap() || !sk.has("name") || !sk.has("frames")) {
                    error(s, "a scene needs a name and frames");
                    return;
                }
                if (!text(sk.get("name"), scene.name, "scene name") ||
                    !integer(sk.get("frames"), scene.frameCount, "scene frames"))
                    return;
                if (scene.frameCount < 1 || sceneFrames + scene.frameCount > kMaxFrames) {
                    error(sk.get("frames"), "a scene has 1 to " + std::to_string(kMaxFrames) + " frames");
                    return;
                }
                for (const auto& other : def->scenes) {
                    if (other.name == scene.name) {
                        error(sk.get("name"), "two scenes named '" + scene.name + "'");
                        return;
                    }
                }
                scene.firstFrame = sceneFrames + 1;
                sceneFrames += scene.frameCount;
                def->scenes.push_back(scene);
            }
        }
        def->frameCount = sceneFrames > 0 ? sceneFrames : 1;
        if (auto v = k.get("frames"); v.IsDefined()) {
            int f = 0;
            if (!integer(v, f, "frames")) return;
            if (f < 1 || f > kMaxFrames) {
                error(v, "frames must lie in 1.." + std::to_string(kMaxFrames));
                return;
            }
            if (sceneFrames > 0 && f != sceneFrames) {
                error(v, "the scenes hold " + std::to_string(sceneFrames) + " frames, not " + std::to_string(f));
                return;
            }
            def->frameCount = f;
        }
        auto inRange = [&](const YAML::Node& at, int f) {
            if (f >= 1 && f <= def->frameCount) return true;
            error(at, "frame " + std::to_string(f) + " lies outside '" + def->name + "' (frames 1-" +
                          std::to_string(def->frameCount) + ")");
            return false;
        };
        if (auto v = k.get("labels"); v.IsDefined()) {
            if (!v.IsMap()) {
                error(v, "expected labels: {label: frame}");
            } else {
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const YAML::Node key = it->first;
                    const YAML::Node value = it->second;
                    std::string label;
                    int f = 0;
                    if (!text(key, label, "label") || !integer(value, f, "label frame")) continue;
                    if (!inRange(value, f)) continue;
                    if (def->labels.count(label)) {
                        error(key, "label '" + label + "' given twice");
                        continue;
                    }
                    def->labels[label] = f;
                }
            }
        }
        if (auto v = k.get("sounds"); v.IsDefined()) {
            if (!v.IsMap()) {
                error(v, "expected sounds: {frame: [names]}");
            } else {
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const YAML::Node key = it->first;
                    const YAML::Node value = it->second;
                    int f = 0;
                    if (!integer(key, f, "sound frame") || !inRange(key, f)) continue;
                    auto add = [&](const YAML::Node& s) {
                        std::string name;
                        if (!text(s, name, "sound name")) return;
                        checkSound(s, name);
                        def->sounds[f].push_back(name);
                    };
                    if (value.IsSequence())
                        for (const auto& s : value) add(s);
                    else
                        add(value);
                }
            }
        }
        if (auto v = k.get("layers"); v.IsDefined()) layers(v, def->placements, *def, false);
        addSymbol(std::move(def), k.get("name"));
    }

    void addSymbol(std::unique_ptr<SymbolDef> def, const YAML::Node& at) {
        auto it = byName.find(def->name);
        if (it != byName.end()) {
            error(at, "symbol '" + def->name + "' is already defined at " + it->second->file + ":" +
                          std::to_string(it->second->line));
            return;
        }
        byName[def->name] = def.get();
        symbols.push_back(std::move(def));
    }

    // ---- files
    static bool flowTooDeep(const std::string& text) {
        int depth = 0;
        char quote = 0;
        bool comment = false;
        for (char c : text) {
            if (comment) {
                if (c == '\n') comment = false;
                continue;
            }
            if (quote) {
                if (c == quote) quote = 0;
                continue;
            }
            switch (c) {
            case '"':
            case '\'':
                quote = c;
                break;
            case '#':
                comment = true;
                break;
            case '[':
            case '{':
                if (++depth > kMaxFlowDepth) return true;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
            }
        }
        return false;
    }

    // The YAML text of one file, read: a document, or the message that says why there is none.
    // Touches no state of the loader, so that files can be read side by side.
    struct Read {
        YAML::Node doc;
        int errorLine = 0;
        std::string error;
    };
    static Read read(const std::string& source) {
        Read r;
        if (source.size() > kMaxFileBytes) {
            r.errorLine = 1;
            r.error = "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        } else if (flowTooDeep(source)) {
            r.errorLine = 1;
            r.error = "lists or maps nested deeper than " + std::to_string(kMaxFlowDepth);
        } else {
            try {
                r.doc = YAML::Load(source);
            } catch (const YAML::Exception& e) {
                r.errorLine = e.mark.line >= 0 ? e.mark.line + 1 : 1;
                r.error = "malformed YAML: " + e.msg;
            }
        }
        return r;
    }

    void parse(const std::string& source, const std::string& fileName) { interpret(read(source), fileName); }

    void interpret(const Read& r, const std::string& fileName) {
        file = fileName;
        stopped = false;
        if (!r.error.empty()) {
            errorAt(file, r.errorLine, r.error);
            return;
        }
        const YAML::Node& doc = r.doc;
        try {
            if (doc.IsNull()) return;  // an empty file
            Keys k = keys(doc, {"root", "symbols"}, "a content file");
            if (!doc.IsMap()) return;
            if (auto v = k.get("root"); v.IsDefined()) {
                std::string name;
                if (text(v, name, "root")) {
                    if (!rootName.empty())
                        error(v, "the root is already named at " + rootFile + ":" + std::to_string(rootLine));
                    else {
                        rootName = name;
                        rootFile = file;
                        rootLine = lineOf(v);
                    }
                }
            }
            if (auto v = k.get("symbols"); v.IsDefined()) {
                if (!v.IsSequence()) {
                    error(v, "expected a list of symbols");
                } else {
                    for (const auto& s : v) {
                        if (!spend(s)) break;
                        symbol(s);
                        if (stopped) break;
                    }
                }
            }
        } catch (const YAML::Exception& e) {
            errorAt(file, e.mark.line >= 0 ? e.mark.line + 1 : 1, "malformed content: " + e.msg);
        }
    }

    // ---- second pass
    void resolve(std::vector<Placement>& placements, const SymbolDef& owner) {
        for (auto& p : placements) {
            if (p.symbol.empty()) continue;
            auto it = byName.find(p.symbol);
            if (it == byName.end())
                errorAt(owner.file, p.line, "unknown symbol '" + p.symbol + "'");
            else
                p.symbolDef = it->second;
        }
    }

    void checkNames(const SymbolDef& s) {
        std::map<std::string, std::vector<const Placement*>> byInstance;
        for (const auto& p : s.placements)
            if (!p.name.empty()) byInstance[p.name].push_back(&p);
        for (const auto& [name, list] : byInstance) {
            for (std::size_t i = 1; i < list.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    const Placement& a = *list[j];
                    const Placement& b = *list[i];
                    int from = std::max(a.firstFrame, b.firstFrame);
                    if (from <= std::min(a.lastFrame, b.lastFrame)) {
                        errorAt(s.file, b.line, "two children named '" + name + "' on frame " + std::to_string(from) +
                                                    " of '" + s.name + "' (the other at line " + std::to_string(a.line) +
                                                    ")");
                        break;
                    }
                }
            }
        }
        for (const auto& p : s.placements) {
            if (p.maskName.empty()) continue;
            if (!byInstance.count(p.maskName))
                errorAt(s.file, p.line, "mask target '" + p.maskName + "' is not a child of '" + s.name + "'");
        }
    }

    void checkRequired(const SymbolDef& s) {
        if (!options.registry) return;
        const BehaviourEntry* e = options.registry->find(s.name);
        if (!e) return;
        for (const auto& needed : e->requiredChildren) {
            const Placement* found = nullptr;
            for (const auto* list : {&s.placements, &s.up, &s.over, &s.down, &s.hit})
                for (const auto& p : *list)
                    if (!found && p.name == needed.name) found = &p;
            if (!found) {
                errorAt(s.file, s.line, "'" + s.name + "' needs a child named '" + needed.name + "'");
                continue;
            }
            if (needed.kind == ChildKind::Any) continue;
            const bool isButton = found->symbolDef && found->symbolDef->kind == SymbolDef::Kind::Button;
            const bool isClip = found->symbolDef && found->symbolDef->kind == SymbolDef::Kind::Clip;
            if (needed.kind == ChildKind::Button && !isButton)
                errorAt(s.file, found->line, "'" + s.name + "' needs its child '" + needed.name +
                                                 "' to be a button (kind: button), not " + (isClip ? "a clip" : "a graphic"));
            if (needed.kind == ChildKind::Clip && !isClip)
                errorAt(s.file, found->line, "'" + s.name + "' needs its child '" + needed.name + "' to be a clip, not " +
                                                 (isButton ? "a button" : "a graphic"));
        }
        for (const auto& label : e->requiredLabels)
            if (!s.labels.count(label))
                errorAt(s.file, s.line, "'" + s.name + "' needs a frame labelled '" + label + "'");
    }

    // A symbol that contains itself would be built without end.
    void checkCycles() {
        std::map<const SymbolDef*, int> state;  // 1: on the path, 2: done
        std::function<bool(const SymbolDef*)> visit = [&](const SymbolDef* s) {
            int& st = state[s];
            if (st == 2) return true;
            if (st == 1) return false;
            st = 1;
            for (const auto* list : {&s->placements, &s->up, &s->over, &s->down, &s->hit}) {
                for (const auto& p : *list) {
                    if (p.symbolDef && !visit(p.symbolDef)) {
                        if (state[s] == 1) errorAt(s->file, p.line, "'" + s->name + "' contains itself through '" + p.symbol + "'");
                        state[s] = 2;
                        return true;
                    }
                }
            }
            st = 2;
            return true;
        };
        for (const auto& s : symbols) visit(s.get());
    }
};

ContentLoader::ContentLoader(Options options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = std::move(options);
}

ContentLoader::~ContentLoader() = default;

void ContentLoader::addDirectory(const std::string& dir) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".yaml") files.push_back(it->path());
    if (ec) {
        m_impl->errorAt(dir, 0, "cannot read the content folder: " + ec.message());
        return;
    }
    std::sort(files.begin(), files.end());
    struct Pending {
        std::string shown;
        std::string text;
        std::future<Impl::Read> read;
    };
    std::vector<Pending> pending;
    for (const auto& f : files) {
        std::string shown = f.string();
        if (!m_impl->options.assetDir.empty()) {
            auto rel = f.lexically_relative(m_impl->options.assetDir);
            if (!rel.empty() && *rel.begin() != "..") shown = rel.string();
        }
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            m_impl->errorAt(shown, 0, "cannot open the file");
            continue;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        pending.push_back({shown, ss.str(), {}});
    }
    // Reading the YAML is most of the cost: every file is read on its own thread, then the files
    // are interpreted one after another in name order.
    for (auto& p : pending)
        p.read = std::async(std::launch::async, [&text = p.text] { return Impl::read(text); });
    for (auto& p : pending) m_impl->interpret(p.read.get(), p.shown);
}

void ContentLoader::addFile(const std::string& path, const std::string& displayName) {
    std::string shown = displayName.empty() ? path : displayName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_impl->errorAt(shown, 0, "cannot open the file");
        return;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    addText(ss.str(), shown);
}

void ContentLoader::addText(const std::string& text, const std::string& fileName) {
    m_impl->parse(text, fileName);
}

bool ContentLoader::finish(SymbolLibrary& library) {
    Impl& d = *m_impl;
    for (auto& s : d.symbols) {
        for (auto* list : {&s->placements, &s->up, &s->over, &s->down, &s->hit}) d.resolve(*list, *s);
    }
    for (auto& s : d.symbols) {
        d.checkNames(*s);
        d.checkRequired(*s);
    }
    d.checkCycles();
    const SymbolDef* root = nullptr;
    if (d.rootName.empty()) {
        d.errorAt("content", 0, "no file names the root symbol (root: NAME)");
    } else {
        auto it = d.byName.find(d.rootName);
        if (it == d.byName.end())
            d.errorAt(d.rootFile, d.rootLine, "the root symbol '" + d.rootName + "' is not defined");
        else if (it->second->kind != SymbolDef::Kind::Clip)
            d.errorAt(d.rootFile, d.rootLine, "the root symbol '" + d.rootName + "' must be a clip");
        else
            root = it->second;
    }
    if (!d.errors.empty()) return false;
    // The symbols are moved as whole objects: placements keep pointing at them.
    std::map<const SymbolDef*, const SymbolDef*> moved;
    for (auto& s : d.symbols) moved[s.get()] = &library.add(std::move(*s));
    for (const auto& [name, s] : library.all()) {
        for (auto* list : {&s->placements, &s->up, &s->over, &s->down, &s->hit})
            for (auto& p : *list)
                if (p.symbolDef) p.symbolDef = moved.at(p.symbolDef);
    }
    library.setRoot(moved.at(root));
    d.symbols.clear();
    d.byName.clear();
    return true;
}

const std::vector<std::string>& ContentLoader::errors() const {
    return m_impl->errors;
}

std::string ContentLoader::errorText() const {
    std::string out;
    for (const auto& e : m_impl->errors) out += e + "\n";
    return out;
}

}  // namespace tt
