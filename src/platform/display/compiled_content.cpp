/*
 * Flattens a loaded symbol library into the bytes of a compiled file, and digests the YAML files
 * of a folder so that a compiled file can be matched to its sources. Writing starts with one root
 * record; each definition then goes through a ContentWriter, which appends records to the sections
 * of a single Writer, and finish joins those sections into the output. A list is stored as a run,
 * a first index and a count, so its records must lie together in their section. Digesting shares
 * no state with writing: it reads the files one by one in name order, against one byte budget.
 */
#include "compiled_content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "compiled/content_records.h"
#include "content_loader_reader.h"
#include "symbol.h"

namespace tt {

namespace fs = std::filesystem;
using namespace compiled;

namespace {

// What the loader makes, as the compiled form carries it: a member added to one of these must be
// written here and read back in content_loader_compiled.cpp (and CompiledContent::kVersion raised)
// before these sizes are brought up to date.
static_assert(sizeof(Placement) == 608 && sizeof(SymbolDef) == 352 && sizeof(Keyframe) == 112 &&
                  sizeof(ShapeDef) == 208 && sizeof(TextDef) == 136 && sizeof(SvgDef) == 64 &&
                  sizeof(ImageDef) == 64 && sizeof(BevelFilter) == 56 && sizeof(DropShadowFilter) == 56 &&
                  sizeof(SceneDef) == 40,
              "the compiled content must carry every member of the definitions");

// Turns definitions into records. The order in which records enter a section is part of the
// format: CompiledReader takes the runs with cursors that accept no gap and no step back, so a
// change of order here needs the same change there.
class ContentWriter {
public:
    // An empty assetDir stays an empty path, which relative takes as the sign to keep names as
    // given. Any other is normalised as text, without a look at the disk: "assets/./art/.."
    // becomes "assets/".
    ContentWriter(const std::string& assetDir)
        : m_w(Kind::Content, CompiledContent::kVersion,
              std::vector<std::uint32_t>(std::begin(kContentRecordBytes), std::end(kContentRecordBytes)),
              kStrings),
          m_assetDir(assetDir.empty() ? fs::path() : fs::path(assetDir).lexically_normal()) {}

    Writer& writer() { return m_w; }

    // The symbol's own record goes in last, because its runs are known only once the labels,
    // sounds, scenes and placements have been appended.
    void symbol(const SymbolDef& s) {
        SymbolRecord rec{};
        rec.name = m_w.text(s.name);
        rec.file = m_w.text(s.file);
        rec.downSound = m_w.text(s.downSound);
        rec.line = static_cast<std::uint32_t>(s.line);
        rec.kind = s.kind == SymbolDef::Kind::Button ? 1 : 0;
        rec.frameCount = static_cast<std::uint32_t>(s.frameCount);
        // The count before the loop is the index of the first record to come, and the difference
        // afterwards is the run's length: with 12 labels already there, 3 more give {12, 3}, and a
        // symbol without labels gets {12, 0}.
        rec.labels.first = m_w.count(kLabels);
        for (const auto& [name, frame] : s.labels)
            m_w.add(kLabels, LabelRecord{m_w.text(name), static_cast<std::uint32_t>(frame), 0});
        rec.labels.count = m_w.count(kLabels) - rec.labels.first;
        // A frame with several sounds becomes several records with the same frame number, in the
        // order of its list. The reader refuses frames that fall within a run, so s.sounds has to
        // be walked in frame order.
        rec.sounds.first = m_w.count(kFrameSounds);
        for (const auto& [frame, names] : s.sounds)
            for (const auto& n : names)
                m_w.add(kFrameSounds, FrameSoundRecord{m_w.text(n), static_cast<std::uint32_t>(frame), 0});
        rec.sounds.count = m_w.count(kFrameSounds) - rec.sounds.first;
        rec.scenes.first = m_w.count(kScenes);
        for (const auto& sc : s.scenes)
            m_w.add(kScenes, SceneRecord{m_w.text(sc.name), static_cast<std::uint32_t>(sc.firstFrame),
                                         static_cast<std::uint32_t>(sc.frameCount)});
        rec.scenes.count = m_w.count(kScenes) - rec.scenes.first;
        // The placement records of a symbol's lists lie one list after another; each placement's
        // own runs are written with it, in the order the reader takes them.
        std::vector<PlacementRecord> records;
        // Entry 0 is the timeline and entries 1 to 4 are the button states; the reader indexes its
        // lists in the same order.
        const std::vector<Placement>* lists[5] = {&s.placements, &s.up, &s.over, &s.down, &s.hit};
        // The indexes are worked out before the records are added, which holds because placement
        // appends nothing to this section. With 40 records there and lists of 2, 0 and 1, the runs
        // are {40, 2}, {42, 0} and {42, 1}.
        std::uint32_t next = m_w.count(kPlacements);
        for (int l = 0; l < 5; ++l) {
            rec.lists[l] = {next, static_cast<std::uint32_t>(lists[l]->size())};
            next += rec.lists[l].count;
            for (const auto& p : *lists[l]) records.push_back(placement(p));
        }
        for (const auto& p : records) m_w.add(kPlacements, p);
        m_w.add(kSymbols, rec);
    }

private:
    template <class R>
    Span one(std::size_t section, const R& record) {
        return {m_w.add(section, record), 1};
    }
    // An empty run still carries the section's present end, since Cursor::take compares the first
    // index even when the count is 0; {0, 0} would be refused once records of that section had
    // been taken.
    Span none(std::size_t section) { return {m_w.count(section), 0}; }

    // Works on the text of the paths alone: under "assets", the file "assets/art/a.svg" becomes
    // "art/a.svg". An empty result means no relative form exists, and the name is kept.
    // generic_string writes forward slashes on every platform.
    std::string relative(const std::string& file) const {
        if (m_assetDir.empty()) return file;
        const fs::path rel = fs::path(file).lexically_relative(m_assetDir);
        return rel.empty() ? file : rel.generic_string();
    }

    static void box(const Rect& r, double out[4]) {
        out[0] = r.x;
        out[1] = r.y;
        out[2] = r.width;
        out[3] = r.height;
    }

    // Appends what hangs on the placement (keys, filters, graphic, colour transform, pose) to its
    // sections but only returns the placement's record, which symbol adds later.
    PlacementRecord placement(const Placement& p) {
        PlacementRecord rec{};
        rec.name = m_w.text(p.name);
        rec.symbol = m_w.text(p.symbol);
        rec.mask = m_w.text(p.maskName);
        rec.line = static_cast<std::uint32_t>(p.line);
        rec.firstFrame = static_cast<std::uint32_t>(p.firstFrame);
        rec.lastFrame = static_cast<std::uint32_t>(p.lastFrame);
        rec.cached = p.cached ? 1 : 0;
        rec.mirror = static_cast<std::uint32_t>(p.mirror);
        rec.keys.first = m_w.count(kKeys);
        for (const auto& k : p.keys) m_w.add(kKeys, key(k));
        rec.keys.count = m_w.count(kKeys) - rec.keys.first;
        rec.filters.first = m_w.count(kFilters);
        for (const auto& f : p.filters) m_w.add(kFilters, filter(f));
        rec.filters.count = m_w.count(kFilters) - rec.filters.first;
        // A layer without a graphic keeps this kind and an empty run; the section named for the
        // run does not matter then, as the reader looks only at its count.
        rec.graphic = GraphicKind::None;
        rec.graphicRun = none(kShapes);
        if (p.graphic) {
            if (const auto* s = std::get_if<ShapeDef>(&*p.graphic)) {
                rec.graphic = GraphicKind::Shape;
                rec.graphicRun = shape(*s);
            } else if (const auto* v = std::get_if<SvgDef>(&*p.graphic)) {
                rec.graphic = GraphicKind::Svg;
                rec.graphicRun = one(kSvgs, picture(v->file, v->box));
            } else if (const auto* i = std::get_if<ImageDef>(&*p.graphic)) {
                rec.graphic = GraphicKind::Image;
                rec.graphicRun = one(kImages, picture(i->file, i->box));
            } else if (const auto* t = std::get_if<TextDef>(&*p.graphic)) {
                rec.graphic = GraphicKind::Text;
                rec.graphicRun = one(kTexts, text(*t));
            }
        }
        if (p.colorTransform) {
            const ColorTransform& c = *p.colorTransform;
            rec.colorTransform =
                one(kColorTransforms, ColorTransformRecord{{c.rm, c.gm, c.bm, c.am, c.ro, c.go, c.bo, c.ao}});
        } else {
            rec.colorTransform = none(kColorTransforms);
        }
        if (p.pose) {
            PoseRecord pose{};
            std::copy(p.pose->m.begin(), p.pose->m.end(), pose.m);
            rec.pose = one(kPoses, pose);
        } else {
            rec.pose = none(kPoses);
        }
        return rec;
    }

    // An optional value is stored as a bit in present plus a number, so that "not given" differs
    // from a given 0.
    static KeyRecord key(const Keyframe& k) {
        KeyRecord rec{};
        rec.frame = k.frame;
        // The position in this array is both the bit and the index in values, and the reader lists
        // the members in the same order. A key with only x and alpha sets bits 0 and 5, so present
        // is 0x21.
        const std::optional<double>* values[6] = {&k.x, &k.y, &k.scaleX, &k.scaleY, &k.rotation, &k.alpha};
        for (int i = 0; i < 6; ++i)
            if (*values[i]) {
                rec.present |= 1u << i;
                rec.values[i] = **values[i];
            }
        // Bit 6 says that visibility was given and rec.visible says what it is, so a key that
        // hides the layer differs from one that leaves visibility alone.
        if (k.visible) {
            rec.present |= 1u << 6;
            rec.visible = *k.visible ? 1 : 0;
        }
        rec.tween = k.tween ? 1 : 0;
        return rec;
    }

    static FilterRecord filter(const Filter& f) {
        FilterRecord rec{};
        auto common = [&](const auto& d) {
            rec.quality = d.quality;
            rec.angle = d.angle;
            rec.blurX = d.blurX;
            rec.blurY = d.blurY;
            rec.distance = d.distance;
            rec.strength = d.strength;
            // Bit 0 is inner and bit 1 is knockout; a drop shadow adds bit 2 for hideObject, so
            // inner with hideObject gives 5.
            rec.flags = (d.inner ? 1u : 0u) | (d.knockout ? 2u : 0u);
        };
        if (const auto* b = std::get_if<BevelFilter>(&f)) {
            common(*b);
            rec.kind = 0;
            rec.colourA = b->highlight;
            rec.colourB = b->shadow;
        } else if (const auto* d = std::get_if<DropShadowFilter>(&f)) {
            // common assigns the flags outright, so it has to run before the hideObject bit is
            // added below.
            common(*d);
            rec.kind = 1;
            rec.colourA = d->color;
            rec.flags |= d->hideObject ? 4u : 0u;
        }
        return rec;
    }

    Span shape(const ShapeDef& s) {
        ShapeRecord rec{};
        rec.kind = static_cast<std::uint32_t>(s.kind);
        box(s.box, rec.box);
        rec.radius = s.radius;
        rec.path = m_w.text(s.path);
        rec.points.first = m_w.count(kPoints);
        for (const auto& p : s.points) m_w.add(kPoints, PointRecord{p.x, p.y});
        rec.points.count = m_w.count(kPoints) - rec.points.first;
        // The fill's numbers are written whatever its kind, and the reader checks their ranges
        // whatever the kind too.
        rec.fillKind = static_cast<std::uint32_t>(s.fill.kind);
        rec.fillColour = s.fill.color;
        rec.from[0] = s.fill.from.x;
        rec.from[1] = s.fill.from.y;
        rec.to[0] = s.fill.to.x;
        rec.to[1] = s.fill.to.y;
        rec.centre[0] = s.fill.centre.x;
        rec.centre[1] = s.fill.centre.y;
        rec.fillRadius = s.fill.radius;
        rec.stops.first = m_w.count(kStops);
        for (const auto& g : s.fill.stops) m_w.add(kStops, StopRecord{g.offset, g.color, 0});
        rec.stops.count = m_w.count(kStops) - rec.stops.first;
        rec.strokeWidth = s.stroke.width;
        rec.strokeColour = s.stroke.color;
        return one(kShapes, rec);
    }

    PictureRecord picture(const std::string& file, const Rect& r) {
        PictureRecord rec{};
        rec.file = m_w.text(relative(file));
        box(r, rec.box);
        return rec;
    }

    TextRecord text(const TextDef& t) {
        TextRecord rec{};
        rec.text = m_w.text(t.text);
        rec.font = m_w.text(t.font);
        rec.size = t.size;
        rec.colour = t.color;
        // One bit each: html with rightToLeft gives 1 + 4 = 5.
        rec.flags = (t.html ? 1u : 0u) | (t.bold ? 2u : 0u) | (t.rightToLeft ? 4u : 0u);
        rec.align = static_cast<std::uint32_t>(t.align);
        box(t.box, rec.box);
        return rec;
    }

    Writer m_w;
    fs::path m_assetDir;
};

// The whole of a regular file of at most `limit` bytes.
bool readBounded(const fs::path& path, std::size_t limit, std::string& out, std::string& why) {
    std::error_code ec;
    // Anything but a regular file counts as size 0 here and is turned away by the next test before
    // it is opened, since opening a FIFO could wait for ever.
    const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec || !fs::is_regular_file(path, ec)) {
        why = path.string() + " is not a regular file that can be read";
        return false;
    }
    // limit is what the earlier files left of the budget, so the message gives the whole bound
    // instead.
    if (size > limit) {
        why =
            "the YAML files hold more than " + std::to_string(content::kMaxContentBytes) + " bytes together";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // One byte more than the size is asked for, so that an unchanged file ends the read early and
    // sets eof. For 100 bytes, 101 are asked and 100 come; a file grown to 150 fills all 101
    // without eof, and one cut to 80 gives the wrong count.
    out.resize(static_cast<std::size_t>(size) + 1);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.eof() || out.size() != size) {
        why = path.string() + " changed while it was read";
        return false;
    }
    return true;
}

}  // namespace

bool CompiledContent::write(const SymbolLibrary& library, const std::string& assetDir,
                            std::uint64_t sourceDigest, std::string& out, std::string& why) {
    const SymbolDef* root = library.root();
    if (!root) {
        why = "the content has no root";
        return false;
    }
    ContentWriter w(assetDir);
    Writer& writer = w.writer();
    writer.add(kRoot, RootRecord{writer.text(root->name), writer.text(root->file),
                                 static_cast<std::uint32_t>(root->line), 0});
    for (const auto& [name, def] : library.all()) w.symbol(*def);
    return writer.finish(sourceDigest, out, why);
}

bool CompiledContent::digest(const std::string& dir, std::uint64_t& out, std::string& why) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".yaml") files.push_back(it->path());
    if (ec) {
        why = "cannot read the content folder " + dir + ": " + ec.message();
        return false;
    }
    // A directory is listed in no set order, while the digest depends on the order of its files.
    std::sort(files.begin(), files.end());
    SourceDigest d;
    std::size_t total = 0;
    std::string bytes;
    for (const auto& f : files) {
        // The subtraction cannot wrap: a file is accepted only when it fits what is left, so total
        // never passes the bound.
        if (!readBounded(f, content::kMaxContentBytes - total, bytes, why)) return false;
        total += bytes.size();
        // The file name goes in without its folder, so the same files in another place give the
        // same digest.
        d.add(f.filename().string(), bytes);
    }
    out = d.value();
    return true;
}

}  // namespace tt
