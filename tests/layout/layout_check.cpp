#include "layout/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <variant>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "platform/display/button.h"
#include "platform/display/display_object.h"
#include "platform/display/graphic_object.h"
#include "platform/display/qt/shape_geometry.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/display/symbol.h"
#include "platform/display/text_field.h"
#include "platform/render/picture_files.h"
#include "platform/render/text_painter.h"

namespace tt::test {

namespace {

constexpr double TextMargin = 4;  // units from a text's ink to the inner edge of its card
// "About 60" units each way: a row that must fit the stage (a palette of 24 colours) may give up a
// few units, never more than 8.
constexpr double MinTarget = 52;
constexpr double Step = 5;      // grid of the points sampled on a picture
constexpr double Depth = 1.5;   // a missed point counts only this far inside the picture
constexpr double Overhang = 3;  // a picture may reach this far past its hit area (strokes)
constexpr double MinInkAlpha = 0x20 / 255.0;
// Halos, glows and shadows fainter than this are not part of the picture a child aims at.
constexpr double MinPictureAlpha = 0x70 / 255.0;
constexpr double MinCardAlpha = 0x80 / 255.0;
constexpr double PictureInset = 0.1;  // of a picture's box on each side: the corners of an icon are bare

// The look of a control: a face of a control's size, each way, raised by a base or shadow of its
// outline that lies this far under it, or framed by a line this far inside its edge at most.
constexpr double MinFace = 24;
constexpr double MaxFace = 300;  // wider than any control of the app (the menu cards are 236)
constexpr double RaiseMin = 2;
constexpr double RaiseMax = 10;
constexpr double RaiseSlack = 3;  // units that a base may differ from its face in size and across
constexpr double FrameInset = 10;

// A round button: its picture lies within the box of its largest round shape and this much more
// (the base that raises it); the shape may be this much wider than high, or higher than wide.
constexpr double RoundSlack = 8;
constexpr double RoundStretch = 1.25;
// Units outside the circle's outer edge (its border included) where nothing else may be drawn.
constexpr double RingNear = 1;
constexpr double RingFar = 3;
constexpr double RingStep = 3;               // degrees between the points sampled around the circle
constexpr double PicturePixels = 2;          // per unit, of the map of where a picture puts ink
constexpr double Opaque = 0.9;               // ink this solid hides what lies under it
constexpr double RingMinInk = 0x30 / 255.0;  // fainter ink hardly shows against what lies under it

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string rectText(const Rect& r) {
    return "[" + num(r.x) + ", " + num(r.y) + ", " + num(r.width) + " x " + num(r.height) + "]";
}

Rect intersect(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect inset(const Rect& r, double fraction) {
    return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction),
            r.height * (1 - 2 * fraction)};
}

double fillAlpha(const Fill& f) {
    switch (f.kind) {
        case Fill::Kind::None:
            return 0;
        case Fill::Kind::Solid:
            return (f.color >> 24) / 255.0;
        case Fill::Kind::Linear:
        case Fill::Kind::Radial: {
            double a = 0;
            for (const GradientStop& s : f.stops) a = std::max(a, (s.color >> 24) / 255.0);
            return a;
        }
    }
    return 0;
}

bool drawnHere(const DisplayObject& o) { return o.visible() && !o.isMaskOfSomething() && !o.pose(); }

bool isAncestor(const DisplayObject* a, const DisplayObject* of) {
    for (const DisplayObject* p = of ? of->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

bool related(const DisplayObject* a, const DisplayObject* b) {
    return a == b || isAncestor(a, b) || isAncestor(b, a);
}

// A leaf that puts ink on the stage: a shape, a picture or a text, with its bounds there.
struct Ink {
    const DisplayObject* leaf = nullptr;
    Rect local;  // pictures and texts: where the ink lies in the leaf's own units
    Rect onStage;
    const DisplayObject* mask = nullptr;  // the ink shows only where this draws
};

// A leaf that draws, with the alpha it is drawn at and its place in the drawing order.
struct Leaf {
    const DisplayObject* object = nullptr;
    double alpha = 1;
    int order = 0;
    Rect onStage;
    const DisplayObject* mask = nullptr;
};

const ShapeDef* shapeOf(const DisplayObject& o) {
    const auto* g = dynamic_cast<const GraphicObject*>(&o);
    return g ? std::get_if<ShapeDef>(&g->graphic()) : nullptr;
}

bool isText(const DisplayObject& o) {
    if (o.type() == DisplayObject::Type::Text) return true;
    const auto* g = dynamic_cast<const GraphicObject*>(&o);
    return g && std::holds_alternative<TextDef>(g->graphic());
}

Point middleOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

bool near(double a, double b, double slack) { return std::abs(a - b) <= slack; }

}  // namespace

struct LayoutCheck::Impl {
    Exemption exempt;
    TextPainter text;
    std::map<const ShapeDef*, QPainterPath> outlines;

    const Stage* stage = nullptr;
    const DisplayObject* root = nullptr;
    std::vector<const DisplayObject*> controls;
    std::set<const DisplayObject*> controlSet;
    std::vector<const DisplayObject*> buttons;
    std::vector<std::pair<const DisplayObject*, double>> texts;  // with the alpha they are drawn at
    std::vector<LayoutFault> faults;
    const std::vector<LayoutCheck::Cover>* covers = nullptr;

    bool exempted(const std::string& rule, const DisplayObject& o) const { return exempt && exempt(rule, o); }

    void fault(const std::string& rule, const DisplayObject& o, const std::string& detail) {
        faults.push_back({rule, pathOf(o), detail});
    }

    bool isControl(const DisplayObject& o) const {
        if (&o == root) return false;
        if (o.hasListener(EventType::Press) || o.hasListener(EventType::Release) ||
            o.hasListener(EventType::Click))
            return true;
        return o.type() == DisplayObject::Type::Button &&
               !static_cast<const Button&>(o).def().downSound.empty();
    }

    const QPainterPath& outline(const ShapeDef& s) {
        auto it = outlines.find(&s);
        if (it == outlines.end()) it = outlines.emplace(&s, shapePath(s)).first;
        return it->second;
    }

    // The ink of a text in its own units; empty when it shows nothing.
    Rect textInk(const DisplayObject& o) {
        QRectF r;
        if (o.type() == DisplayObject::Type::Text) {
            const auto& field = static_cast<const TextField&>(o);
            r = text.inkExtent(field.style(), field.content(), field.isHtml());
        } else if (const auto* g = dynamic_cast<const GraphicObject*>(&o)) {
            if (const auto* t = std::get_if<TextDef>(&g->graphic())) r = text.inkExtent(*t, t->text, t->html);
        }
        return {r.x(), r.y(), r.width(), r.height()};
    }

    static Rect boxOf(const DisplayObject& o) {
        if (o.type() == DisplayObject::Type::Text) return static_cast<const TextField&>(o).style().box;
        const auto* g = dynamic_cast<const GraphicObject*>(&o);
        const auto* t = g ? std::get_if<TextDef>(&g->graphic()) : nullptr;
        return t ? t->box : Rect{};
    }

    void collect(const DisplayObject& o, double alpha) {
        if (!drawnHere(o)) return;
        alpha *= o.alpha();
        if (isControl(o)) {
            controls.push_back(&o);
            controlSet.insert(&o);
        }
        if (o.type() == DisplayObject::Type::Button) buttons.push_back(&o);
        const auto* g = dynamic_cast<const GraphicObject*>(&o);
        if (o.type() == DisplayObject::Type::Text || (g && std::holds_alternative<TextDef>(g->graphic())))
            texts.emplace_back(&o, alpha);
        for (const auto& c : o.children()) collect(*c, alpha);
    }

    // The ink drawn by o and what it holds, leaving out the subtrees of other controls.
    void inkOf(const DisplayObject& o, double alpha, const DisplayObject* control, std::vector<Ink>& out,
               const DisplayObject* mask = nullptr) {
        if (!drawnHere(o)) return;
        if (auto m = o.mask()) mask = m.get();
        if (&o != control && controlSet.count(&o) && !isAncestor(control, &o) && !isAncestor(&o, control))
            return;
        alpha *= o.alpha();
        if (o.type() == DisplayObject::Type::Text) {
            const Rect local = textInk(o);
            if (!local.isEmpty() && alpha >= MinPictureAlpha)
                out.push_back({&o, local, o.stageTransform().mapRect(local), mask});
        } else if (const auto* g = dynamic_cast<const GraphicObject*>(&o)) {
            if (alpha < MinPictureAlpha) return;
            Rect local;
            if (const auto* s = std::get_if<ShapeDef>(&g->graphic())) {
                const double a =
                    std::max(fillAlpha(s->fill), s->stroke.width > 0 ? (s->stroke.color >> 24) / 255.0 : 0);
                if (a * alpha < MinPictureAlpha) return;
                local = g->localBounds();
            } else if (std::holds_alternative<TextDef>(g->graphic())) {
                local = textInk(o);
            } else {
                local = inset(g->localBounds(), PictureInset);
            }
            if (!local.isEmpty()) out.push_back({&o, local, o.stageTransform().mapRect(local), mask});
        } else if (o.type() == DisplayObject::Type::Bitmap) {
            const Rect local = o.localBounds();
            if (!local.isEmpty() && alpha >= MinPictureAlpha)
                out.push_back({&o, local, o.stageTransform().mapRect(local), mask});
        }
        for (const auto& c : o.children()) inkOf(*c, alpha, control, out, mask);
    }

    bool inkAt(const Ink& ink, Point p) const {
        if (ink.mask && !ink.mask->hitTestLocal(ink.mask->stageToLocal(p))) return false;
        const Point local = ink.leaf->stageToLocal(p);
        if (const auto* g = dynamic_cast<const GraphicObject*>(ink.leaf)) {
            if (std::holds_alternative<ShapeDef>(g->graphic())) return g->hitTestLocal(local);
        }
        return ink.local.contains(local);
    }

    bool deepInk(const Ink& ink, Point p) const {
        return inkAt(ink, p) && inkAt(ink, {p.x - Depth, p.y}) && inkAt(ink, {p.x + Depth, p.y}) &&
               inkAt(ink, {p.x, p.y - Depth}) && inkAt(ink, {p.x, p.y + Depth});
    }

    static bool hits(const DisplayObject& control, Point p) {
        return control.hitTestLocal(control.stageToLocal(p));
    }

    static bool hitsNear(const DisplayObject& control, Point p) {
        for (double dy : {-Overhang, 0.0, Overhang})
            for (double dx : {-Overhang, 0.0, Overhang})
                if (hits(control, {p.x + dx, p.y + dy})) return true;
        return false;
    }

    static Rect hitArea(const DisplayObject& control) {
        if (control.type() != DisplayObject::Type::Button) return control.boundsOnStage();
        Rect r;
        const Affine toStage = control.stageTransform();
        for (const auto& c : static_cast<const Button&>(control).hitChildren())
            r = r.united(toStage.mapRect(c->boundsInParent()));
        return r;
    }

    // True when what takes a tap at p within o is an outline (a shape with a stroke and no fill): a
    // frame drawn over a picture's edge, which hides the picture under it.
    static bool outlineAt(const DisplayObject& o, Point p) {
        const auto& kids = o.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const DisplayObject& c = **it;
            if (!c.visible() || !c.mouseEnabled() || c.isMaskOfSomething()) continue;
            if (!c.hitTestLocal(c.stageToLocal(p))) continue;
            if (const auto* g = dynamic_cast<const GraphicObject*>(&c)) {
                const auto* s = std::get_if<ShapeDef>(&g->graphic());
                return s && fillAlpha(s->fill) == 0 && s->stroke.width > 0;
            }
            return c.type() == DisplayObject::Type::Clip && outlineAt(c, p);
        }
        return false;
    }

    // The control that a tap at p reaches, through the stage's own hit test; null for none.
    const DisplayObject* reachedAt(Point p, const DisplayObject** target) const {
        const DisplayObject* t = stage->hitTest(p);
        if (target) *target = t;
        for (const DisplayObject* o = t; o; o = o->parent())
            if (controlSet.count(o)) return o;
        return nullptr;
    }

    // The picture of a control: what it draws, or, for a hit target that draws nothing, what its
    // parent draws around it.
    // holder: the object whose drawing it is (the control, or that parent).
    std::vector<Ink> pictureOf(const DisplayObject& control, const DisplayObject*& holder) {
        std::vector<Ink> ink;
        holder = &control;
        inkOf(control, alphaAbove(control), &control, ink, maskAbove(control));
        if (ink.empty() && control.parent() && control.parent() != root) {
            holder = control.parent();
            inkOf(*control.parent(), alphaAbove(*control.parent()), &control, ink,
                  maskAbove(*control.parent()));
        }
        return ink;
    }

    // The panel a control is placed on: the topmost filled box (a rectangle, rounded or not; a
    // round glow behind an instrument is no panel) drawn before it in the symbol that places it,
    // under the middle of its picture; null if none.
    const GraphicObject* panelOf(const DisplayObject& holder, Point middle) {
        if (!holder.parent()) return nullptr;
        const auto& kids = holder.parent()->children();
        auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& c) { return c.get() == &holder; });
        const double alpha = alphaAbove(holder);
        while (it != kids.begin()) {
            --it;
            const auto* g = dynamic_cast<const GraphicObject*>(it->get());
            const auto* s = g ? std::get_if<ShapeDef>(&g->graphic()) : nullptr;
            if (!s || !drawnHere(*g) || fillAlpha(s->fill) * alpha * g->alpha() < MinCardAlpha) continue;
            if (s->kind != ShapeDef::Kind::Rect && s->kind != ShapeDef::Kind::RoundRect) continue;
            if (fillContains(*g, *s, middle)) return g;
        }
        return nullptr;
    }

    static bool onShapeNear(const GraphicObject& shape, Point p) {
        for (double dy : {-Overhang, 0.0, Overhang})
            for (double dx : {-Overhang, 0.0, Overhang})
                if (shape.hitTestLocal(shape.stageToLocal({p.x + dx, p.y + dy}))) return true;
        return false;
    }

    static const DisplayObject* maskAbove(const DisplayObject& o) {
        for (const DisplayObject* p = o.parent(); p; p = p->parent())
            if (auto m = p->mask()) return m.get();
        return nullptr;
    }

    static double alphaAbove(const DisplayObject& o) {
        double a = 1;
        for (const DisplayObject* p = o.parent(); p; p = p->parent()) a *= p->alpha();
        return a;
    }

    // Checks the picture, hit area and size of one control; false when no tap reaches it at all
    // (it lies under a panel), so that it is no control of this screen.
    bool checkControl(const DisplayObject& control) {
        const DisplayObject* holder = nullptr;
        const std::vector<Ink> picture = pictureOf(control, holder);
        if (picture.empty()) return false;
        Rect drawn;
        for (const Ink& i : picture) drawn = drawn.united(i.onStage);
        const GraphicObject* panel =
            panelOf(*holder, {drawn.x + drawn.width / 2, drawn.y + drawn.height / 2});
        Rect outside;

        Rect missed, blocked, underCover;
        std::string coverName;
        int missedPoints = 0;
        const DisplayObject* blocker = nullptr;
        bool reached = false;
        for (const Ink& i : picture) {
            const double x0 = std::floor(i.onStage.x / Step) * Step + Step / 2;
            const double y0 = std::floor(i.onStage.y / Step) * Step + Step / 2;
            for (double y = y0; y < i.onStage.y + i.onStage.height; y += Step) {
                for (double x = x0; x < i.onStage.x + i.onStage.width; x += Step) {
                    const Point p{x, y};
                    if (!inkAt(i, p)) continue;
                    if (panel && deepInk(i, p) && !onShapeNear(*panel, p))
                        outside = outside.united({x - Step / 2, y - Step / 2, Step, Step});
                    if (!hits(control, p)) {
                        if (deepInk(i, p) && !hitsNear(control, p)) {
                            missed = missed.united({x - Step / 2, y - Step / 2, Step, Step});
                            ++missedPoints;
                        }
                        continue;
                    }
                    if (p.x < 0 || p.y < 0 || p.x > Stage::Width || p.y > Stage::Height) continue;
                    const Cover* over = nullptr;
                    for (const Cover& c : *covers)
                        if (c.area.contains(p)) over = &c;
                    if (over) {
                        if (deepInk(i, p)) {
                            underCover = underCover.united({x - Step / 2, y - Step / 2, Step, Step});
                            coverName = over->name;
                        }
                        continue;
                    }
                    const DisplayObject* target = nullptr;
                    const DisplayObject* owner = reachedAt(p, &target);
                    if (owner && related(owner, &control)) {
                        reached = true;
                    } else if (!owner && deepInk(i, p) && !(target && outlineAt(*target, p))) {
                        blocked = blocked.united({x - Step / 2, y - Step / 2, Step, Step});
                        if (!blocker) blocker = target;
                    }
                }
            }
        }
        if (!reached) return false;
        if (!outside.isEmpty() && !exempted("panel", control)) {
            fault("panel", control,
                  "its picture reaches out of the panel it sits on, " + pathOf(*panel) + ", in " +
                      rectText(outside));
        }
        if (!underCover.isEmpty() && !exempted("covered", control)) {
            fault("covered", control, "its picture in " + rectText(underCover) + " lies under " + coverName);
        }

        const Rect stageRect{0, 0, Stage::Width, Stage::Height};
        const Rect inside = intersect(drawn, stageRect);
        if (!exempted("offstage", control) &&
            (inside.width < drawn.width - 0.5 || inside.height < drawn.height - 0.5)) {
            fault("offstage", control, "drawn " + rectText(drawn) + ", partly off the 800 x 480 stage");
        }
        if (!missed.isEmpty() && !exempted("hit", control)) {
            fault("hit", control,
                  "its picture " + rectText(drawn) + " takes no tap at " + std::to_string(missedPoints) +
                      " points in " + rectText(missed) + " (hit area " + rectText(hitArea(control)) + ")");
        }
        if (!blocked.isEmpty() && !exempted("covered", control)) {
            fault("covered", control,
                  "taps on its picture in " + rectText(blocked) + " go to " +
                      (blocker ? pathOf(*blocker) : std::string("nothing")) + ", which does nothing");
        }
        const Rect area = hitArea(control);
        if (std::min(area.width, area.height) < MinTarget && !exempted("size", control)) {
            fault("size", control, "hit area " + rectText(area) + " is under " + num(MinTarget) + " units");
        }
        return true;
    }

    void checkOverlaps(const std::vector<const DisplayObject*>& shown) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const DisplayObject& a = *shown[i];
                const DisplayObject& b = *shown[j];
                if (related(&a, &b)) continue;
                const Rect both = intersect(hitArea(a), hitArea(b));
                if (both.width <= 1 || both.height <= 1) continue;
                if (exempted("overlap", a) || exempted("overlap", b)) continue;
                Rect overlap;
                const double step = std::max(1.0, std::max(both.width, both.height) / 40);
                for (double y = both.y + step / 2; y < both.y + both.height; y += step) {
                    for (double x = both.x + step / 2; x < both.x + both.width; x += step) {
                        if (hits(a, {x, y}) && hits(b, {x, y}))
                            overlap = overlap.united({x - step / 2, y - step / 2, step, step});
                    }
                }
                if (!overlap.isEmpty())
                    fault("overlap", a,
                          "its hit area overlaps that of " + pathOf(b) + " in " + rectText(overlap));
            }
        }
    }

    void checkButtons() {
        for (const DisplayObject* b : buttons) {
            bool acts = false;
            for (const DisplayObject* o = b; o && o != root; o = o->parent())
                acts = acts || controlSet.count(o);
            if (!acts && !hitArea(*b).isEmpty() && !exempted("dead", *b))
                fault("dead", *b, "drawn as a button, but no press, release or click on it does anything");
        }
    }

    // The topmost filled shape, in o and what it holds, that contains p; null if none.
    const GraphicObject* cardIn(const DisplayObject& o, Point p, double alpha) {
        if (!drawnHere(o)) return nullptr;
        alpha *= o.alpha();
        const auto& kids = o.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (const GraphicObject* c = cardIn(**it, p, alpha)) return c;
        const auto* g = dynamic_cast<const GraphicObject*>(&o);
        const auto* s = g ? std::get_if<ShapeDef>(&g->graphic()) : nullptr;
        if (!s || fillAlpha(s->fill) * alpha < MinCardAlpha) return nullptr;
        return fillContains(*g, *s, p) ? g : nullptr;
    }

    bool fillContains(const GraphicObject& g, const ShapeDef& s, Point stagePoint) {
        const Point l = g.stageToLocal(stagePoint);
        return outline(s).contains(QPointF(l.x, l.y));
    }

    // The card of a text: the topmost filled shape under the middle of its box, drawn before it
    // in the symbol that holds it, else in the symbols around that; null: the stage.
    const GraphicObject* cardOf(const DisplayObject& t, Point middle) {
        for (const DisplayObject* o = &t; o->parent(); o = o->parent()) {
            const auto& kids = o->parent()->children();
            auto it = std::find_if(kids.begin(), kids.end(), [o](const auto& c) { return c.get() == o; });
            const double alpha = alphaAbove(*o);
            while (it != kids.begin()) {
                --it;
                if (const GraphicObject* c = cardIn(**it, middle, alpha)) return c;
            }
        }
        return nullptr;
    }

    // How far the text's ink keeps from the inner edge of its card (negative: it crosses it),
    // to the nearest half unit, up to the margin.
    double clearance(const Rect& ink, const GraphicObject* card) {
        const ShapeDef* s = card ? std::get_if<ShapeDef>(&card->graphic()) : nullptr;
        const double stroke = s ? s->stroke.width / 2 : 0;
        auto fits = [&](double e) {
            const Rect r{ink.x - e - stroke, ink.y - e - stroke, ink.width + 2 * (e + stroke),
                         ink.height + 2 * (e + stroke)};
            const int nx = std::max(2, static_cast<int>(r.width / 2)),
                      ny = std::max(2, static_cast<int>(r.height / 2));
            auto in = [&](double x, double y) {
                if (!s) return x >= 0 && y >= 0 && x <= Stage::Width && y <= Stage::Height;
                return fillContains(*card, *s, {x, y});
            };
            for (int i = 0; i <= nx; ++i) {
                const double x = r.x + r.width * i / nx;
                if (!in(x, r.y) || !in(x, r.y + r.height)) return false;
            }
            for (int i = 0; i <= ny; ++i) {
                const double y = r.y + r.height * i / ny;
                if (!in(r.x, y) || !in(r.x + r.width, y)) return false;
            }
            return true;
        };
        double e = TextMargin;
        while (e > -TextMargin && !fits(e)) e -= 0.5;
        return e;
    }

    // The size a text is drawn at on the stage: its pixel size under the scale of what holds it.
    static double drawnSize(const DisplayObject& t) {
        double size = 0;
        if (t.type() == DisplayObject::Type::Text) {
            size = static_cast<const TextField&>(t).style().size;
        } else if (const auto* g = dynamic_cast<const GraphicObject*>(&t)) {
            if (const auto* d = std::get_if<TextDef>(&g->graphic())) size = d->size;
        }
        const Affine m = t.stageTransform();
        return size * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    }

    void checkLabelSizes(const std::vector<const DisplayObject*>& shown) {
        constexpr double Place = 8;      // units: texts this close to one place on their cards share it
        constexpr std::size_t Menu = 3;  // like controls that make a menu
        // The cards of a menu: the controls whose pictures one clip lays out.
        std::map<const DisplayObject*, std::vector<const DisplayObject*>> menus;
        for (const DisplayObject* c : shown) {
            const DisplayObject* holder = nullptr;
            pictureOf(*c, holder);
            if (holder && holder->parent()) menus[holder->parent()].push_back(c);
        }
        for (const auto& [menu, cards] : menus) {
            if (cards.size() < Menu) continue;
            // The texts at each place on the cards, with their sizes.
            std::map<std::pair<long, long>, std::vector<std::pair<const DisplayObject*, double>>> places;
            for (const DisplayObject* card : cards) {
                const Rect hit = hitArea(*card);
                for (const auto& [t, alpha] : texts) {
                    if (alpha < MinInkAlpha || textInk(*t).isEmpty()) continue;
                    const Rect box = t->stageTransform().mapRect(boxOf(*t));
                    if (!hit.contains({box.x + box.width / 2, box.y + box.height / 2})) continue;
                    const std::pair<long, long> place{std::lround((box.x - hit.x) / Place),
                                                      std::lround((box.y - hit.y) / Place)};
                    places[place].emplace_back(t, drawnSize(*t));
                }
            }
            for (const auto& [place, labels] : places) {
                if (labels.size() < Menu) continue;
                // The menu's size is the one most of its labels have; the larger, of two as many.
                std::map<double, int> count;
                for (const auto& [t, size] : labels) ++count[std::round(size * 10) / 10];
                double menuSize = 0;
                int most = 0;
                for (const auto& [size, n] : count)
                    if (n >= most) most = n, menuSize = size;
                if (count.size() < 2) continue;
                for (const auto& [t, size] : labels) {
                    const double s = std::round(size * 10) / 10;
                    if (s == menuSize || exempted("labels", *t)) continue;
                    fault("labels", *t,
                          "size " + num(s) + ", while " + std::to_string(most) + " of the " +
                              std::to_string(labels.size()) + " labels at its place on the cards of " +
                              pathOf(*menu) + " are size " + num(menuSize));
                }
            }
        }
    }

    void checkTexts() {
        for (const auto& [t, alpha] : texts) {
            if (alpha < MinInkAlpha) continue;
            const Rect local = textInk(*t);
            if (local.isEmpty()) continue;
            const Rect ink = t->stageTransform().mapRect(local);
            // The card is found under the middle of the box the text was given, not of its ink,
            // which may have run out of the card.
            const Rect box = t->stageTransform().mapRect(boxOf(*t));
            const GraphicObject* card = cardOf(*t, {box.x + box.width / 2, box.y + box.height / 2});
            const double room = clearance(ink, card);
            if (room >= TextMargin || exempted("text", *t)) continue;
            const std::string where = card ? "its card " + pathOf(*card) : std::string("the stage's edge");
            fault("text", *t,
                  "its ink " + rectText(ink) +
                      (room < 0 ? " crosses " : " comes within " + num(room) + " of ") + where + " (margin " +
                      num(TextMargin) + ")");
        }
    }
    // ---- the look of a control; round buttons --------------------------------------------------

    std::vector<Leaf> leaves;  // every drawn leaf of the screen, in drawing order
    PictureFiles pictures{"", {}};
    std::map<std::tuple<std::string, int, int>, QImage> pictureInk;  // by file and size in pixels
    std::map<const ShapeDef*, QPainterPath> strokes;

    void collectLeaves(const DisplayObject& o, double alpha, const DisplayObject* mask) {
        if (!drawnHere(o)) return;
        if (auto m = o.mask()) mask = m.get();
        alpha *= o.alpha();
        if (o.type() == DisplayObject::Type::Graphic || o.type() == DisplayObject::Type::Text ||
            o.type() == DisplayObject::Type::Bitmap) {
            leaves.push_back({&o, alpha, static_cast<int>(leaves.size()), o.boundsOnStage(), mask});
        }
        for (const auto& c : o.children()) collectLeaves(*c, alpha, mask);
    }

    // Where a picture puts ink, as drawn into its box (its proportions kept, centred), PicturePixels
    // to a unit.
    const QImage* inkMapOf(const SvgDef& svg) {
        const int w = std::max(1, static_cast<int>(std::ceil(svg.box.width * PicturePixels)));
        const int h = std::max(1, static_cast<int>(std::ceil(svg.box.height * PicturePixels)));
        const auto key = std::make_tuple(svg.file, w, h);
        auto it = pictureInk.find(key);
        if (it == pictureInk.end()) {
            QImage map(w, h, QImage::Format_ARGB32_Premultiplied);
            map.fill(Qt::transparent);
            if (QSvgRenderer* r = pictures.svg(svg.file)) {
                const QSizeF view = r->viewBoxF().size().scaled(QSizeF(w, h), Qt::KeepAspectRatio);
                QPainter painter(&map);
                r->render(&painter, QRectF((w - view.width()) / 2, (h - view.height()) / 2, view.width(),
                                           view.height()));
            }
            it = pictureInk.emplace(key, std::move(map)).first;
        }
        return &it->second;
    }

    // How much ink a leaf puts at a stage point (0 to 1, its alpha included); texts put none here.
    double inkAmount(const Leaf& l, Point p) {
        if (l.mask && !l.mask->hitTestLocal(l.mask->stageToLocal(p))) return 0;
        if (!l.onStage.contains(p)) return 0;
        const Point local = l.object->stageToLocal(p);
        const auto* g = dynamic_cast<const GraphicObject*>(l.object);
        if (!g) return l.object->type() == DisplayObject::Type::Bitmap ? l.alpha : 0;
        if (const auto* s = std::get_if<ShapeDef>(&g->graphic())) {
            const QPointF q(local.x, local.y);
            if (fillAlpha(s->fill) > 0 && outline(*s).contains(q)) return l.alpha * fillAlpha(s->fill);
            if (s->stroke.width <= 0) return 0;
            auto it = strokes.find(s);
            if (it == strokes.end()) it = strokes.emplace(s, strokeArea(*s, outline(*s))).first;
            return it->second.contains(q) ? l.alpha * (s->stroke.color >> 24) / 255.0 : 0;
        }
        if (const auto* svg = std::get_if<SvgDef>(&g->graphic())) {
            const QImage* map = inkMapOf(*svg);
            const int x = static_cast<int>((local.x - svg->box.x) * map->width() / svg->box.width);
            const int y = static_cast<int>((local.y - svg->box.y) * map->height() / svg->box.height);
            if (x < 0 || y < 0 || x >= map->width() || y >= map->height()) return 0;
            return l.alpha * qAlpha(map->pixel(x, y)) / 255.0;
        }
        if (std::holds_alternative<ImageDef>(g->graphic())) return l.alpha;
        return 0;
    }

    static Rect shapeBox(const DisplayObject& o, const ShapeDef& s) {
        return o.stageTransform().mapRect(s.box);
    }

    // "raised", "framed" or "": how a face (a filled box or round shape) is drawn.
    std::string lookOf(const DisplayObject& face, const ShapeDef& s) const {
        const Rect f = shapeBox(face, s);
        const auto& kids = face.parent()->children();
        const auto at =
            std::find_if(kids.begin(), kids.end(), [&](const auto& c) { return c.get() == &face; });
        for (auto it = kids.begin(); it != kids.end(); ++it) {
            const ShapeDef* o = shapeOf(**it);
            if (it == at || !o || o->kind != s.kind || !drawnHere(**it)) continue;
            const Rect r = shapeBox(**it, *o);
            const double drop = r.y - f.y;
            if (it < at && near(r.width, f.width, RaiseSlack) && near(r.height, f.height, RaiseSlack) &&
                near(r.x, f.x, RaiseSlack) && drop >= RaiseMin && drop <= RaiseMax && fillAlpha(o->fill) > 0)
                return "raised";
            if (it > at && fillAlpha(o->fill) == 0 && o->stroke.width > 0 && r.x >= f.x && r.y >= f.y &&
                r.x + r.width <= f.x + f.width && r.y + r.height <= f.y + f.height &&
                r.x - f.x <= FrameInset && r.y - f.y <= FrameInset &&
                f.x + f.width - r.x - r.width <= FrameInset && f.y + f.height - r.y - r.height <= FrameInset)
                return "framed";
        }
        const bool sameColour =
            s.fill.kind == Fill::Kind::Solid && (s.fill.color & 0xFFFFFF) == (s.stroke.color & 0xFFFFFF);
        if (s.stroke.width >= 2 && (s.stroke.color >> 24) >= 0x80 && !sameColour) return "framed";
        return "";
    }

    // The first word or picture drawn after a face over its middle part (its central half each way),
    // as a button's label sits; null if none.
    const DisplayObject* labelOn(const Leaf& face, const ShapeDef& s) {
        const Rect f = shapeBox(*face.object, s);
        const auto* g = static_cast<const GraphicObject*>(face.object);
        for (std::size_t i = face.order + 1; i < leaves.size(); ++i) {
            const Leaf& l = leaves[i];
            if (l.alpha < MinPictureAlpha || shapeOf(*l.object)) continue;
            Rect ink = l.onStage;
            if (isText(*l.object)) ink = l.object->stageTransform().mapRect(textInk(*l.object));
            if (ink.isEmpty() || ink.width > f.width || ink.height > f.height) continue;
            const Point m = middleOf(ink), c = middleOf(f);
            if (std::abs(m.x - c.x) <= f.width / 4 && std::abs(m.y - c.y) <= f.height / 4 &&
                fillContains(*g, s, m))
                return l.object;
        }
        return nullptr;
    }

    void checkLooks() {
        for (const Leaf& face : leaves) {
            const ShapeDef* s = shapeOf(*face.object);
            if (!s || (s->kind != ShapeDef::Kind::Rect && s->kind != ShapeDef::Kind::RoundRect &&
                       s->kind != ShapeDef::Kind::Ellipse))
                continue;
            if (fillAlpha(s->fill) * face.alpha < MinCardAlpha || !face.object->parent()) continue;
            const Rect box = shapeBox(*face.object, *s);
            if (std::min(box.width, box.height) < MinFace || std::max(box.width, box.height) > MaxFace)
                continue;
            const std::string look = lookOf(*face.object, *s);
            if (look.empty()) continue;
            const DisplayObject* label = labelOn(face, *s);
            if (!label) continue;
            const Point middle = middleOf(box);
            const DisplayObject* target = nullptr;
            if (reachedAt(middle, &target)) continue;
            // Under something else drawn over it (a panel, a dimmed screen): not what a child sees.
            const DisplayObject* group = face.object->parent() == root ? face.object : face.object->parent();
            if (target && target != group && !isAncestor(group, target)) continue;
            if (exempted("look", *face.object)) continue;
            fault("look", *face.object,
                  look + " " + rectText(box) + " with " + pathOf(*label) +
                      " on it, and a tap on its middle reaches no control");
        }
    }

    // The control whose picture a leaf belongs to: a control above it, or the parent of a hit target
    // that draws nothing; null for none.
    const DisplayObject* ownerOf(const DisplayObject& leaf) const {
        for (const DisplayObject* p = leaf.parent(); p && p != root; p = p->parent()) {
            if (controlSet.count(p)) return p;
            for (const auto& c : p->children())
                if (controlSet.count(c.get())) return c.get();
        }
        return nullptr;
    }

    void checkRound(const DisplayObject& control) {
        const DisplayObject* holder = nullptr;
        const std::vector<Ink> picture = pictureOf(control, holder);
        const Ink* face = nullptr;
        Rect drawn;
        std::set<const DisplayObject*> own;
        for (const Ink& i : picture) {
            if (isText(*i.leaf)) continue;
            drawn = drawn.united(i.onStage);
            const ShapeDef* s = shapeOf(*i.leaf);
            if (!s || s->kind != ShapeDef::Kind::Ellipse) continue;
            own.insert(i.leaf);
            if (!face || i.onStage.width * i.onStage.height > face->onStage.width * face->onStage.height)
                face = &i;
        }
        if (!face) return;
        const Rect circle = face->onStage;  // its border included
        if (circle.width > RoundStretch * circle.height || circle.height > RoundStretch * circle.width)
            return;
        // A round button is its circle: what it draws and where it takes taps lie within it (and
        // the base that raises it). A round badge on a card that takes the taps is no round button.
        const Rect area = hitArea(control);
        for (const Rect& r : {drawn, area}) {
            if (r.x < circle.x - RoundSlack || r.y < circle.y - RoundSlack ||
                r.x + r.width > circle.x + circle.width + RoundSlack ||
                r.y + r.height > circle.y + circle.height + RoundSlack)
                return;
        }
        const Point c = middleOf(circle);
        const double rx = circle.width / 2, ry = circle.height / 2;
        const Rect ring{circle.x - RingFar, circle.y - RingFar, circle.width + 2 * RingFar,
                        circle.height + 2 * RingFar};
        auto around = [&](double angle, double d) {
            const double a = angle * 3.14159265358979 / 180;
            return Point{c.x + (rx + d) * std::cos(a), c.y + (ry + d) * std::sin(a)};
        };
        auto onStage = [](Point p) {
            return p.x >= 0 && p.y >= 0 && p.x <= Stage::Width && p.y <= Stage::Height;
        };
        // The points just outside the circle, where its own round shapes (its base) do not draw.
        std::vector<Point> points;
        for (double angle = 0; angle < 360; angle += RingStep) {
            for (double d : {RingNear, RingFar}) {
                const Point p = around(angle, d);
                bool inside = !onStage(p);
                for (const Ink& i : picture)
                    if (own.count(i.leaf) && inkAt(i, p)) inside = true;
                if (!inside) points.push_back(p);
            }
        }
        std::vector<const Leaf*> drawnAbout;  // what is drawn about the circle, topmost first
        std::set<const Leaf*> counted;        // of that, what has an edge just outside it
        for (auto it = leaves.rbegin(); it != leaves.rend(); ++it) {
            const Leaf& l = *it;
            if (own.count(l.object) || isText(*l.object) || intersect(l.onStage, ring).isEmpty()) continue;
            drawnAbout.push_back(&l);
            // Round shapes of a control are its own look (a base, a ground shadow) or another
            // round button's; a corner shows only from something else.
            const ShapeDef* s = shapeOf(*l.object);
            if (s && s->kind == ShapeDef::Kind::Ellipse && ownerOf(*l.object)) continue;
            // What lies all round the circle alike (the backdrop, a panel it stands on, a halo)
            // has no edge there.
            std::size_t inked = 0;
            for (const Point& p : points) inked += inkAmount(l, p) >= RingMinInk;
            if (inked > 0 && inked < points.size()) counted.insert(&l);
        }
        std::map<const DisplayObject*, Rect> found;
        for (const Point& p : points) {
            // Down from the top to the first thing that hides what lies under it.
            for (const Leaf* l : drawnAbout) {
                const double ink = inkAmount(*l, p);
                if (ink < RingMinInk) continue;
                if (counted.count(l)) found[l->object] = found[l->object].united({p.x - 1, p.y - 1, 2, 2});
                if (ink >= Opaque) break;
            }
        }
        if (found.empty() || exempted("round", control)) return;
        for (const auto& [leaf, where] : found)
            fault("round", control,
                  "just outside its circle " + rectText(circle) + ", " + pathOf(*leaf) + " is drawn in " +
                      rectText(where));
    }
};

LayoutCheck::LayoutCheck(Exemption exempt) : m_impl(std::make_unique<Impl>()) {
    m_impl->exempt = std::move(exempt);
}

LayoutCheck::~LayoutCheck() = default;

std::vector<LayoutFault> LayoutCheck::check(const Stage& stage, const std::vector<Cover>& covers) {
    Impl& d = *m_impl;
    d.covers = &covers;
    d.stage = &stage;
    d.root = stage.root();
    d.controls.clear();
    d.controlSet.clear();
    d.buttons.clear();
    d.texts.clear();
    d.faults.clear();
    if (!d.root) return {};
    d.collect(*d.root, 1);
    std::vector<const DisplayObject*> shown;
    for (const DisplayObject* c : d.controls)
        if (d.checkControl(*c)) shown.push_back(c);
    d.checkOverlaps(shown);
    d.checkButtons();
    d.checkTexts();
    d.checkLabelSizes(shown);
    d.leaves.clear();
    d.collectLeaves(*d.root, 1, nullptr);
    d.checkLooks();
    for (const DisplayObject* c : shown) d.checkRound(*c);
    return d.faults;
}

std::string LayoutCheck::pathOf(const DisplayObject& o) {
    std::vector<std::string> steps;
    for (const DisplayObject* p = &o; p && p->parent(); p = p->parent()) {
        if (!p->name().empty()) {
            steps.push_back(p->name());
        } else if (!p->className().empty()) {
            steps.push_back("@" + p->className());
        } else {
            const auto& kids = p->parent()->children();
            const auto it =
                std::find_if(kids.begin(), kids.end(), [p](const auto& c) { return c.get() == p; });
            steps.push_back("#" + std::to_string(it - kids.begin()));
        }
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    if (const auto* g = dynamic_cast<const GraphicObject*>(&o)) {
        if (const auto* t = std::get_if<TextDef>(&g->graphic())) path += " (\"" + t->text + "\")";
    } else if (o.type() == DisplayObject::Type::Text) {
        path += " (\"" + static_cast<const TextField&>(o).plainText() + "\")";
    }
    return path.empty() ? "." : path;
}

}  // namespace tt::test
