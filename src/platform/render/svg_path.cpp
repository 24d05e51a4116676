/*
 * Turns SVG path data, the compact text of letters and numbers, into a QPainterPath. The parser
 * takes one command per round from a cursor over the text and adds its segment to the path; arcs,
 * which are given by their end points, are first converted to cubic curves. State carried between
 * rounds is the current point, the start of the subpath, the last control point and the last
 * command, which relative, closing and smooth commands depend on. Parsing stops at the first error
 * and hands back the segments read up to there.
 */
#include "svg_path.h"

#include <cctype>
#include <cmath>
#include <charconv>
#include <numbers>

namespace tt {

namespace {

// A cursor over the text, which it views without owning. A failed read leaves the cursor on the
// token that failed, so position() can be used in an error message.
class Reader {
public:
    explicit Reader(std::string_view s) : m_s(s) {}

    void skipSeparators() {
        while (m_i < m_s.size() && (std::isspace(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == ',')) ++m_i;
    }
    bool atEnd() {
        skipSeparators();
        return m_i >= m_s.size();
    }
    // An 'e' or 'E' is kept out because it belongs to exponents; a stray one goes on to number(),
    // which rejects it.
    bool atCommand() {
        skipSeparators();
        return m_i < m_s.size() && std::isalpha(static_cast<unsigned char>(m_s[m_i])) && m_s[m_i] != 'e' &&
               m_s[m_i] != 'E';
    }
    // Checks no bounds and skips no separators: call it only right after atCommand() has returned
    // true.
    char command() { return m_s[m_i++]; }
    bool number(double& out) {
        skipSeparators();
        if (m_i >= m_s.size()) return false;
        const char* begin = m_s.data() + m_i;
        const char* end = m_s.data() + m_s.size();
        if (*begin == '+') ++begin;  // from_chars takes no plus sign
        // Reading stops at the first character that can't continue the number, so numbers need no
        // separator: "10-5" gives 10, then -5, and "1.5.5" gives 1.5, then .5.
        const auto [ptr, ec] = std::from_chars(begin, end, out);
        if (ec != std::errc() || !std::isfinite(out)) return false;
        m_i = static_cast<std::size_t>(ptr - m_s.data());
        return true;
    }
    // Arc flags are single digits and may touch the next number ("a10 10 0 011 1").
    bool flag(bool& out) {
        skipSeparators();
        if (m_i >= m_s.size() || (m_s[m_i] != '0' && m_s[m_i] != '1')) return false;
        out = m_s[m_i++] == '1';
        return true;
    }
    std::size_t position() const { return m_i; }

private:
    std::string_view m_s;
    std::size_t m_i = 0;
};

// An elliptical arc from `from` to `to` (SVG endpoint form), added to the path as cubic curves.
void arcTo(QPainterPath& path, QPointF from, double rx, double ry, double rotationDeg, bool large, bool sweep,
           QPointF to) {
    if (from == to) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotationDeg * std::numbers::pi / 180;
    const double cphi = std::cos(phi), sphi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    // Half the chord, turned into the ellipse's own axes, where the centre is easier to solve for.
    const double x1 = cphi * dx + sphi * dy;
    const double y1 = -sphi * dx + cphi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too short to span the two points are enlarged together until they just reach. From
    // (0,0) to (10,0) with radii 2, lambda is 25/4 = 6.25, so both become 2 * 2.5 = 5 and the
    // centre falls on the midpoint.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the enlargement above, num is zero in theory and may round to slightly less; the max
    // keeps sqrt from giving NaN.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both points, and the sign picks the centre. From (0,0) to (10,10)
    // with radii 10, not large, coef is 1 with sweep, centre (0,10), and -1 without, centre
    // (10,0).
    if (large == sweep) coef = -coef;
    const double cx1 = coef * rx * y1 / ry;
    const double cy1 = -coef * ry * x1 / rx;
    const double cx = cphi * cx1 - sphi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sphi * cx1 + cphi * cy1 + (from.y() + to.y()) / 2;

    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // atan2 gives the shorter way round; a full turn is added or taken off when that runs against
    // sweep. A delta of +90 degrees without sweep becomes -270.
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;

    // At most a quarter turn per cubic.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / pieces;
    // Length of the control arms relative to the derivative, about 0.552 for a quarter turn. It
    // has the sign of step, so arcs running backwards need no special case.
    const double kappa = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t) {
        return QPointF(cx + rx * std::cos(t) * cphi - ry * std::sin(t) * sphi,
                       cy + rx * std::cos(t) * sphi + ry * std::sin(t) * cphi);
    };
    auto derivative = [&](double t) {
        return QPointF(-rx * std::sin(t) * cphi - ry * std::cos(t) * sphi,
                       -rx * std::sin(t) * sphi + ry * std::cos(t) * cphi);
    };
    double t = theta1;
    for (int i = 0; i < pieces; ++i) {
        const double t2 = t + step;
        const QPointF p1 = point(t), p2 = point(t2);
        const QPointF c1 = p1 + kappa * derivative(t);
        const QPointF c2 = p2 - kappa * derivative(t2);
        // The last piece ends on `to` itself, so rounding leaves no gap before the next segment.
        path.cubicTo(c1, c2, i == pieces - 1 ? to : p2);
        t = t2;
    }
}

}  // namespace

// Empty data gives an empty path and no error. `error` may be null; otherwise it is cleared first,
// so it stays empty on success.
QPainterPath parseSvgPath(std::string_view data, std::string* error) {
    QPainterPath path;
    Reader r(data);
    QPointF current, start, lastControl;
    char previous = 0;
    char cmd = 0;
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + " at character " + std::to_string(r.position());
        return path;
    };
    if (error) error->clear();

    while (!r.atEnd()) {
        // With no new letter, cmd keeps its value and the numbers repeat the last command.
        if (r.atCommand()) {
            cmd = r.command();
        } else if (cmd == 0) {
            return fail("path data must start with a command");
        } else if (cmd == 'Z' || cmd == 'z') {
            // A close command reads no numbers, so repeating it here would loop forever without
            // moving the cursor.
            return fail("numbers after a close command");
        }
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        // Taken before the command moves the current point: all points of a relative curve count
        // from where the curve starts.
        const QPointF base = rel ? current : QPointF();
        double a[7];
        auto numbers = [&](int n) {
            for (int i = 0; i < n; ++i) {
                if (!r.number(a[i])) return false;
            }
            return true;
        };
        switch (std::toupper(static_cast<unsigned char>(cmd))) {
            case 'M':
                if (!numbers(2)) return fail("expected a point after M");
                current = base + QPointF(a[0], a[1]);
                path.moveTo(current);
                start = current;
                // "m10 10 5 0 0 5" moves to (10,10), then draws lines to (15,10) and (15,15).
                cmd = rel ? 'l' : 'L';  // further pairs are lines
                break;
            case 'L':
                if (!numbers(2)) return fail("expected a point after L");
                current = base + QPointF(a[0], a[1]);
                path.lineTo(current);
                break;
            case 'H':
                if (!numbers(1)) return fail("expected a number after H");
                current.setX((rel ? current.x() : 0) + a[0]);
                path.lineTo(current);
                break;
            case 'V':
                if (!numbers(1)) return fail("expected a number after V");
                current.setY((rel ? current.y() : 0) + a[0]);
                path.lineTo(current);
                break;
            case 'C': {
                if (!numbers(6)) return fail("expected three points after C");
                const QPointF c1 = base + QPointF(a[0], a[1]), c2 = base + QPointF(a[2], a[3]);
                current = base + QPointF(a[4], a[5]);
                path.cubicTo(c1, c2, current);
                lastControl = c2;
                break;
            }
            case 'S': {
                if (!numbers(4)) return fail("expected two points after S");
                const bool smooth = std::toupper(static_cast<unsigned char>(previous)) == 'C' ||
                                    std::toupper(static_cast<unsigned char>(previous)) == 'S';
                // Mirrors the previous curve's second control point through the current point, so
                // current must not be updated yet. With current (10,0) and lastControl (10,10), c1
                // is (10,-10). After any other command there is nothing to mirror.
                const QPointF c1 = smooth ? 2 * current - lastControl : current;
                const QPointF c2 = base + QPointF(a[0], a[1]);
                current = base + QPointF(a[2], a[3]);
                path.cubicTo(c1, c2, current);
                lastControl = c2;
                break;
            }
            case 'Q': {
                if (!numbers(4)) return fail("expected two points after Q");
                const QPointF c = base + QPointF(a[0], a[1]);
                current = base + QPointF(a[2], a[3]);
                path.quadTo(c, current);
                lastControl = c;
                break;
            }
            case 'T': {
                if (!numbers(2)) return fail("expected a point after T");
                const bool smooth = std::toupper(static_cast<unsigned char>(previous)) == 'Q' ||
                                    std::toupper(static_cast<unsigned char>(previous)) == 'T';
                const QPointF c = smooth ? 2 * current - lastControl : current;
                current = base + QPointF(a[0], a[1]);
                path.quadTo(c, current);
                // The mirrored point is stored too, so a chain of T commands keeps mirroring from
                // one to the next.
                lastControl = c;
                break;
            }
            case 'A': {
                bool large = false, sweep = false;
                // The order of the reads is the order in the text; flags go through flag() because
                // number() would take "011" as one number.
                if (!numbers(3) || !r.flag(large) || !r.flag(sweep) || !r.number(a[3]) || !r.number(a[4])) {
                    return fail("expected radii, rotation, two flags and a point after A");
                }
                const QPointF to = base + QPointF(a[3], a[4]);
                arcTo(path, current, a[0], a[1], a[2], large, sweep, to);
                current = to;
                break;
            }
            case 'Z':
                path.closeSubpath();
                // A relative command after the close counts from the subpath's start, not from the
                // last point drawn.
                current = start;
                break;
            default:
                return fail("unknown command");
        }
        previous = cmd;
    }
    return path;
}

}  // namespace tt
