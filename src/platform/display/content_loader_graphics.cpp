// Graphics: shapes, fills, strokes, pictures, texts, filters and colour transforms, each a table.
#include <algorithm>
#include <cmath>

#include "content_loader_reader.h"

namespace tt::content {

namespace {

// ---- fills
bool readStops(Reader& r, Node v, std::string_view, Fill& f) {
    // At least one stop is required, so an empty list is refused here and a gradient that passes
    // has a colour to use.
    if (!r.list(v, "a list of [offset, colour] stops", 1)) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Node stop = v.element(i);
        // The size is checked before either element is taken, since element(0) and element(1)
        // below rely on a pair.
        if (!stop.isSequence() || stop.size() != 2) return r.fail(stop, "expected a stop [offset, colour]");
        GradientStop g;
        if (!r.number(stop.element(0), "stop offset", kUnit, g.offset) ||
            !r.colour(stop.element(1), "stop colour", g.color))
            return false;
        // A stop is stored only once both halves have read well, though stops stored before a bad
        // one stay in f when this returns false.
        f.stops.push_back(g);
    }
    return true;
}

// The member is a template argument, not a parameter, because a row stores a plain ReadFn pointer
// with no room for extra state.
template <auto Member>
bool readPoint(Reader& r, Node v, std::string_view key, Fill& f) {
    return r.point(v, key, f.*Member);
}

constexpr Field<Fill> kLinear[] = {
    {"from", readPoint<&Fill::from>},
    {"to", readPoint<&Fill::to>},
    {"stops", readStops, Need::Required},
};
constexpr Field<Fill> kRadial[] = {
    {"centre", readPoint<&Fill::centre>},
    {"radius", readNumber<Fill, &Fill::radius, &kExtent>},
    {"stops", readStops, Need::Required},
};

// The kind is set before the walk and stays set if the walk fails, so f counts only when the
// result is true.
bool readLinear(Reader& r, Node v, std::string_view, Fill& f) {
    f.kind = Fill::Kind::Linear;
    return r.walk(v, Table<Fill>{"a linear fill", kLinear}, f);
}
bool readRadial(Reader& r, Node v, std::string_view, Fill& f) {
    f.kind = Fill::Kind::Radial;
    return r.walk(v, Table<Fill>{"a radial fill", kRadial}, f);
}

// OneOf makes walk refuse a map that gives both keys or neither.
constexpr Field<Fill> kGradient[] = {
    {"linear", readLinear, Need::OneOf},
    {"radial", readRadial, Need::OneOf},
};

// Accepts either a bare colour, which makes a solid fill, or a map with a single key such as
// {linear: {...}}. A null also takes the colour route, so r.colour decides what becomes of it.
bool readFill(Reader& r, Node v, std::string_view key, Fill& f) {
    if (v.isScalar() || v.isNull()) {
        f.kind = Fill::Kind::Solid;
        return r.colour(v, key, f.color);
    }
    // walk refuses a non-map as well; testing first lets the message name all three accepted
    // forms.
    if (!v.isMap()) return r.fail(v, "expected a colour, linear or radial fill");
    return r.walk(v, Table<Fill>{"a fill", kGradient}, f);
}

// ---- shapes
template <ShapeDef::Kind K>
bool readBox(Reader& r, Node v, std::string_view key, ShapeDef& s) {
    // Three keys share this reader and the same box member; the template argument in the row is
    // what tells them apart.
    s.kind = K;
    return r.rect(v, key, s.box);
}

bool readPolygon(Reader& r, Node v, std::string_view, ShapeDef& s) {
    s.kind = ShapeDef::Kind::Polygon;
    if (!r.list(v, "a polygon of at least 3 points [x, y]", 3)) return false;
    // Sized after list() has counted the elements against the load's bound, so a refused list
    // allocates nothing. Each point is then read in place.
    s.points.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!r.point(v.element(i), "polygon point", s.points[i])) return false;
    return true;
}

bool readPath(Reader& r, Node v, std::string_view key, ShapeDef& s) {
    // The path is kept as text; its syntax is not examined here.
    s.kind = ShapeDef::Kind::Path;
    return r.text(v, key, s.path);
}

bool readShapeFill(Reader& r, Node v, std::string_view key, ShapeDef& s) {
    // Adapts readFill, which works on a Fill, to the ShapeDef signature this table needs.
    return readFill(r, v, key, s.fill);
}

constexpr Field<Stroke> kStroke[] = {
    {"width", readNumber<Stroke, &Stroke::width, &kStrokeWidth>},
    {"color", readColour<Stroke, &Stroke::color>},
};

bool readStroke(Reader& r, Node v, std::string_view, ShapeDef& s) {
    return r.walk(v, Table<Stroke>{"a stroke", kStroke}, s.stroke);
}

// Exactly one of the five geometry keys must be given; radius, fill and stroke are optional beside
// whichever it is. Rows are read in this order, not in the order of the keys in the content.
constexpr Field<ShapeDef> kShape[] = {
    {"rect", readBox<ShapeDef::Kind::Rect>, Need::OneOf},
    {"roundRect", readBox<ShapeDef::Kind::RoundRect>, Need::OneOf},
    {"ellipse", readBox<ShapeDef::Kind::Ellipse>, Need::OneOf},
    {"polygon", readPolygon, Need::OneOf},
    {"path", readPath, Need::OneOf},
    {"radius", readNumber<ShapeDef, &ShapeDef::radius, &kExtent>},
    {"fill", readShapeFill},
    {"stroke", readStroke},
};

// ---- pictures
template <class T>
bool readBoxOf(Reader& r, Node v, std::string_view key, T& out) {
    return r.rect(v, key, out.box);
}

// Works for any target with a file member. The raw name stays in a local, and out.file is filled
// by picturePath alone.
template <class T>
bool readFile(Reader& r, Node v, std::string_view key, T& out) {
    std::string name;
    if (!r.text(v, key, name)) return false;
    return r.picturePath(v, name, out.file);
}

bool readIcon(Reader& r, Node v, std::string_view key, SvgDef& out) {
    std::string name;
    if (!r.text(v, key, name)) return false;
    // An icon named star becomes icons/star.svg. The path is joined before picturePath sees it, so
    // the check covers the whole path and not just the name.
    return r.picturePath(v, "icons/" + name + ".svg", out.file);
}

constexpr Field<SvgDef> kSvg[] = {
    {"icon", readIcon, Need::OneOf},
    {"file", readFile<SvgDef>, Need::OneOf},
    {"box", readBoxOf<SvgDef>, Need::Required},
};

constexpr Field<ImageDef> kImage[] = {
    {"file", readFile<ImageDef>, Need::Required},
    {"box", readBoxOf<ImageDef>, Need::Required},
};

// ---- texts
bool readString(Reader& r, Node v, std::string_view key, TextDef& t) {
    // A key with no value is accepted and leaves t.text as it was.
    return v.isNull() || r.text(v, key, t.text);
}

bool readAlign(Reader& r, Node v, std::string_view key, TextDef& t) {
    // The match is exact and case-sensitive: Left is refused, while both spellings of centre are
    // taken.
    const std::string_view a = v.scalar();
    if (a == "left")
        t.align = TextDef::Align::Left;
    else if (a == "centre" || a == "center")
        t.align = TextDef::Align::Centre;
    else if (a == "right")
        t.align = TextDef::Align::Right;
    else
        return r.fail(v, std::string(key) + " must be left, centre or right");
    return true;
}

constexpr Field<TextDef> kText[] = {
    {"string", readString},
    {"box", readBoxOf<TextDef>, Need::Required},
    {"font", readText<TextDef, &TextDef::font>},
    {"size", readNumber<TextDef, &TextDef::size, &kTextSize>},
    {"color", readColour<TextDef, &TextDef::color>},
    {"bold", readBoolean<TextDef, &TextDef::bold>},
    {"align", readAlign},
    {"rtl", readBoolean<TextDef, &TextDef::rightToLeft>},
    {"html", readBoolean<TextDef, &TextDef::html>},
};

// ---- filters: a colour and its alpha are given apart and stored as one
struct BevelDraft : BevelFilter {
    // These defaults hold when a key is omitted: an opaque white highlight and an opaque black
    // shadow.
    Argb highlightRgb = 0xFFFFFF, shadowRgb = 0;
    double highlightAlpha = 1, shadowAlpha = 1;
};
// Deriving from the filter lets the shared blur rows write straight into the draft.
struct ShadowDraft : DropShadowFilter {
    Argb rgb = 0;
    double alpha = 1;
};

// Puts alpha in the top byte and drops any alpha rgb already carried. With rgb 0xFF0000 and alpha
// 0.5, 127.5 rounds to 128 (0x80), giving 0x80FF0000.
Argb withAlpha(Argb rgb, double alpha) {
    return (static_cast<Argb>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)) << 24) | (rgb & 0xFFFFFF);
}

// The keys both filters share.
template <class T>
inline constexpr Field<T> kBlurRows[] = {
    {"angle", readNumber<T, &T::angle, &kAngle>},
    {"blurX", readNumber<T, &T::blurX, &kBlur>},
    {"blurY", readNumber<T, &T::blurY, &kBlur>},
    {"distance", readNumber<T, &T::distance, &kDistance>},
    {"strength", readNumber<T, &T::strength, &kStrength>},
    {"quality", readInteger<T, &T::quality, &kQuality>},
    {"inner", readBoolean<T, &T::inner>},
    {"knockout", readBoolean<T, &T::knockout>},
};

constexpr Field<BevelDraft> kBevel[] = {
    {"highlight", readColour<BevelDraft, &BevelDraft::highlightRgb>},
    {"highlightAlpha", readNumber<BevelDraft, &BevelDraft::highlightAlpha, &kUnit>},
    {"shadow", readColour<BevelDraft, &BevelDraft::shadowRgb>},
    {"shadowAlpha", readNumber<BevelDraft, &BevelDraft::shadowAlpha, &kUnit>},
};

constexpr Field<ShadowDraft> kShadow[] = {
    {"color", readColour<ShadowDraft, &ShadowDraft::rgb>},
    {"alpha", readNumber<ShadowDraft, &ShadowDraft::alpha, &kUnit>},
    {"hideObject", readBoolean<ShadowDraft, &ShadowDraft::hideObject>},
};

bool readBevel(Reader& r, Node v, std::string_view, std::vector<Filter>& out) {
    BevelDraft d;
    if (!r.walk(v, Table<BevelDraft>{"a bevel", kBevel, kBlurRows<BevelDraft>}, d)) return false;
    // Merged only after the walk, since either the colour or its alpha may be missing and take its
    // default.
    d.highlight = withAlpha(d.highlightRgb, d.highlightAlpha);
    d.shadow = withAlpha(d.shadowRgb, d.shadowAlpha);
    // The cast slices off the draft's own fields, so the list receives a plain BevelFilter. A
    // failed walk has returned by now and appends nothing.
    out.emplace_back(static_cast<const BevelFilter&>(d));
    return true;
}

bool readDropShadow(Reader& r, Node v, std::string_view, std::vector<Filter>& out) {
    ShadowDraft d;
    if (!r.walk(v, Table<ShadowDraft>{"a dropShadow", kShadow, kBlurRows<ShadowDraft>}, d)) return false;
    d.color = withAlpha(d.rgb, d.alpha);
    out.emplace_back(static_cast<const DropShadowFilter&>(d));
    return true;
}

// The target is the whole list, so each reader can append its own type of filter.
constexpr Field<std::vector<Filter>> kFilter[] = {
    {"bevel", readBevel, Need::OneOf},
    {"dropShadow", readDropShadow, Need::OneOf},
};

constexpr Field<ColorTransform> kColorTransform[] = {
    {"rm", readNumber<ColorTransform, &ColorTransform::rm, &kMultiplier>},
    {"gm", readNumber<ColorTransform, &ColorTransform::gm, &kMultiplier>},
    {"bm", readNumber<ColorTransform, &ColorTransform::bm, &kMultiplier>},
    {"am", readNumber<ColorTransform, &ColorTransform::am, &kMultiplier>},
    {"ro", readNumber<ColorTransform, &ColorTransform::ro, &kOffset>},
    {"go", readNumber<ColorTransform, &ColorTransform::go, &kOffset>},
    {"bo", readNumber<ColorTransform, &ColorTransform::bo, &kOffset>},
    {"ao", readNumber<ColorTransform, &ColorTransform::ao, &kOffset>},
};

}  // namespace

// walk goes on past a failed row to report further faults, so a false result can leave out partly
// filled.
bool readShape(Reader& r, Node v, std::string_view, ShapeDef& out) {
    return r.walk(v, Table<ShapeDef>{"a shape", kShape}, out);
}

bool readSvg(Reader& r, Node v, std::string_view, SvgDef& out) {
    return r.walk(v, Table<SvgDef>{"an svg", kSvg}, out);
}

bool readImage(Reader& r, Node v, std::string_view, ImageDef& out) {
    return r.walk(v, Table<ImageDef>{"an image", kImage}, out);
}

bool readTextDef(Reader& r, Node v, std::string_view, TextDef& out) {
    return r.walk(v, Table<TextDef>{"a text", kText}, out);
}

// Filters are appended in the order given, and an empty list is valid. The first bad filter ends
// the loop, with those before it still in out.
bool readFilters(Reader& r, Node v, std::string_view, std::vector<Filter>& out) {
    if (!r.list(v, "a list of filters")) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!r.walk(v.element(i), Table<std::vector<Filter>>{"a filter", kFilter}, out)) return false;
    return true;
}

bool readColorTransform(Reader& r, Node v, std::string_view, ColorTransform& out) {
    return r.walk(v, Table<ColorTransform>{"a colorTransform", kColorTransform}, out);
}

}  // namespace tt::content
