#pragma once

#include <array>

namespace tt {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    Rect united(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine fromParts(double x, double y, double scaleX, double scaleY, double rotationDeg);
    Affine then(const Affine& outer) const;  // this first, then outer
    Point map(Point p) const;
    Rect mapRect(const Rect& r) const;       // bounding box of the mapped rectangle
    bool invert(Affine& out) const;
};

// A 4 x 4 matrix stored column by column (m[0..3] is column 1); translation in the fourth column.
struct Matrix3D {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool operator==(const Matrix3D&) const = default;
};

// Perspective projection of the stage: field of view in degrees, projection centre in stage units.
struct Perspective {
    double fieldOfView = 55;
    Point centre{400, 240};
};

}  // namespace tt
