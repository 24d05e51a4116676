/*
 * Mixes values one at a time into a running 64-bit hash that the caller owns. The overloads for
 * doubles, pointers, colour transforms and filters all end in the integer one. Order counts, so
 * keys to be compared must be fed the same fields in the same sequence.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <variant>

#include "platform/display/graphic.h"

namespace tt {

// Hashing of what an object looks like, for keys that say whether a kept drawing still holds.
inline void hashIn(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

inline void hashIn(std::uint64_t& h, double v) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    // The exact bits are hashed, so 0.0 and -0.0 differ although they compare equal.
    std::memcpy(&bits, &v, sizeof v);
    hashIn(h, bits);
}

inline void hashIn(std::uint64_t& h, const void* p) {
    // Only the address counts, not what it points to.
    hashIn(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

inline void hashIn(std::uint64_t& h, const ColorTransform& ct) {
    for (double v : {ct.rm, ct.gm, ct.bm, ct.am, ct.ro, ct.go, ct.bo, ct.ao}) hashIn(h, v);
}

inline void hashIn(std::uint64_t& h, const Filter& f) {
    std::visit(
        [&](const auto& v) {
            for (double d : {v.angle, v.blurX, v.blurY, v.distance, v.strength}) hashIn(h, d);
            hashIn(h, static_cast<std::uint64_t>(v.quality));
            // Two flags packed into 0..3.
            hashIn(h, static_cast<std::uint64_t>(v.inner) * 2 + v.knockout);
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, BevelFilter>) {
                hashIn(h, static_cast<std::uint64_t>(v.highlight) << 32 | v.shadow);
            } else {
                // The shift frees the lowest bit for the flag.
                hashIn(h, static_cast<std::uint64_t>(v.color) << 1 | v.hideObject);
            }
        },
        f);
}

}  // namespace tt
