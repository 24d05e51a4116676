/*
 * Turns a placement into a live display object and works out how it looks on a given frame of its
 * parent. createInstance picks the object's class, then passes the result of sampleKeys to
 * applyLook. sampleKeys finds the key that governs the frame and, when that key tweens, blends it
 * towards the next one. The behaviour is attached last, so its maker receives a clip that already
 * has its name, placement and look.
 */
#include "instance_factory.h"

#include "behaviour.h"
#include "button.h"
#include "clip.h"
#include "graphic_object.h"
#include "symbol.h"
#include "text_field.h"

namespace tt {

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Values of every key, each unset value carried over from the key before.
PlacementLook resolve(const Placement& p, std::size_t upTo) {
    // A value that no key up to upTo has set keeps its default. With x = 10 on key 0 and only
    // alpha = 0.5 on key 1, key 1 resolves to x = 10 and alpha = 0.5.
    PlacementLook l;
    for (std::size_t i = 0; i <= upTo && i < p.keys.size(); ++i) {
        const Keyframe& k = p.keys[i];
        if (k.x) l.x = *k.x;
        if (k.y) l.y = *k.y;
        if (k.scaleX) l.scaleX = *k.scaleX;
        if (k.scaleY) l.scaleY = *k.scaleY;
        if (k.rotation) l.rotation = *k.rotation;
        if (k.alpha) l.alpha = *k.alpha;
        if (k.visible) l.visible = *k.visible;
    }
    return l;
}

}  // namespace

PlacementLook sampleKeys(const Placement& p, int parentFrame) {
    if (p.keys.empty()) return {};
    // The search relies on keys sorted by frame. A parentFrame before the first key still uses key
    // 0.
    std::size_t k = 0;
    while (k + 1 < p.keys.size() && p.keys[k + 1].frame <= parentFrame) ++k;
    PlacementLook a = resolve(p, k);
    if (!p.keys[k].tween || k + 1 >= p.keys.size() || parentFrame <= p.keys[k].frame) return a;
    PlacementLook b = resolve(p, k + 1);
    double span = p.keys[k + 1].frame - p.keys[k].frame;
    // With keys on frames 10 and 20, frame 15 gives t = 0.5. Visibility is not blended: it stays
    // as key k has it until the next key is reached.
    double t = span > 0 ? (parentFrame - p.keys[k].frame) / span : 0;
    a.x = lerp(a.x, b.x, t);
    a.y = lerp(a.y, b.y, t);
    a.scaleX = lerp(a.scaleX, b.scaleX, t);
    a.scaleY = lerp(a.scaleY, b.scaleY, t);
    a.rotation = lerp(a.rotation, b.rotation, t);
    a.alpha = lerp(a.alpha, b.alpha, t);
    return a;
}

void applyLook(DisplayObject& o, const PlacementLook& look) {
    o.setPosition(look.x, look.y);
    o.setScaleX(look.scaleX);
    o.setScaleY(look.scaleY);
    o.setRotation(look.rotation);
    o.setAlpha(look.alpha);
    o.setVisible(look.visible);
}

std::shared_ptr<DisplayObject> createInstance(const Placement& p, int parentFrame, const BehaviourRegistry* registry) {
    std::shared_ptr<DisplayObject> o;
    Clip* clip = nullptr;
    if (p.symbolDef) {
        if (p.symbolDef->kind == SymbolDef::Kind::Button) {
            o = std::make_shared<Button>(*p.symbolDef);
        } else {
            auto c = std::make_shared<Clip>(*p.symbolDef);
            clip = c.get();
            o = std::move(c);
        }
    } else if (p.graphic) {
        // Text becomes a TextField only when the placement has a name; unnamed text is a plain
        // graphic.
        const auto* text = std::get_if<TextDef>(&*p.graphic);
        if (text && !p.name.empty())
            o = std::make_shared<TextField>(*text);
        else
            o = std::make_shared<GraphicObject>(*p.graphic);
    } else {
        return nullptr;
    }
    o->setName(p.name);
    o->setPlacement(&p);
    applyLook(*o, sampleKeys(p, parentFrame));
    if (!p.filters.empty()) o->setFilters(p.filters);
    if (p.colorTransform) o->setColorTransform(*p.colorTransform);
    if (p.pose) o->setPose(p.pose);
    if (p.cached) o->setCached(true);
    if (clip && registry) {
        if (const BehaviourEntry* e = registry->find(clip->def().name)) clip->setBehaviour(e->make(*clip));
    }
    return o;
}

}  // namespace tt
