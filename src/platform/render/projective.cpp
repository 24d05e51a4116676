/*
 * Sorts, inverts, composes and applies homographies written for row vectors, so the third row
 * holds the translation and m33. Inverting and mapping first ask kind() for the simplest
 * description, within a rounding tolerance, and take the shortest formula that fits it. Composing
 * and the determinant test affine() instead, which compares exactly. Nothing here changes the
 * object, so the calls have no order.
 */
#include "projective.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

// Differences smaller than this are rounding, not a turn or a projection.
bool nearZero(double v) { return std::fabs(v) <= 1e-12; }

// Homogeneous points nearer the viewer's plane than this are behind it.
constexpr double NearPlane = 1e-6;

}  // namespace

// Tests from the most general kind downwards, so each later test may assume the earlier ones found
// nothing. Rotate means the rows (m11, m12) and (m21, m22) are at right angles, even at unequal
// lengths: (0, 2) and (-3, 0) give 0 and count as Rotate, while (1, 0) and (0.5, 1) give 0.5 and
// count as Shear.
Projective::Kind Projective::kind() const {
    if (!affine() && (!nearZero(m13) || !nearZero(m23) || !nearZero(m33 - 1))) return Kind::Project;
    if (!nearZero(m12) || !nearZero(m21)) return nearZero(m11 * m21 + m12 * m22) ? Kind::Rotate : Kind::Shear;
    if (!nearZero(m11 - 1) || !nearZero(m22 - 1)) return Kind::Scale;
    if (!nearZero(dx) || !nearZero(dy)) return Kind::Translate;
    return Kind::Identity;
}

double Projective::determinant() const {
    if (affine()) return m11 * m22 - m21 * m12;
    return m11 * (m33 * m22 - dy * m23) - m21 * (m33 * m12 - dy * m13) + dx * (m23 * m12 - m22 * m13);
}

bool Projective::invertible() const { return !nearZero(determinant()); }

Projective Projective::inverted() const {
    switch (kind()) {
        case Kind::Identity:
            return {};
        case Kind::Translate:
            return translation(-dx, -dy);
        // Solves x' = x * m11 + dx for x. With m11 = 2 and dx = 10 the inverse has factor 0.5 and
        // offset -5, which takes 30 back to 10.
        case Kind::Scale: {
            if (nearZero(m11) || nearZero(m22)) return {};
            const double sx = 1 / m11, sy = 1 / m22;
            return {sx, 0, 0, 0, sy, 0, -dx * sx, -dy * sy, 1};
        }
        case Kind::Rotate:
        case Kind::Shear: {
            const double det = m11 * m22 - m12 * m21;
            if (nearZero(det)) return {};
            const double i = 1 / det;
            return {m22 * i,
                    -m12 * i,
                    0,
                    -m21 * i,
                    m11 * i,
                    0,
                    (m21 * dy - m22 * dx) * i,
                    (m12 * dx - m11 * dy) * i,
                    1};
        }
        // Only this kind needs the full 3 x 3 inverse below; the other cases have all returned.
        case Kind::Project:
            break;
    }
    const double det = determinant();
    if (nearZero(det)) return {};
    const double i = 1 / det;
    // The adjugate over the determinant.
    return {(m22 * m33 - m23 * dy) * i, (m13 * dy - m12 * m33) * i, (m12 * m23 - m13 * m22) * i,
            (m23 * dx - m21 * m33) * i, (m11 * m33 - m13 * dx) * i, (m13 * m21 - m11 * m23) * i,
            (m21 * dy - m22 * dx) * i,  (m12 * dx - m11 * dy) * i,  (m11 * m22 - m12 * m21) * i};
}

// The order matters: translation(10, 0) * scaling(2, 2) has dx = 20, the other way round dx = 10.
Projective Projective::operator*(const Projective& o) const {
    // Writes literal 0, 0, 1 in the last column, so a product of affine transforms stays exactly
    // affine and keeps taking the short ways.
    if (affine() && o.affine()) {
        return {m11 * o.m11 + m12 * o.m21,      m11 * o.m12 + m12 * o.m22,      0,
                m21 * o.m11 + m22 * o.m21,      m21 * o.m12 + m22 * o.m22,      0,
                dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy, 1};
    }
    return {m11 * o.m11 + m12 * o.m21 + m13 * o.dx,  m11 * o.m12 + m12 * o.m22 + m13 * o.dy,
            m11 * o.m13 + m12 * o.m23 + m13 * o.m33,

            m21 * o.m11 + m22 * o.m21 + m23 * o.dx,  m21 * o.m12 + m22 * o.m22 + m23 * o.dy,
            m21 * o.m13 + m22 * o.m23 + m23 * o.m33,

            dx * o.m11 + dy * o.m21 + m33 * o.dx,    dx * o.m12 + dy * o.m22 + m33 * o.dy,
            dx * o.m13 + dy * o.m23 + m33 * o.m33};
}

// Expects a point whose w is not 0; unlike mapRect, it cuts nothing off at the viewer's plane.
Point Projective::map(Point p) const {
    const double x = m11 * p.x + m21 * p.y + dx;
    const double y = m12 * p.x + m22 * p.y + dy;
    if (!projects()) return {x, y};
    const double w = 1 / (m13 * p.x + m23 * p.y + m33);
    return {x * w, y * w};
}

Rect Projective::mapRect(const Rect& r) const {
    const Kind k = kind();
    // Relies on the order of Kind: Identity and Translate both come here.
    if (k <= Kind::Translate) return {r.x + dx, r.y + dy, r.width, r.height};
    if (k == Kind::Scale) {
        double x = m11 * r.x + dx, y = m22 * r.y + dy, w = m11 * r.width, h = m22 * r.height;
        // A negative factor mirrors the rectangle, so its edges swap. With m11 = -1, dx = 100, x =
        // 10 and width 20, x is 90 and w is -20; they become 70 and 20.
        if (w < 0) {
            w = -w;
            x -= w;
        }
        if (h < 0) {
            h = -h;
            y -= h;
        }
        return {x, y, w, h};
    }
    // The corners as homogeneous points, the polygon cut at the viewer's plane, then projected.
    struct H {
        double x, y, w;
    };
    auto lift = [&](double px, double py) {
        return H{m11 * px + m21 * py + dx, m12 * px + m22 * py + dy, m13 * px + m23 * py + m33};
    };
    const H corners[4] = {lift(r.x, r.y), lift(r.x + r.width, r.y), lift(r.x + r.width, r.y + r.height),
                          lift(r.x, r.y + r.height)};
    // Four corners and at most one crossing per edge, so eight places are enough.
    H kept[8];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const H& a = corners[i];
        const H& b = corners[(i + 1) % 4];
        const bool aIn = a.w >= NearPlane, bIn = b.w >= NearPlane;
        if (aIn) kept[n++] = a;
        if (aIn != bIn) {
            // The share of the way from a to b at which w reaches NearPlane: from w = 1 to w = -1
            // it is about 0.5. The divisor is not 0, since a and b lie on different sides.
            const double t = (NearPlane - a.w) / (b.w - a.w);
            kept[n++] = H{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, NearPlane};
        }
    }
    if (n == 0) return {};
    // Every kept point has w of at least NearPlane, so the divisions are sound and straight edges
    // stay straight: the extremes lie at the vertices.
    double left = kept[0].x / kept[0].w, right = left, top = kept[0].y / kept[0].w, bottom = top;
    for (int i = 1; i < n; ++i) {
        const double x = kept[i].x / kept[i].w, y = kept[i].y / kept[i].w;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace tt
