#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events.h"
#include "geometry.h"
#include "graphic.h"

namespace tt {

class Clip;
class Root;
class Stage;
struct Placement;

// A node of the display tree. Containers (clips, buttons' states) hold children; leaves hold a
// graphic, a text or a pixel surface. Every visual change marks the node and its ancestors
// changed (revision) and asks the stage for one redraw.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    enum class Type { Clip, Button, Graphic, Text, Bitmap };

    explicit DisplayObject(Type type);
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Type type() const { return m_type; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // Symbol (class) name for clips and buttons; empty for graphics.
    virtual const std::string& className() const;

    DisplayObject* parent() const { return m_parent; }
    Stage* stage() const;  // null while not on the display
    Root* root() const;    // the stage's root, null while not on the display

    // Transform in the parent's coordinates.
    double x() const { return m_x; }
    double y() const { return m_y; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    double rotation() const { return m_rotation; }  // degrees
    double alpha() const { return m_alpha; }
    bool visible() const { return m_visible; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setRotation(double v);
    void setAlpha(double v);
    void setVisible(bool v);

    // Extent of the bounds in the parent's coordinates; setting it scales the object.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // A fixed 3D pose replaces the 2D transform while set (projected with the root's perspective).
    const std::optional<Matrix3D>& pose() const { return m_pose; }
    void setPose(std::optional<Matrix3D> pose);

    const std::vector<Filter>& filters() const { return m_filters; }
    void setFilters(std::vector<Filter> filters);
    const ColorTransform& colorTransform() const { return m_colorTransform; }
    void setColorTransform(const ColorTransform& ct);  // copies
    bool cached() const { return m_cached; }
    void setCached(bool v);
    // The object is drawn only where its mask is drawn (per pixel through alpha when both are
    // cached). The mask is not drawn by itself while it masks.
    std::shared_ptr<DisplayObject> mask() const { return m_mask.lock(); }
    void setMask(const std::shared_ptr<DisplayObject>& mask);
    bool isMaskOfSomething() const { return m_maskUsers > 0; }
    // False: pointer events pass through this object and its children.
    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }

    Affine localTransform() const;   // to the parent's coordinates (2D part; ignores the pose)
    Affine stageTransform() const;   // to stage coordinates (2D; the pose is handled by rendering)
    Point localToStage(Point p) const;
    Point stageToLocal(Point p) const;
    // Bounds of what is drawn, in own coordinates / parent's / stage's (visible children only).
    virtual Rect localBounds() const;
    Rect boundsInParent() const;
    Rect boundsOnStage() const;

    // Children in drawing order (first is bottom).
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_children; }
    DisplayObject* child(const std::string& name) const;  // direct child by instance name
    Clip* childClip(const std::string& name) const;       // the same, only if it is a clip
    void addChild(std::shared_ptr<DisplayObject> child);  // on top
    void addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index);
    void removeChild(DisplayObject* child);

    // Listeners keyed by handler name: adding the same key for the same event again adds nothing.
    void on(EventType type, const std::string& key, PointerHandler handler);
    void off(EventType type, const std::string& key);
    bool hasListener(EventType type) const;
    void dispatch(PointerEvent& e);  // run this object's listeners for e.type, in order added

    // Hit test against what is drawn (a button's hit state), point in own coordinates.
    virtual bool hitTestLocal(Point local) const;

    std::uint64_t revision() const { return m_revision; }
    void markChanged();  // this object and its ancestors changed; asks for a redraw

    const Placement* placement() const { return m_placement; }
    void setPlacement(const Placement* p) { m_placement = p; }

protected:
    friend class Button;
    friend class Clip;
    friend class Stage;
    void setParent(DisplayObject* p) { m_parent = p; }
    void setStage(Stage* s);
    std::vector<std::shared_ptr<DisplayObject>>& mutableChildren() { return m_children; }
    // Puts child at index (clamped) without any other check; sets its parent and stage.
    void attachChild(std::shared_ptr<DisplayObject> child, std::size_t index);
    void detachChild(std::size_t index);

private:
    Type m_type;
    std::string m_name;
    DisplayObject* m_parent = nullptr;
    Stage* m_stage = nullptr;
    double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_alpha = 1;
    bool m_visible = true;
    std::optional<Matrix3D> m_pose;
    std::vector<Filter> m_filters;
    ColorTransform m_colorTransform;
    bool m_cached = false;
    std::weak_ptr<DisplayObject> m_mask;
    std::weak_ptr<DisplayObject> m_maskedBy;
    int m_maskUsers = 0;
    bool m_mouseEnabled = true;
    std::vector<std::shared_ptr<DisplayObject>> m_children;
    std::map<EventType, std::vector<std::pair<std::string, PointerHandler>>> m_listeners;
    std::uint64_t m_revision = 1;
    const Placement* m_placement = nullptr;
};

}  // namespace tt
