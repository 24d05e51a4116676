/*
 * Fills, blurs, moves and inverts maps of coverage held row after row in one vector. boxBlur and
 * blur change the map in place, while shifted and inverted return a new one. boxBlur runs each
 * pass along the rows and then down the columns, with scratch buffers that the passes share. blur
 * hands narrow widths and small maps straight to boxBlur; otherwise it runs boxBlur on a reduced
 * copy and stretches the result back over the map.
 */
#include "alpha_map.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

// One box pass along a row of n values; window [i - lo, i + hi], outside counting as 0.
void blurRow(float* v, int n, int lo, int hi, std::vector<float>& tmp) {
    const float scale = 1.0f / static_cast<float>(lo + hi + 1);
    // This may also shrink tmp: blurColumns leaves it as large as the whole map, and the copy at
    // the end writes all of tmp over this one row.
    tmp.resize(static_cast<std::size_t>(n));
    double sum = 0;
    for (int i = 0; i <= std::min(hi, n - 1); ++i) sum += v[i];
    // The sum slides along, one value entering and one leaving, so the cost does not grow with the
    // window. The results go to tmp because v[out] must still be the unblurred value when it
    // leaves. With lo = hi = 1, the row 0, 1, 0 becomes a third in all three places.
    for (int i = 0; i < n; ++i) {
        tmp[static_cast<std::size_t>(i)] = static_cast<float>(sum) * scale;
        const int in = i + hi + 1;
        const int out = i - lo;
        if (in < n) sum += v[in];
        if (out >= 0) sum -= v[out];
    }
    std::copy(tmp.begin(), tmp.end(), v);
}

// One box pass down the columns, a row at a time (running sums per column), so that memory is
// read in order.
void blurColumns(std::vector<float>& values, int w, int h, int lo, int hi, std::vector<float>& out,
                 std::vector<double>& sums) {
    const float scale = 1.0f / static_cast<float>(lo + hi + 1);
    out.resize(values.size());
    // Clears what the previous pass left in the sums.
    sums.assign(static_cast<std::size_t>(w), 0.0);
    auto row = [&](int y) { return values.data() + static_cast<std::size_t>(y) * w; };
    for (int y = 0; y <= std::min(hi, h - 1); ++y) {
        const float* r = row(y);
        for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] += r[x];
    }
    for (int y = 0; y < h; ++y) {
        float* o = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) o[x] = static_cast<float>(sums[static_cast<std::size_t>(x)]) * scale;
        if (y + hi + 1 < h) {
            const float* r = row(y + hi + 1);
            for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] += r[x];
        }
        if (y - lo >= 0) {
            const float* r = row(y - lo);
            for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] -= r[x];
        }
    }
    // The old values become the scratch buffer of the next pass, with no copy.
    values.swap(out);
}

}  // namespace

AlphaMap::AlphaMap(int width, int height, float value)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_values(static_cast<std::size_t>(m_width) * m_height, value) {}

// Only alpha is read, so an alpha of 51 gives 0.2 whatever the colour.
AlphaMap AlphaMap::fromImage(const QImage& image) {
    const QImage img = image.format() == QImage::Format_ARGB32_Premultiplied
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    AlphaMap map(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) map(x, y) = static_cast<float>(qAlpha(line[x])) / 255.0f;
    }
    return map;
}

float AlphaMap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return (*this)(x, y);
}

void AlphaMap::boxBlur(double widthX, double widthY, int passes) {
    // Windows wider than any layer change nothing more.
    auto window = [](double w) { return std::isfinite(w) ? static_cast<int>(std::lround(std::clamp(w, 1.0, 8192.0))) : 1; };
    // Widths are rounded to whole pixels; one that is not finite or is below 1 becomes 1, which
    // leaves that axis unblurred.
    const int wx = window(widthX);
    const int wy = window(widthY);
    std::vector<float> tmp;
    std::vector<double> sums;
    for (int pass = 0; pass < std::clamp(passes, 0, 15); ++pass) {
        // An even window cannot be centred: lean left and right on alternate passes.
        const int loX = (pass % 2 == 0) ? wx / 2 : (wx - 1) / 2;
        // A window of 4 reaches 2 back and 1 ahead on even passes, 1 back and 2 ahead on odd ones,
        // so after two passes the lean cancels out.
        const int loY = (pass % 2 == 0) ? wy / 2 : (wy - 1) / 2;
        if (wx > 1) {
            for (int y = 0; y < m_height; ++y) blurRow(&(*this)(0, y), m_width, loX, wx - 1 - loX, tmp);
        }
        if (wy > 1 && m_width > 0) blurColumns(m_values, m_width, m_height, loY, wy - 1 - loY, tmp, sums);
    }
}

void AlphaMap::blur(double widthX, double widthY, int passes) {
    const double narrow = std::min(widthX, widthY);
    // The narrower width decides, since that axis would suffer most from the lost detail. Written
    // as a negation so that a NaN also takes k = 1.
    const int k = !(narrow >= 12) ? 1 : narrow >= 32 ? 4 : 2;
    if (k == 1 || m_width < 4 * k || m_height < 4 * k) {
        boxBlur(widthX, widthY, passes);
        return;
    }
    // Average k x k blocks (the last ones may be partly outside and count what is inside).
    const int sw = (m_width + k - 1) / k;
    // Rounded up so that the last pixels get a cell: 10 rows with k = 4 make 3 cells, the last
    // holding rows 8 and 9.
    const int sh = (m_height + k - 1) / k;
    AlphaMap small(sw, sh);
    const int shift = k == 4 ? 2 : 1;
    for (int y = 0; y < m_height; ++y) {
        const float* row = &(*this)(0, y);
        float* out = &small(0, y >> shift);
        for (int x = 0; x < m_width; ++x) out[x >> shift] += row[x];
    }
    // Cells at the edge are divided by the full k * k too, which counts their missing pixels as 0,
    // just as boxBlur treats the outside.
    const float cell = 1.0f / static_cast<float>(k * k);
    for (auto& v : small.m_values) v *= cell;
    // Widths are now counted in cells: 40 pixels with k = 4 are 10 cells.
    small.boxBlur(widthX / k, widthY / k, passes);
    // Back to full size: each pixel centre between the centres of the small cells around it.
    std::vector<int> left(static_cast<std::size_t>(m_width)), right(static_cast<std::size_t>(m_width));
    std::vector<float> weight(static_cast<std::size_t>(m_width));
    for (int x = 0; x < m_width; ++x) {
        // The pixel's centre measured in cells, where a whole number is a cell's centre. With k =
        // 4, x = 5 gives 0.875: mostly cell 1, the rest cell 0. x = 0 gives -0.375, which the
        // clamps turn into cell 0 alone.
        const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(k) - 0.5f;
        const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, sw - 1);
        left[static_cast<std::size_t>(x)] = x0;
        right[static_cast<std::size_t>(x)] = std::min(x0 + 1, sw - 1);
        weight[static_cast<std::size_t>(x)] = std::clamp(fx - static_cast<float>(x0), 0.0f, 1.0f);
    }
    for (int y = 0; y < m_height; ++y) {
        const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(k) - 0.5f;
        const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, sh - 1);
        const int y1 = std::min(y0 + 1, sh - 1);
        const float ty = std::clamp(fy - static_cast<float>(y0), 0.0f, 1.0f);
        const float* r0 = &small(0, y0);
        const float* r1 = &small(0, y1);
        float* out = &(*this)(0, y);
        for (int x = 0; x < m_width; ++x) {
            const auto i = static_cast<std::size_t>(x);
            // Blends across in the upper and the lower row of cells, then between the two by ty.
            const float top = r0[left[i]] + (r0[right[i]] - r0[left[i]]) * weight[i];
            const float bottom = r1[left[i]] + (r1[right[i]] - r1[left[i]]) * weight[i];
            out[x] = top + (bottom - top) * ty;
        }
    }
}

AlphaMap AlphaMap::shifted(double dx, double dy, float outside) const {
    auto whole = [](double d) { return std::isfinite(d) ? static_cast<int>(std::lround(std::clamp(d, -1e6, 1e6))) : 0; };
    // The clamp comes before the conversion to int, so a huge distance cannot overflow it; one
    // that is not finite means no move.
    const int sx = whole(dx);
    const int sy = whole(dy);
    AlphaMap out(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        const int fy = y - sy;
        for (int x = 0; x < m_width; ++x) {
            // Looks back from the target to its source: with sx = 2, column 5 reads column 3, and
            // columns 0 and 1 get outside.
            const int fx = x - sx;
            out(x, y) = (fx < 0 || fy < 0 || fx >= m_width || fy >= m_height) ? outside : (*this)(fx, fy);
        }
    }
    return out;
}

// Only stored values are turned round: at() still answers 0 beyond the edges of the inverted map.
AlphaMap AlphaMap::inverted() const {
    AlphaMap out = *this;
    for (auto& v : out.m_values) v = 1 - v;
    return out;
}

}  // namespace tt
