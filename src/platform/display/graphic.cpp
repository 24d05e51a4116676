/*
 * Builds a full tint and merges two colour transforms into one.
 */
#include "graphic.h"

namespace tt {

ColorTransform ColorTransform::tint(Argb rgb) {
    ColorTransform ct;
    ct.rm = ct.gm = ct.bm = 0;
    ct.ro = (rgb >> 16) & 0xFF;
    ct.go = (rgb >> 8) & 0xFF;
    ct.bo = rgb & 0xFF;
    return ct;
}

ColorTransform ColorTransform::concat(const ColorTransform& inner) const {
    // c' = (c * inner.m + inner.o) * m + o
    ColorTransform r;
    // Example: inner doubles as 0.5 and 10, outer as 2 and 5, give multiplier 1 and offset 25, so
    // 100 becomes 125.
    r.rm = inner.rm * rm;
    r.gm = inner.gm * gm;
    r.bm = inner.bm * bm;
    r.am = inner.am * am;
    r.ro = inner.ro * rm + ro;
    r.go = inner.go * gm + go;
    r.bo = inner.bo * bm + bo;
    r.ao = inner.ao * am + ao;
    return r;
}

}  // namespace tt
