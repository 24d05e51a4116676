// The compiled content read back: each record is read where it lies and checked as the YAML readers
// check what they read (every range of assets/README.md, frames within their clip, scene or run,
// keys in frame order, strings without NUL bytes, sounds the bank has, pictures under the asset
// folder), so that what the resolve pass and the runtime get is what the YAML loader could have
// made. The first fault refuses the whole file.
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "compiled/content_records.h"
#include "compiled_content.h"
#include "content_loader_reader.h"

namespace tt::content {

namespace fs = std::filesystem;
using namespace compiled;

namespace {

// Rebuilds definitions from the records of one opened body and puts them into a Reader. It serves
// for one pass, as its cursors only move forward. Symbols are added to the Reader as they pass, so
// after a fault the Reader holds part of the content and must be thrown away; addCompiled hands in
// a scratch one for that reason.
class CompiledReader {
public:
    // Each cursor takes its section's record count here, so the body must already be open. Reader
    // and body are held by reference and must outlive this object.
    CompiledReader(Reader& r, const Body& body)
        : m_r(r),
          m_body(body),
          m_labels(body, kLabels),
          m_sounds(body, kFrameSounds),
          m_scenes(body, kScenes),
          m_placements(body, kPlacements),
          m_keys(body, kKeys),
          m_filters(body, kFilters),
          m_colorTransforms(body, kColorTransforms),
          m_poses(body, kPoses),
          m_shapes(body, kShapes),
          m_points(body, kPoints),
          m_stops(body, kStops),
          m_svgs(body, kSvgs),
          m_images(body, kImages),
          m_texts(body, kTexts) {}

    // While a symbol is being read the message starts with its name, file and line; a fault found
    // before or after the symbols stands alone.
    bool read(std::string& why) {
        const bool ok = readAll();
        if (!ok) why = m_where.empty() ? m_why : m_where + ": " + m_why;
        return ok;
    }

private:
    bool readAll() {
        // Exactly one root record is required, which also makes reading record 0 below valid.
        if (m_body.count(kRoot) != 1) return fail("it names no root, or more than one");
        const auto root = m_body.record<RootRecord>(kRoot, 0);
        if (!text(root.name, m_r.rootName, "the root's name") ||
            !text(root.file, m_r.rootFile, "the root's file"))
            return false;
        m_r.rootLine = static_cast<int>(root.line);
        for (std::uint64_t i = 0; i < m_body.count(kSymbols); ++i)
            if (!symbol(m_body.record<SymbolRecord>(kSymbols, i))) return false;
        // Cleared so that leftover records are not blamed on the last symbol read.
        m_where.clear();
        // Each take allows no gap, so a cursor that stands at its section's end shows that every
        // record there was used exactly once. The root and symbol sections need no cursor because
        // they are read by count above.
        for (const Cursor* c :
             {&m_labels, &m_sounds, &m_scenes, &m_placements, &m_keys, &m_filters, &m_colorTransforms,
              &m_poses, &m_shapes, &m_points, &m_stops, &m_svgs, &m_images, &m_texts})
            if (!c->done()) return fail("it holds records that no symbol uses");
        return true;
    }

    // Returns false so that a check can store its message and leave in one statement. Callers stop
    // at the first false, so the message kept is that of the first fault.
    bool fail(const std::string& what) {
        m_why = what;
        return false;
    }

    bool text(Str s, std::string& out, const char* what) {
        std::string_view v;
        if (!m_body.text(s, v))
            return fail(std::string(what) + " lies outside the strings or holds a NUL byte");
        // A copy, because the view points into the file's bytes, which addCompiled frees when it
        // returns while the definitions live on.
        out.assign(v);
        return true;
    }

    bool number(double v, const Range& range, const char* what) {
        // Put as a test for being inside so that NaN, which fails both comparisons, is refused.
        // Asking whether v is below lo or above hi would let it through.
        if (v >= range.lo && v <= range.hi) return true;
        return fail(std::string(what) + " lies outside its range");
    }

    // Both ends count as inside. The numbers are compared as unsigned, before any cast to int.
    bool frameIn(std::uint32_t frame, std::uint32_t first, std::uint32_t last, const char* what) {
        if (frame >= first && frame <= last) return true;
        return fail(std::string(what) + " " + std::to_string(frame) + " lies outside frames " +
                    std::to_string(first) + "-" + std::to_string(last));
    }

    // Takes x, y, width and height in the order ContentWriter::box writes them: the first two may
    // be any coordinate, the last two must be extents.
    bool box(const double b[4], const char* what) {
        return number(b[0], kCoordinate, what) && number(b[1], kCoordinate, what) &&
               number(b[2], kExtent, what) && number(b[3], kExtent, what);
    }

    // Without a soundExists callback every name passes, as there is nothing to ask.
    bool sound(const std::string& name) {
        if (!m_r.options.soundExists || m_r.options.soundExists(name)) return true;
        return fail("unknown sound '" + name + "'");
    }

    bool symbol(const SymbolRecord& rec) {
        auto def = std::make_unique<SymbolDef>();
        SymbolDef& s = *def;
        if (!text(rec.name, s.name, "a symbol's name") || !text(rec.file, s.file, "a symbol's file"))
            return false;
        s.line = static_cast<int>(rec.line);
        // Set as soon as the name, file and line are known, so that the faults found from here on
        // say which symbol they belong to.
        m_where = "symbol '" + s.name + "' (" + s.file + ":" + std::to_string(s.line) + ")";
        if (s.name.empty()) return fail("a symbol's name is empty");
        if (rec.kind > 1) return fail("kind must be clip or button");
        s.kind = rec.kind == 1 ? SymbolDef::Kind::Button : SymbolDef::Kind::Clip;
        // Settled before anything else of the symbol, since scenes, labels, frame sounds and
        // layers are all measured against s.frameCount.
        if (rec.frameCount < kFrame.lo || rec.frameCount > kFrame.hi)
            return fail("its frame count lies outside its range");
        s.frameCount = static_cast<int>(rec.frameCount);
        const bool button = s.kind == SymbolDef::Kind::Button;
        // lists[0] is the timeline, which only a clip may fill; the button states are lists 1 to
        // 4, which the next test keeps empty for a clip.
        if (button && (s.frameCount != 1 || rec.labels.count || rec.sounds.count || rec.scenes.count ||
                       rec.lists[0].count))
            return fail("a button has one frame and no labels, frame sounds, scenes or timeline");
        if (!button && (rec.lists[1].count || rec.lists[2].count || rec.lists[3].count ||
                        rec.lists[4].count || rec.downSound.size))
            return fail("a clip has no button states or press sound");
        // The scenes must be read before the placements: placement looks at owner.scenes to decide
        // whether a layer may mirror.
        if (!scenes(rec.scenes, s) || !labels(rec.labels, s) || !frameSounds(rec.sounds, s)) return false;
        if (!text(rec.downSound, s.downSound, "the press sound") ||
            (!s.downSound.empty() && !sound(s.downSound)))
            return false;
        // The same order as in ContentWriter::symbol. All five lists share one cursor, so swapping
        // two entries would make their runs look misplaced. Passing l > 0 marks the layers of a
        // button state.
        std::vector<Placement>* lists[5] = {&s.placements, &s.up, &s.over, &s.down, &s.hit};
        for (int l = 0; l < 5; ++l)
            if (!placements(rec.lists[l], s, l > 0, *lists[l])) return false;
        const std::string name = s.name;
        // The index stored is the place the definition is about to take, so this comes before the
        // push_back: with 7 symbols held, the next is mapped to 7. emplace leaves an existing
        // entry alone and reports it, which is how a repeated name shows.
        if (!m_r.byName.emplace(name, m_r.symbols.size()).second) return fail("the symbol is defined twice");
        m_r.symbols.push_back({std::move(def), false});
        return true;
    }

    bool scenes(Span run, SymbolDef& s) {
        // A run that take accepts lies wholly inside its section, which is what Body::record needs
        // of the indexes used below. The other run readers lean on take in the same way.
        if (!m_scenes.take(run)) return fail("its scenes are not where they should be");
        std::unordered_set<std::string> names;
        // Frames covered by the scenes so far. Scenes must cover the timeline from frame 1 without
        // gaps: with 10 and 20 frames they start at 1 and 11, and the symbol must have 30.
        std::uint32_t frames = 0;
        for (std::uint32_t i = 0; i < run.count; ++i) {
            const auto rec = m_body.record<SceneRecord>(kScenes, run.first + i);
            SceneDef scene;
            if (!text(rec.name, scene.name, "a scene's name")) return false;
            // The room left is compared instead of the sum, so a huge count cannot wrap. frames
            // stays within kMaxFrames because this test guards each addition to it.
            if (rec.frameCount < kFrame.lo || rec.frameCount > kFrame.hi ||
                rec.frameCount > kMaxFrames - frames)
                return fail("scene '" + scene.name + "' has too many frames");
            if (rec.firstFrame != frames + 1)
                return fail("scene '" + scene.name + "' does not follow the one before");
            if (!names.insert(scene.name).second) return fail("two scenes named '" + scene.name + "'");
            scene.firstFrame = static_cast<int>(rec.firstFrame);
            scene.frameCount = static_cast<int>(rec.frameCount);
            frames += rec.frameCount;
            s.scenes.push_back(std::move(scene));
        }
        // A symbol without scenes skips this, as its frame count stands by itself.
        if (run.count && frames != static_cast<std::uint32_t>(s.frameCount))
            return fail("the scenes hold " + std::to_string(frames) + " frames, not " +
                        std::to_string(s.frameCount));
        return true;
    }

    bool labels(Span run, SymbolDef& s) {
        if (!m_labels.take(run)) return fail("its labels are not where they should be");
        for (std::uint32_t i = 0; i < run.count; ++i) {
            const auto rec = m_body.record<LabelRecord>(kLabels, run.first + i);
            std::string label;
            if (!text(rec.name, label, "a label") ||
                !frameIn(rec.frame, 1, static_cast<std::uint32_t>(s.frameCount), "label frame"))
                return false;
            // emplace does not overwrite, so a second label of the same name is caught here
            // instead of replacing the first one's frame.
            if (!s.labels.emplace(std::move(label), static_cast<int>(rec.frame)).second)
                return fail("a label is given twice");
        }
        return true;
    }

    bool frameSounds(Span run, SymbolDef& s) {
        if (!m_sounds.take(run)) return fail("its frame sounds are not where they should be");
        // Frames start at 1, so 0 lets any first record pass. Equal frames are allowed because a
        // frame may have several sounds: 5, 5, 8 is accepted and 5, 8, 6 is refused.
        std::uint32_t last = 0;
        for (std::uint32_t i = 0; i < run.count; ++i) {
            const auto rec = m_body.record<FrameSoundRecord>(kFrameSounds, run.first + i);
            std::string name;
            if (!text(rec.name, name, "a sound name") ||
                !frameIn(rec.frame, 1, static_cast<std::uint32_t>(s.frameCount), "sound frame") ||
                !sound(name))
                return false;
            if (rec.frame < last) return fail("its frame sounds are not in frame order");
            last = rec.frame;
            // Records of one frame are appended in file order, which keeps the order of that
            // frame's list.
            s.sounds[static_cast<int>(rec.frame)].push_back(std::move(name));
        }
        return true;
    }

    bool placements(Span run, const SymbolDef& owner, bool inButton, std::vector<Placement>& out) {
        if (!m_placements.take(run)) return fail("its placements are not where they should be");
        // Sized only after take has held the count to the records the file has, so a false count
        // cannot ask for more memory than the file warrants.
        out.resize(run.count);
        // A placement's keys, filters, graphic and the rest are read completely before the next
        // placement starts, matching the order in which ContentWriter appended them.
        for (std::uint32_t i = 0; i < run.count; ++i)
            if (!placement(m_body.record<PlacementRecord>(kPlacements, run.first + i), owner, inButton,
                           out[i]))
                return false;
        return true;
    }

    bool placement(const PlacementRecord& rec, const SymbolDef& owner, bool inButton, Placement& p) {
        if (!text(rec.name, p.name, "an instance name") || !text(rec.symbol, p.symbol, "a symbol name") ||
            !text(rec.mask, p.maskName, "a mask target"))
            return false;
        p.line = static_cast<int>(rec.line);
        const std::string at = " (line " + std::to_string(rec.line) + ")";
        if (rec.cached > 1) return fail("a layer's cache flag is neither true nor false" + at);
        p.cached = rec.cached == 1;
        // Checked before the cast below, as the number comes from the file and might name no
        // enumerator. Picture serves as the highest value, so a kind added after it has to move
        // this bound.
        if (rec.mirror > static_cast<std::uint32_t>(Placement::Mirror::Picture))
            return fail("a layer's mirror is neither none, place nor picture" + at);
        // A layer counts as the root's when it lies on the timeline of a symbol that has scenes.
        if (rec.mirror && (inButton || owner.scenes.empty()))
            return fail("only the root's layers mirror" + at);
        p.mirror = static_cast<Placement::Mirror>(rec.mirror);
        const auto last = static_cast<std::uint32_t>(owner.frameCount);
        // The second check starts at the layer's own first frame, so the run cannot be reversed:
        // in a symbol of 30 frames, a layer from 10 to 9 is refused as outside 10-30.
        if (!frameIn(rec.firstFrame, 1, last, "a layer's first frame") ||
            !frameIn(rec.lastFrame, rec.firstFrame, last, "a layer's last frame"))
            return false;
        p.firstFrame = static_cast<int>(rec.firstFrame);
        p.lastFrame = static_cast<int>(rec.lastFrame);
        // keys compares against p.firstFrame and p.lastFrame, so both have to be set by now.
        if (!keys(rec.keys, inButton, p) || !filters(rec.filters, p.filters)) return false;
        if (rec.graphic != GraphicKind::None && !p.symbol.empty())
            return fail("a layer places a symbol and a graphic" + at);
        if (!graphic(rec.graphic, rec.graphicRun, p)) return false;
        // An optional part is a run of 0 or 1 records. An empty run goes through take as well, so
        // its first index must still match the cursor.
        if (rec.colorTransform.count > 1 || !m_colorTransforms.take(rec.colorTransform))
            return fail("a layer's colour transform is not where it should be" + at);
        if (rec.colorTransform.count) {
            const auto ct = m_body.record<ColorTransformRecord>(kColorTransforms, rec.colorTransform.first);
            // The first four values are multipliers and the last four offsets, each group with its
            // own range.
            for (int i = 0; i < 8; ++i)
                if (!number(ct.values[i], i < 4 ? kMultiplier : kOffset, "a colour transform")) return false;
            p.colorTransform = ColorTransform{ct.values[0], ct.values[1], ct.values[2], ct.values[3],
                                              ct.values[4], ct.values[5], ct.values[6], ct.values[7]};
        }
        if (rec.pose.count > 1 || !m_poses.take(rec.pose))
            return fail("a layer's pose is not where it should be" + at);
        if (rec.pose.count) {
            const auto pose = m_body.record<PoseRecord>(kPoses, rec.pose.first);
            Matrix3D m;
            for (int i = 0; i < 16; ++i) {
                if (!number(pose.m[i], kPoseEntry, "a pose")) return false;
                m.m[static_cast<std::size_t>(i)] = pose.m[i];
            }
            p.pose = m;
        }
        return true;
    }

    // Keys: the layer's own look first, on the run's first frame, then the keys in frame order,
    // one a frame, inside the run. A button state's layer has its look only.
    bool keys(Span run, bool inButton, Placement& p) {
        if (!m_keys.take(run)) return fail("a layer's keys are not where they should be");
        // Count 0 is refused because key 0 holds the layer's own look, without which the layer has
        // no starting values.
        if (run.count == 0 || (inButton && run.count != 1))
            return fail("a layer needs its look, and keys only on a timeline");
        p.keys.resize(run.count);
        std::int32_t before = 0;
        // Follows the order of the values array below and of the bits in present: entry 4 is the
        // range for rotation, which is bit 4.
        static constexpr const Range* kRanges[6] = {&kPosition, &kPosition, &kScale,
                                                    &kScale,    &kRotation, &kUnit};
        for (std::uint32_t i = 0; i < run.count; ++i) {
            const auto rec = m_body.record<KeyRecord>(kKeys, run.first + i);
            Keyframe& k = p.keys[i];
            // Key 0 must sit exactly on the layer's first frame; each later key must come after
            // the one before and no later than the last frame. For a layer on frames 5-20, keys at
            // 5, 8, 20 pass, while 5, 8, 8 or a first key at 6 is refused.
            if (i == 0 ? rec.frame != p.firstFrame : (rec.frame <= before || rec.frame > p.lastFrame))
                return fail("a layer's keys are not one a frame, in frame order, inside its run (line " +
                            std::to_string(p.line) + ")");
            before = rec.frame;
            k.frame = rec.frame;
            // 0x7F is seven bits, the six numbers and visible; a higher bit has no meaning here.
            if (rec.present > 0x7F || rec.visible > 1 || rec.tween > 1)
                return fail("a key holds what no key has");
            std::optional<double>* values[6] = {&k.x, &k.y, &k.scaleX, &k.scaleY, &k.rotation, &k.alpha};
            for (int v = 0; v < 6; ++v) {
                // A value whose bit is clear stays unset in the key, and the number stored in its
                // place is not looked at.
                if (!(rec.present & (1u << v))) continue;
                if (!number(rec.values[v], *kRanges[v], "a key's value")) return false;
                *values[v] = rec.values[v];
            }
            // Left unset when bit 6 is clear, so the key then says nothing about visibility.
            if (rec.present & (1u << 6)) k.visible = rec.visible == 1;
            k.tween = rec.tween == 1;
        }
        return true;
    }

    bool filters(Span run, std::vector<Filter>& out) {
        if (!m_filters.take(run)) return fail("a layer's filters are not where they should be");
        out.reserve(run.count);
        for (std::uint32_t i = 0; i < run.count; ++i) {
            const auto rec = m_body.record<FilterRecord>(kFilters, run.first + i);
            // The highest flags value depends on the kind: a drop shadow has three flags, so up to
            // 7, and a bevel has two, so up to 3. A bevel with the hideObject bit is therefore
            // refused.
            if (rec.kind > 1 || rec.flags > (rec.kind == 1 ? 7u : 3u))
                return fail("a filter of no known kind");
            if (!number(rec.angle, kAngle, "a filter's angle") ||
                !number(rec.blurX, kBlur, "a filter's blur") ||
                !number(rec.blurY, kBlur, "a filter's blur") ||
                !number(rec.distance, kDistance, "a filter's distance") ||
                !number(rec.strength, kStrength, "a filter's strength") ||
                !number(rec.quality, kQuality, "a filter's quality"))
                return false;
            // Generic over the filter type because the two filters share these members. It takes
            // the values after the range checks above have passed.
            auto common = [&](auto& d) {
                d.angle = rec.angle;
                d.blurX = rec.blurX;
                d.blurY = rec.blurY;
                d.distance = rec.distance;
                d.strength = rec.strength;
                d.quality = rec.quality;
                d.inner = rec.flags & 1u;
                d.knockout = rec.flags & 2u;
            };
            // colourA and colourB are highlight and shadow for a bevel, while a drop shadow uses
            // only colourA, for its colour.
            if (rec.kind == 0) {
                BevelFilter b;
                common(b);
                b.highlight = rec.colourA;
                b.shadow = rec.colourB;
                out.emplace_back(b);
            } else {
                DropShadowFilter d;
                common(d);
                d.color = rec.colourA;
                d.hideObject = rec.flags & 4u;
                out.emplace_back(d);
            }
        }
        return true;
    }

    bool graphic(GraphicKind kind, Span run, Placement& p) {
        // Nothing is taken from a cursor here, so the run's first index is ignored and only its
        // count has to be 0.
        if (kind == GraphicKind::None) return run.count == 0 || fail("a layer without a graphic names one");
        // The kind is a raw number from the file, so it may match none of the four; the cursor is
        // null then and the layer is refused.
        Cursor* cursor = kind == GraphicKind::Shape   ? &m_shapes
                         : kind == GraphicKind::Svg   ? &m_svgs
                         : kind == GraphicKind::Image ? &m_images
                         : kind == GraphicKind::Text  ? &m_texts
                                                      : nullptr;
        if (!cursor) return fail("a graphic of no known kind");
        if (run.count != 1 || !cursor->take(run)) return fail("a layer's graphic is not where it should be");
        return read(kind, run.first, p);
    }

    // Called by graphic once the kind is known and the index has been taken, so None does not get
    // this far. Each case fills a local definition and moves it into the placement only when all
    // its checks have passed.
    bool read(GraphicKind kind, std::uint32_t index, Placement& p) {
        switch (kind) {
            case GraphicKind::Shape: {
                ShapeDef s;
                if (!shape(m_body.record<ShapeRecord>(kShapes, index), s)) return false;
                p.graphic = std::move(s);
                return true;
            }
            case GraphicKind::Svg: {
                SvgDef s;
                if (!picture(m_body.record<PictureRecord>(kSvgs, index), s.file, s.box)) return false;
                p.graphic = std::move(s);
                return true;
            }
            case GraphicKind::Image: {
                ImageDef s;
                if (!picture(m_body.record<PictureRecord>(kImages, index), s.file, s.box)) return false;
                p.graphic = std::move(s);
                return true;
            }
            case GraphicKind::Text: {
                TextDef t;
                if (!textGraphic(m_body.record<TextRecord>(kTexts, index), t)) return false;
                p.graphic = std::move(t);
                return true;
            }
            default:
                return true;
        }
    }

    bool shape(const ShapeRecord& rec, ShapeDef& s) {
        // Path and Radial serve as the highest values of their enums, so a kind placed after
        // either needs a new bound here.
        if (rec.kind > static_cast<std::uint32_t>(ShapeDef::Kind::Path) ||
            rec.fillKind > static_cast<std::uint32_t>(Fill::Kind::Radial))
            return fail("a shape or fill of no known kind");
        s.kind = static_cast<ShapeDef::Kind>(rec.kind);
        // These numbers are checked whatever the shape's or fill's kind, so even a solid fill must
        // carry a radius and points within range.
        if (!box(rec.box, "a shape's box") || !number(rec.radius, kExtent, "a shape's radius") ||
            !number(rec.strokeWidth, kStrokeWidth, "a stroke's width") ||
            !number(rec.fillRadius, kExtent, "a fill's radius"))
            return false;
        for (const double* xy : {rec.from, rec.to, rec.centre})
            if (!number(xy[0], kCoordinate, "a fill's point") ||
                !number(xy[1], kCoordinate, "a fill's point"))
                return false;
        s.box = {rec.box[0], rec.box[1], rec.box[2], rec.box[3]};
        s.radius = rec.radius;
        const bool polygon = s.kind == ShapeDef::Kind::Polygon;
        // The points are taken for each kind of shape, so that the cursor's position is checked
        // even for an empty run. A polygon needs 3 or more; another shape must have none.
        if (!m_points.take(rec.points) || (polygon ? rec.points.count < 3 : rec.points.count != 0))
            return fail("a shape's points are not where they should be, or a polygon has fewer than 3");
        s.points.resize(rec.points.count);
        for (std::uint32_t i = 0; i < rec.points.count; ++i) {
            const auto pt = m_body.record<PointRecord>(kPoints, rec.points.first + i);
            if (!number(pt.x, kCoordinate, "a polygon point") ||
                !number(pt.y, kCoordinate, "a polygon point"))
                return false;
            s.points[i] = {pt.x, pt.y};
        }
        if (!text(rec.path, s.path, "a path")) return false;
        // Tested on the string itself, so a shape of another kind passes only when its path is
        // empty.
        if (s.kind != ShapeDef::Kind::Path && !s.path.empty())
            return fail("a shape that is no path has path data");
        s.fill.kind = static_cast<Fill::Kind>(rec.fillKind);
        s.fill.color = rec.fillColour;
        s.fill.from = {rec.from[0], rec.from[1]};
        s.fill.to = {rec.to[0], rec.to[1]};
        s.fill.centre = {rec.centre[0], rec.centre[1]};
        s.fill.radius = rec.fillRadius;
        const bool gradient = s.fill.kind == Fill::Kind::Linear || s.fill.kind == Fill::Kind::Radial;
        // A linear or radial fill may have a single stop but not zero, and any other fill must
        // have none: the same pattern as the points above.
        if (!m_stops.take(rec.stops) || (gradient ? rec.stops.count < 1 : rec.stops.count != 0))
            return fail("a fill's stops are not where they should be, or a gradient has none");
        s.fill.stops.resize(rec.stops.count);
        for (std::uint32_t i = 0; i < rec.stops.count; ++i) {
            const auto g = m_body.record<StopRecord>(kStops, rec.stops.first + i);
            if (!number(g.offset, kUnit, "a stop's offset")) return false;
            s.fill.stops[i] = {g.offset, g.colour};
        }
        s.stroke.width = rec.strokeWidth;
        s.stroke.color = rec.strokeColour;
        return true;
    }

    // A picture's file, named relative to the asset folder: refused when absolute or not a regular
    // file there. Each name is looked at once per load.
    bool picture(const PictureRecord& rec, std::string& file, Rect& r) {
        // Keeps the name apart from the result: the name is the key in m_pictures, while the
        // definition gets the path that pictureFile produced.
        std::string name;
        if (!text(rec.file, name, "a picture's file") || !box(rec.box, "a picture's box")) return false;
        r = {rec.box[0], rec.box[1], rec.box[2], rec.box[3]};
        // Twenty layers that show one picture cause one call of pictureFile. Names that fail need
        // no entry, since the first of them ends the load.
        auto it = m_pictures.find(name);
        if (it == m_pictures.end()) {
            std::string path, why;
            if (!m_r.pictureFile(name, path, why)) return fail(why);
            it = m_pictures.emplace(name, std::move(path)).first;
        }
        file = it->second;
        return true;
    }

    bool textGraphic(const TextRecord& rec, TextDef& t) {
        if (!text(rec.text, t.text, "a text") || !text(rec.font, t.font, "a font")) return false;
        if (!number(rec.size, kTextSize, "a text's size") || !box(rec.box, "a text's box")) return false;
        // Three flags give at most 1 + 2 + 4 = 7. The alignment is held to its enum's range before
        // the cast below.
        if (rec.flags > 7 || rec.align > static_cast<std::uint32_t>(TextDef::Align::Right))
            return fail("a text holds what no text has");
        t.size = rec.size;
        t.color = rec.colour;
        t.html = rec.flags & 1u;
        t.bold = rec.flags & 2u;
        t.rightToLeft = rec.flags & 4u;
        t.align = static_cast<TextDef::Align>(rec.align);
        t.box = {rec.box[0], rec.box[1], rec.box[2], rec.box[3]};
        return true;
    }

    Reader& m_r;
    const Body& m_body;
    // One position for each section, kept across all symbols: a symbol's first run must start
    // where the previous symbol's last run in that section ended.
    Cursor m_labels, m_sounds, m_scenes, m_placements, m_keys, m_filters, m_colorTransforms, m_poses,
        m_shapes, m_points, m_stops, m_svgs, m_images, m_texts;
    std::unordered_map<std::string, std::string> m_pictures;  // name -> checked path
    // Where the reading stands and what went wrong; read joins them into the message.
    std::string m_where, m_why;
};

}  // namespace

bool readCompiled(Reader& r, std::string_view file, std::uint64_t sourceDigest, std::string& why) {
    Body body;
    // The frame is checked first, so the digest and the records are looked at only in a body that
    // has the right kind, version and checksum.
    if (!body.open(file, Kind::Content, CompiledContent::kVersion, kContentRecordBytes, kStrings, why))
        return false;
    // An edit to any of the YAML files changes the folder's digest, and the compiled file is then
    // refused before a symbol is read.
    if (body.sourceDigest() != sourceDigest) {
        why = "it was compiled from other YAML files than those of the content folder";
        return false;
    }
    // body is a local that refers to the bytes of file, and it lives until read returns, which is
    // as long as the reader needs it. On false, r may hold part of the content.
    return CompiledReader(r, body).read(why);
}

}  // namespace tt::content
