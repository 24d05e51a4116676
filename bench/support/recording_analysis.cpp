#include "recording_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tt::bench {

namespace {

constexpr int kWindowMs = 50;
constexpr int kEarlyMs = 4;  // an onset may come this much before the typical offset
constexpr int kLateMs = 16;  // or this much after it, and still belong to its ask
constexpr int kMaxHoldMs = 400;

double windowRms(const std::vector<double>& prefix, std::size_t from, std::size_t to) {
    return std::sqrt((prefix[to] - prefix[from]) / static_cast<double>(to - from));
}

std::vector<double> prefixOfMeanSquares(const std::vector<float>& meanSquares) {
    std::vector<double> prefix(meanSquares.size() + 1, 0.0);
    for (std::size_t i = 0; i < meanSquares.size(); ++i) prefix[i + 1] = prefix[i] + meanSquares[i];
    return prefix;
}

// Where a sound starts: a millisecond from which the next 5 ms carry well over twice the energy of
// the 10 ms before the last two, and reach -40 dBFS; at most one per 20 ms. Noisy sounds (a
// cymbal, a snare) vary by half from one millisecond to the next, hence the averages.
std::vector<int> onsets(const std::vector<MonitorBlock>& b) {
    std::vector<int> out;
    for (std::size_t k = 12; k + 5 < b.size(); ++k) {
        int peak = 0;
        double before = 0, after = 0;
        for (std::size_t i = k - 12; i < k - 2; ++i) before += b[i].meanSquare / 10.0;
        for (std::size_t i = k; i < k + 5; ++i) {
            after += b[i].meanSquare / 5.0;
            peak = std::max(peak, int(b[i].peak));
        }
        if (peak < 330 || after <= 2.5 * before + 1e4) continue;
        if (!out.empty() && static_cast<int>(k) - out.back() < 20) continue;
        out.push_back(static_cast<int>(k));
    }
    return out;
}

}  // namespace

SoundShape shapeOf(const std::vector<float>& stereo, int rate) {
    const std::size_t perBlock = static_cast<std::size_t>(rate / 1000);
    const std::size_t blocks = stereo.size() / 2 / perBlock;
    std::vector<int> peaks(blocks);
    std::vector<float> squares(blocks);
    for (std::size_t k = 0; k < blocks; ++k) {
        double sum = 0;
        float peak = 0;
        for (std::size_t i = 2 * k * perBlock; i < 2 * (k + 1) * perBlock; ++i) {
            const float v = std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f;
            peak = std::max(peak, std::fabs(v));
            sum += double(v) * v;
        }
        peaks[k] = static_cast<int>(std::lround(peak));
        squares[k] = static_cast<float>(sum / (2.0 * perBlock));
    }
    SoundShape s;
    std::size_t onset = 0;
    while (onset < blocks && peaks[onset] <= kSilentPeak) ++onset;
    std::size_t end = onset;
    while (end < blocks && peaks[end] > kSilentPeak) ++end;
    s.holdMs = std::min(kMaxHoldMs, static_cast<int>(end - onset));
    const auto prefix = prefixOfMeanSquares(squares);
    for (std::size_t k = 0; k + kWindowMs <= blocks; ++k)
        s.loudestRms = std::max(s.loudestRms, windowRms(prefix, k, k + kWindowMs));
    return s;
}

ListeningReport listen(const std::vector<MonitorBlock>& blocks, double recordingStartMs,
                       const std::vector<Ask>& asks, const std::map<std::string, SoundShape>& shapes,
                       double gapLimitMs) {
    ListeningReport r;
    const int n = static_cast<int>(blocks.size());
    if (n < kWindowMs) return r;
    const std::vector<int> found = onsets(blocks);

    // Each ask in milliseconds of the recording (before the offset is known), and its shape.
    struct Placed {
        int at;
        const SoundShape* shape;  // null: a stop of all sounds
    };
    std::vector<Placed> placed;
    std::vector<double> loudest;
    for (const Ask& a : asks) {
        const SoundShape* shape = nullptr;
        if (!a.sound.empty()) {
            auto it = shapes.find(a.sound);
            if (it == shapes.end()) continue;
            shape = &it->second;
            loudest.push_back(shape->loudestRms);
            ++r.asks;
        }
        placed.push_back({static_cast<int>(std::lround(a.atMs - recordingStartMs)), shape});
    }

    // The offset from an ask to its onset: the one that most onsets agree with (within the onset
    // tolerance). It may be negative: a sound server that renders ahead hands its monitor's data
    // over early, which makes the recording's start look earlier than it was.
    constexpr int kMaxOffsetMs = 4000;
    std::vector<int> votes(2 * kMaxOffsetMs + 1, 0);
    for (const Placed& p : placed) {
        if (!p.shape) continue;
        auto it = std::lower_bound(found.begin(), found.end(), p.at - kMaxOffsetMs);
        for (; it != found.end() && *it - p.at <= kMaxOffsetMs; ++it)
            ++votes[static_cast<std::size_t>(*it - p.at + kMaxOffsetMs)];
    }
    int best = 0, bestScore = -1;
    for (int d = -kMaxOffsetMs + kEarlyMs; d <= kMaxOffsetMs - kLateMs; ++d) {
        int score = 0;
        for (int i = d - kEarlyMs; i <= d + kLateMs; ++i)
            score += votes[static_cast<std::size_t>(i + kMaxOffsetMs)];
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    r.offsetMs = best;

    // While an asked sound should sound: from its onset (or where it should have been) for as long
    // as it sounds alone, cut short by a later stop of all sounds.
    std::vector<char> active(static_cast<std::size_t>(n), 0);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (!p.shape) continue;
        const int expected = p.at + best;
        auto it = std::lower_bound(found.begin(), found.end(), expected - kEarlyMs);
        const bool heard = it != found.end() && *it <= expected + kLateMs;
        if (heard) ++r.heard;
        const int from = heard ? *it : expected + kLateMs;
        int to = (heard ? *it : expected) + p.shape->holdMs;
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (!placed[j].shape) {
                to = std::min(to, placed[j].at + best);
                break;
            }
        for (int k = std::max(0, from); k < std::min(n, to); ++k) active[static_cast<std::size_t>(k)] = 1;
    }
    int run = 0;
    for (int k = 0; k <= n; ++k) {
        const bool silentWhilePlaying = k < n && active[static_cast<std::size_t>(k)] &&
                                        blocks[static_cast<std::size_t>(k)].peak <= kSilentPeak;
        if (silentWhilePlaying) {
            ++run;
            continue;
        }
        if (run > r.longestGapMs) {
            r.longestGapMs = run;
            r.longestGapAtS = (k - run) / 1000.0;
        }
        if (run > gapLimitMs) {
            ++r.gapsOver;
            r.gaps.push_back({(k - run) / 1000.0, run});
        }
        run = 0;
    }

    // Bursts: louder than the two loudest sounds asked for, at their loudest, together.
    std::sort(loudest.begin(), loudest.end(), std::greater<>());
    r.burstRms = (loudest.size() > 0 ? loudest[0] : 0) + (loudest.size() > 1 ? loudest[1] : 0);
    std::vector<float> squares(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        squares[static_cast<std::size_t>(k)] = blocks[static_cast<std::size_t>(k)].meanSquare;
        r.peak = std::max(r.peak, int(blocks[static_cast<std::size_t>(k)].peak));
    }
    const auto prefix = prefixOfMeanSquares(squares);
    int lastBurst = -1000;
    for (int k = 0; k + kWindowMs <= n; k += 5) {
        const double rms =
            windowRms(prefix, static_cast<std::size_t>(k), static_cast<std::size_t>(k + kWindowMs));
        r.loudestRms = std::max(r.loudestRms, rms);
        if (rms <= r.burstRms || r.burstRms <= 0) continue;
        if (k - lastBurst > 100) {
            ++r.bursts;
            r.burstsAtS.push_back(k / 1000.0);
        }
        lastBurst = k;
    }
    return r;
}

}  // namespace tt::bench
