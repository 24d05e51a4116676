/*
 * Builds the Qt outline of a shape and answers questions about it: its drawn bounds, the area of
 * its stroke and whether a point hits it. shapePath comes first, and the other functions take its
 * result from the caller instead of building it again; shapeContains also needs the result of
 * strokeArea. Path shapes go through a one-pass reader that keeps a position in the text, a
 * current point and the last control point, and adds to the path command by command. Reading ends
 * at the first thing it can't understand, and what was added before that is kept.
 */
#include "shape_geometry.h"

#include <QPainterPathStroker>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tt {

namespace {

// Reads SVG path data: commands M L H V C S Q T A Z in both cases, implicit repeats, numbers
// separated by spaces or commas.
class PathReader {
public:
    explicit PathReader(const std::string& s) : m_s(s) {}

    QPainterPath read() {
        char cmd = 0;
        while (true) {
            skipSpace();
            if (m_i >= m_s.size()) break;
            char c = m_s[m_i];
            if (std::isalpha(static_cast<unsigned char>(c))) {
                cmd = c;
                ++m_i;
            } else if (cmd == 0) {
                // Data that opens with a number has no command to apply it to, so reading ends
                // here. Later on, a number without a letter repeats the last command.
                break;
            }
            // Must run before step, which reads the flags the previous command left. In C, L, S
            // the L clears m_lastCubic, so the S has nothing to mirror.
            resetSmooth(cmd);
            if (!step(cmd)) break;
            // Numbers straight after a close are an error; without this they would repeat Z forever.
            if (cmd == 'Z' || cmd == 'z') cmd = 0;
            // Further pairs after a move are lines: "M0 0 10 0" moves to (0, 0) and draws to (10,
            // 0).
            if (cmd == 'M') cmd = 'L';
            if (cmd == 'm') cmd = 'l';
        }
        return m_path;
    }

private:
    void skipSpace() {
        while (m_i < m_s.size() && (std::isspace(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == ',')) ++m_i;
    }

    // Separators are optional where strtod stops by itself: "10-5" reads as 10, then -5. Infinite
    // and NaN values are refused, so they never enter the path.
    bool number(double& out) {
        skipSpace();
        if (m_i >= m_s.size()) return false;
        const char* begin = m_s.c_str() + m_i;
        char* end = nullptr;
        out = std::strtod(begin, &end);
        if (end == begin || !std::isfinite(out)) return false;
        m_i += static_cast<std::size_t>(end - begin);
        return true;
    }

    // A flag is exactly one digit and may touch what follows, so it can't go through number():
    // "0110" is flag 0, flag 1 and then the number 10.
    bool flag(bool& out) {
        skipSpace();
        if (m_i >= m_s.size() || (m_s[m_i] != '0' && m_s[m_i] != '1')) return false;
        out = m_s[m_i] == '1';
        ++m_i;
        return true;
    }

    // Relative points are measured from m_cur, which step moves only after it has read the whole
    // command. Both control points and the end of a relative curve therefore share one origin.
    bool point(QPointF& p, bool relative) {
        double x, y;
        if (!number(x) || !number(y)) return false;
        p = relative ? m_cur + QPointF(x, y) : QPointF(x, y);
        return true;
    }

    // Carries out one command with one set of arguments; false ends the reading. The arguments are
    // read in full before the path is touched, so an incomplete segment adds nothing.
    bool step(char cmd) {
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        switch (std::toupper(static_cast<unsigned char>(cmd))) {
        case 'M': {
            QPointF p;
            if (!point(p, rel)) return false;
            m_path.moveTo(p);
            m_cur = m_start = m_ctrl = p;
            return true;
        }
        case 'L': {
            QPointF p;
            if (!point(p, rel)) return false;
            m_path.lineTo(p);
            m_cur = m_ctrl = p;
            return true;
        }
        case 'H': {
            double x;
            if (!number(x)) return false;
            m_cur.setX(rel ? m_cur.x() + x : x);
            m_path.lineTo(m_cur);
            m_ctrl = m_cur;
            return true;
        }
        case 'V': {
            double y;
            if (!number(y)) return false;
            m_cur.setY(rel ? m_cur.y() + y : y);
            m_path.lineTo(m_cur);
            m_ctrl = m_cur;
            return true;
        }
        case 'C': {
            QPointF c1, c2, p;
            if (!point(c1, rel) || !point(c2, rel) || !point(p, rel)) return false;
            m_path.cubicTo(c1, c2, p);
            m_ctrl = c2;
            m_cur = p;
            m_lastCubic = true;
            return true;
        }
        case 'S': {
            QPointF c2, p;
            if (!point(c2, rel) || !point(p, rel)) return false;
            // Mirrors the last control point through the current point, so the curves join
            // smoothly: current (10, 10) and control (8, 6) give (12, 14). Without a cubic just
            // before, the control point is the current point.
            QPointF c1 = m_lastCubic ? 2 * m_cur - m_ctrl : m_cur;
            m_path.cubicTo(c1, c2, p);
            m_ctrl = c2;
            m_cur = p;
            m_lastCubic = true;
            return true;
        }
        case 'Q': {
            QPointF c, p;
            if (!point(c, rel) || !point(p, rel)) return false;
            m_path.quadTo(c, p);
            m_ctrl = c;
            m_cur = p;
            m_lastQuad = true;
            return true;
        }
        case 'T': {
            QPointF p;
            if (!point(p, rel)) return false;
            QPointF c = m_lastQuad ? 2 * m_cur - m_ctrl : m_cur;
            m_path.quadTo(c, p);
            // The mirrored point is stored too, so a run of T commands keeps mirroring from one
            // curve to the next.
            m_ctrl = c;
            m_cur = p;
            m_lastQuad = true;
            return true;
        }
        case 'A': {
            double rx, ry, angle;
            bool large, sweep;
            QPointF p;
            if (!number(rx) || !number(ry) || !number(angle) || !flag(large) || !flag(sweep) || !point(p, rel))
                return false;
            arc(rx, ry, angle, large, sweep, p);
            m_cur = m_ctrl = p;
            return true;
        }
        case 'Z':
            m_path.closeSubpath();
            // The current point goes back to where the last move began, and a relative command
            // after the close is measured from there.
            m_cur = m_ctrl = m_start;
            return true;
        default:
            return false;
        }
    }

    // Endpoint arc to cubic curves (the centre parameterisation of the SVG arc notes).
    void arc(double rx, double ry, double angleDeg, bool large, bool sweep, QPointF to) {
        QPointF from = m_cur;
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        // The formulas below divide by both radii, and equal end points define no ellipse, so
        // these cases become a line.
        if (rx == 0 || ry == 0 || from == to) {
            m_path.lineTo(to);
            return;
        }
        double phi = angleDeg * std::numbers::pi / 180.0;
        double cs = std::cos(phi), sn = std::sin(phi);
        double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
        // Half the chord between the end points, turned into the ellipse's own axes.
        double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
        double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
        // The radii are too small to reach both ends and grow until they just do. Radii of 5 with
        // ends 20 apart give x1 = 10 (angle 0) and lambda = 4, so both radii become 10.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
        // Two ellipses of this size pass through both ends; the sign chooses the centre that fits
        // the two flags.
        if (large == sweep) coef = -coef;
        double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
        double cx = cs * cx1 - sn * cy1 + (from.x() + to.x()) / 2;
        double cy = sn * cx1 + cs * cy1 + (from.y() + to.y()) / 2;
        auto angleOf = [](double ux, double uy, double vx, double vy) {
            return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        };
        double t1 = angleOf(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
        double dt = angleOf((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
        // atan2 gives the angle the short way round. A full turn is added or taken off when its
        // direction disagrees with sweep: -90 degrees with sweep set becomes 270.
        if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
        if (sweep && dt < 0) dt += 2 * std::numbers::pi;
        // Must come before the cast to int below, which has no defined result for a value that is
        // not finite.
        if (!std::isfinite(dt) || !std::isfinite(t1) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx) ||
            !std::isfinite(ry)) {
            m_path.lineTo(to);  // numbers too large for an arc
            return;
        }
        // A cubic follows an ellipse closely over a quarter turn at most, so 270 degrees takes
        // three pieces.
        int segments = static_cast<int>(std::ceil(std::fabs(dt) / (std::numbers::pi / 2)));
        segments = std::max(1, std::min(segments, 8));
        double step = dt / segments;
        // Length of the control handles as a share of the tangent, about 0.552 for a quarter turn.
        double k = 4.0 / 3.0 * std::tan(step / 4);
        auto onEllipse = [&](double t) {
            return QPointF(cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn,
                           cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs);
        };
        auto tangent = [&](double t) {
            return QPointF(-rx * std::sin(t) * cs - ry * std::cos(t) * sn,
                           -rx * std::sin(t) * sn + ry * std::cos(t) * cs);
        };
        double t = t1;
        for (int i = 0; i < segments; ++i) {
            double tn = t + step;
            // The last piece ends at the given point itself, not at a computed one, so rounding
            // leaves no gap before the next segment.
            QPointF p0 = onEllipse(t), p3 = i == segments - 1 ? to : onEllipse(tn);
            m_path.cubicTo(p0 + k * tangent(t), p3 - k * tangent(tn), p3);
            t = tn;
        }
    }

    const std::string& m_s;
    std::size_t m_i = 0;
    QPainterPath m_path;
    QPointF m_cur, m_start, m_ctrl;
    bool m_lastCubic = false;
    bool m_lastQuad = false;

    // Smooth-curve reflection applies only right after a curve of the same kind.
    void resetSmooth(char cmd) {
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        if (u != 'C' && u != 'S') m_lastCubic = false;
        if (u != 'Q' && u != 'T') m_lastQuad = false;
    }
};

}  // namespace

QPainterPath parseSvgPath(const std::string& data) {
    // The reader holds only a reference to data, so it must not outlive this call; the path is
    // returned by value.
    return PathReader(data).read();
}

QPainterPath shapePath(const ShapeDef& shape) {
    QPainterPath path;
    const Rect& b = shape.box;
    switch (shape.kind) {
    case ShapeDef::Kind::Rect:
        path.addRect(b.x, b.y, b.width, b.height);
        break;
    case ShapeDef::Kind::RoundRect:
        path.addRoundedRect(b.x, b.y, b.width, b.height, shape.radius, shape.radius);
        break;
    case ShapeDef::Kind::Ellipse:
        path.addEllipse(b.x, b.y, b.width, b.height);
        break;
    case ShapeDef::Kind::Polygon:
        // A polygon without points gives an empty path. Otherwise the last point is joined back to
        // the first.
        if (!shape.points.empty()) {
            path.moveTo(shape.points[0].x, shape.points[0].y);
            for (std::size_t i = 1; i < shape.points.size(); ++i) path.lineTo(shape.points[i].x, shape.points[i].y);
            path.closeSubpath();
        }
        break;
    case ShapeDef::Kind::Path:
        path = parseSvgPath(shape.path);
        break;
    }
    return path;
}

Rect shapeBounds(const ShapeDef& shape, const QPainterPath& outline) {
    QRectF r = outline.boundingRect();
    // The stroke is centred on the outline, so half its width lies outside. A box from 0 to 100
    // with a stroke of 4 gives a start of -2 and a size of 104.
    double half = shape.stroke.width > 0 ? shape.stroke.width / 2 : 0;
    return {r.x() - half, r.y() - half, r.width() + 2 * half, r.height() + 2 * half};
}

QPainterPath strokeArea(const ShapeDef& shape, const QPainterPath& outline) {
    if (shape.stroke.width <= 0) return {};
    QPainterPathStroker stroker;
    stroker.setWidth(shape.stroke.width);
    return stroker.createStroke(outline);
}

bool shapeContains(const ShapeDef& shape, const QPainterPath& outline, const QPainterPath& stroke, Point p) {
    QPointF q(p.x, p.y);
    // A shape without a fill is hit only on its stroke, so its inside lets the pointer through.
    if (shape.fill.kind != Fill::Kind::None && outline.contains(q)) return true;
    return shape.stroke.width > 0 && stroke.contains(q);
}

}  // namespace tt
