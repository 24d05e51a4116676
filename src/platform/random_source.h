#pragma once

#include <cstdint>

namespace tt {

// Where the app's chance comes from (the grown-up's gate draws its numbers and the order of its
// keys here). The same seed gives the same draws on every machine and with every standard
// library: the generator is SplitMix64, written out.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : m_state(seed) {}

    // A whole number from 0 to bound - 1, every one equally likely; 0 when bound is 0.
    std::uint32_t below(std::uint32_t bound) {
        if (bound == 0) return 0;
        // Draws past the largest multiple of bound are drawn again, so that no value is favoured.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t x = next();
        while (x >= limit) x = next();
        return static_cast<std::uint32_t>(x % bound);
    }

private:
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state;
};

}  // namespace tt
