#pragma once

#include "platform/display/geometry.h"

namespace tt {

// A projective 2D transform (a homography), the form every placement takes on its way to the
// device: a 2D placement, a 3D pose under the perspective, the stage's scale to device pixels.
// A point (x, y) maps to (m11 x + m21 y + dx, m12 x + m22 y + dy) / w, w = m13 x + m23 y + m33.
// a * b applies a first, then b (the same order as Affine::then).
struct Projective {
    double m11 = 1, m12 = 0, m13 = 0;
    double m21 = 0, m22 = 1, m23 = 0;
    double dx = 0, dy = 0, m33 = 1;

    // From the simplest to the most general; a transform is of the first kind that describes it.
    enum class Kind { Identity, Translate, Scale, Rotate, Shear, Project };

    static Projective fromAffine(const Affine& a) { return {a.a, a.b, 0, a.c, a.d, 0, a.tx, a.ty, 1}; }
    static Projective translation(double x, double y) { return {1, 0, 0, 0, 1, 0, x, y, 1}; }
    static Projective scaling(double sx, double sy) { return {sx, 0, 0, 0, sy, 0, 0, 0, 1}; }

    Kind kind() const;
    // No projection at all (the common case, which takes the short ways below).
    bool affine() const { return m13 == 0 && m23 == 0 && m33 == 1; }
    bool upright() const { return kind() <= Kind::Scale; }  // no turn, shear or projection
    bool projects() const { return kind() == Kind::Project; }
    double determinant() const;
    bool invertible() const;
    Projective inverted() const;  // the identity when not invertible
    Projective operator*(const Projective& then) const;
    bool operator==(const Projective&) const = default;
    // The same scale, turn and shear (the translation may differ).
    bool sameLinearPart(const Projective& o) const {
        return m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22;
    }

    Point map(Point p) const;
    // The bounding rectangle of the mapped rectangle. Under a projection, the part that lies
    // behind the viewer is cut off first (where its points would fly off to infinity).
    Rect mapRect(const Rect& r) const;
};

}  // namespace tt
