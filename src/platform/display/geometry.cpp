/*
 * Does the rectangle and 2D matrix arithmetic for placing objects. Transforms are built from
 * parts, chained with then, and applied to points or to rectangles by way of their corners.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tt {

// An empty rectangle adds nothing; otherwise a default one would stretch the union to the origin.
Rect Rect::united(const Rect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double left = std::min(x, o.x);
    double top = std::min(y, o.y);
    double right = std::max(x + width, o.x + o.width);
    double bottom = std::max(y + height, o.y + o.height);
    return {left, top, right - left, bottom - top};
}

// Scales first, then rotates, then moves, so x and y are unaffected by scale and rotation.
Affine Affine::fromParts(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    Affine t;
    if (rotationDeg == 0) {
        t.a = scaleX;
        t.d = scaleY;
    } else {
        double r = rotationDeg * std::numbers::pi / 180.0;
        double c = std::cos(r);
        double s = std::sin(r);
        t.a = c * scaleX;
        t.b = s * scaleX;
        t.c = -s * scaleY;
        t.d = c * scaleY;
    }
    t.tx = x;
    t.ty = y;
    return t;
}

// Order matters: doubling and then moving by 10 takes 3 to 16, while the reverse gives 26.
Affine Affine::then(const Affine& o) const {
    Affine r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

Point Affine::map(Point p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

// After a rotation any corner can be the outermost, so all four are mapped. A quarter turn takes
// {0, 0, 10, 20} to about {-20, 0, 20, 10}.
Rect Affine::mapRect(const Rect& r) const {
    Point corners[4] = {map({r.x, r.y}), map({r.x + r.width, r.y}), map({r.x, r.y + r.height}),
                        map({r.x + r.width, r.y + r.height})};
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// Fails, leaving out untouched, when the matrix flattens the plane, as with a zero scale. out must
// be another object, since a to d are still read while it is filled.
bool Affine::invert(Affine& out) const {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    // Uses the inverse's own a to d, so these must be set first.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

}  // namespace tt
