/*
 * Plays scheduled sounds as instances, either notes sent to the synthesizer or ready samples added
 * to its output, and passes the sum through the limiter. m_clock counts frames and is the time
 * base of starts, events and channel use. apply() starts or stops instances between renders;
 * render() walks the clock block by block, and onBlock() moves the fades on and hands over the
 * notes due. A channel outlives the instance that used it, because its last notes may still be
 * dying away.
 */
#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

constexpr int kVolume = 7;
constexpr int kPan = 10;
constexpr int kExpression = 11;

}  // namespace

Mixer::Mixer(Synthesizer& synth, std::vector<SoundSchedule> sounds, int sampleRate)
    : m_synth(synth), m_sounds(std::move(sounds)), m_limiter(sampleRate) {
    // Pools may lie anywhere in the channel numbers, so the table reaches to the highest one:
    // pools of 10 from 0 and 6 from 10 need 16 entries.
    int channels = 0;
    for (const auto& p : m_synth.pools()) channels = std::max(channels, p.first + p.count);
    m_channels.resize(static_cast<std::size_t>(channels));
}

void Mixer::apply(const SoundCommand& command, std::uint64_t delay) {
    if (command.kind == SoundCommand::Kind::StopAll)
        stopAll();
    else if (command.kind == SoundCommand::Kind::CancelAhead)
        dropUnstarted();
    else if (command.sound < m_sounds.size())
        start(static_cast<int>(command.sound), delay);
}

int Mixer::instances() const {
    return static_cast<int>(std::count_if(m_instances.begin(), m_instances.end(),
                                          [](const Instance& i) { return i.sound >= 0; }));
}

int Mixer::allocate(int poolIndex) {
    const auto& pool = m_synth.pools()[static_cast<std::size_t>(poolIndex)];
    int best = -1;
    // One worse than the worst rank, so the first channel is taken before `best` is used as an
    // index. Equal ranks go to the channel unused for longest.
    int bestRank = 4;
    for (int c = pool.first; c < pool.first + pool.count; ++c) {
        const Channel& ch = m_channels[static_cast<std::size_t>(c)];
        // Prefer a silent channel, then one whose last notes are dying away, then a shared one.
        int rank = ch.fadeStep >= 0 ? 3 : ch.users > 0 ? 2 : ch.dirty ? 1 : 0;
        if (rank < bestRank ||
            (rank == bestRank && ch.lastUse < m_channels[static_cast<std::size_t>(best)].lastUse)) {
            best = c;
            bestRank = rank;
        }
    }
    Channel& ch = m_channels[static_cast<std::size_t>(best)];
    if (ch.fadeStep >= 0) {  // every channel of the pool is fading: take one over now
        m_synth.cut(best);
        ch.fadeStep = -1;
        // Leaving the fade counted would let onBlock() go on with it and cut the new notes.
        --m_fading;
    }
    ch.users++;
    ch.dirty = true;
    ch.lastUse = m_clock;
    // A fade lowers the expression, not the volume, so this is what makes a channel audible again.
    m_synth.controller(best, kExpression, 127);
    return best;
}

void Mixer::start(int sound, std::uint64_t delay) {
    Instance* slot = nullptr;
    for (auto& i : m_instances)
        if (i.sound < 0) {
            slot = &i;
            break;
        }
    if (!slot) {  // full: the oldest instance makes room
        slot = &*std::min_element(m_instances.begin(), m_instances.end(),
                                  [](const Instance& a, const Instance& b) { return a.start < b.start; });
        // Its remaining note-offs would never be dispatched once the slot is reused, so they are
        // sent now and no note hangs.
        end(*slot, true);
    }
    const SoundSchedule& s = m_sounds[static_cast<std::size_t>(sound)];
    *slot = Instance{};
    slot->sound = sound;
    slot->start = m_clock + delay;
    for (std::size_t p = 0; p < s.parts.size() && p < kMaxParts; ++p) {
        int c = allocate(s.parts[p].pool);
        slot->channel[p] = static_cast<std::int16_t>(c);
        m_synth.controller(c, kVolume, s.parts[p].volume);
        m_synth.controller(c, kPan, s.parts[p].pan);
    }
    // Notes due before the next block go to the synthesizer at once; they sound from that block.
    dispatch(*slot, m_clock - m_clock % Synthesizer::kBlock + Synthesizer::kBlock);
}

void Mixer::end(Instance& instance, bool releaseNotes) {
    const SoundSchedule& s = m_sounds[static_cast<std::size_t>(instance.sound)];
    // Only note-offs (velocity 0) still to come are sent; notes not yet begun stay unplayed.
    if (releaseNotes)
        for (std::size_t e = instance.next; e < s.events.size(); ++e)
            if (s.events[e].velocity == 0)
                m_synth.noteOff(instance.channel[s.events[e].part], s.events[e].key);
    for (std::size_t p = 0; p < s.parts.size() && p < kMaxParts; ++p) {
        Channel& ch = m_channels[static_cast<std::size_t>(instance.channel[p])];
        ch.users = std::max(0, ch.users - 1);
    }
    instance.sound = -1;
}

// An instance that has not begun has sounded nothing: it goes without a fade. Notes of it already
// handed to the synthesizer (it begins within this block) are let go.
void Mixer::dropUnstarted() {
    for (auto& i : m_instances) {
        if (i.sound >= 0 && !begun(i)) end(i, i.next > 0);
    }
}

void Mixer::stopAll() {
    dropUnstarted();
    for (auto& i : m_instances) {
        if (i.sound < 0) continue;
        if (!m_sounds[static_cast<std::size_t>(i.sound)].sample.empty()) {
            // A sample already fading keeps its place, so a second stop does not bring its level
            // back up.
            if (i.fade == 0) i.fade = kFadeFrames;
        } else {
            // No note-offs are needed: the channel fades below silence the notes and then cut
            // them.
            end(i, false);
        }
    }
    // Dirty channels without users are included, as notes of ended instances may still ring there.
    for (auto& ch : m_channels)
        if ((ch.dirty || ch.users > 0) && ch.fadeStep < 0) {
            ch.fadeStep = 0;
            ++m_fading;
        }
}

void Mixer::dispatch(Instance& instance, std::uint64_t until) {
    const SoundSchedule& s = m_sounds[static_cast<std::size_t>(instance.sound)];
    if (!s.sample.empty()) return;
    while (instance.next < s.events.size() && instance.start + s.events[instance.next].frame < until) {
        const auto& e = s.events[instance.next++];
        int c = instance.channel[e.part];
        if (e.velocity)
            m_synth.noteOn(c, e.key, e.velocity);
        else
            m_synth.noteOff(c, e.key);
    }
    // The instance ends with its last event handed over, freeing its slot and its share of the
    // channels. The channels stay dirty, so allocate() prefers silent ones.
    if (instance.next >= s.events.size()) end(instance, false);
}

void Mixer::onBlock() {
    if (m_fading > 0) {
        for (std::size_t c = 0; c < m_channels.size(); ++c) {
            Channel& ch = m_channels[c];
            if (ch.fadeStep < 0) continue;
            ++ch.fadeStep;
            const int channel = static_cast<int>(c);
            // The level reaches 0 at step kFadeBlocks and the cut comes one block later. If
            // kFadeBlocks were 4, the steps would give 95, 63, 31 and 0, then the cut.
            if (ch.fadeStep <= kFadeBlocks) {
                // The synthesizer moves each voice's level smoothly across a block.
                m_synth.controller(channel, kExpression, 127 * (kFadeBlocks - ch.fadeStep) / kFadeBlocks);
            } else {
                m_synth.cut(channel);
                m_synth.controller(channel, kExpression, 127);
                ch.fadeStep = -1;
                ch.dirty = false;
                --m_fading;
            }
        }
    }
    const std::uint64_t blockEnd = m_clock + Synthesizer::kBlock;
    for (auto& i : m_instances)
        if (i.sound >= 0) dispatch(i, blockEnd);
}

void Mixer::mixSamples(float* stereo, int frames) {
    for (auto& i : m_instances) {
        if (i.sound < 0) continue;
        const SoundSchedule& s = m_sounds[static_cast<std::size_t>(i.sound)];
        if (s.sample.empty()) continue;
        const std::size_t total = s.sample.size() / 2;
        if (i.start >= m_clock + static_cast<std::uint64_t>(frames)) continue;  // starts later
        // A start inside this stretch is placed to the frame: with the clock at 1000 and a start
        // at 1010, the first 10 frames are left alone.
        int f = i.start > m_clock ? static_cast<int>(i.start - m_clock) : 0;
        // For a sample, `next` counts stereo frames; for notes it counts events.
        for (; f < frames && i.next < total; ++f, ++i.next) {
            float g = s.gain;
            if (i.fade > 0) {
                g *= static_cast<float>(i.fade) / kFadeFrames;
                if (--i.fade == 0) {
                    // Moving to the end makes the check after the loop free the slot.
                    i.next = total;
                    break;
                }
            }
            stereo[2 * f] += g * s.sample[2 * i.next];
            stereo[2 * f + 1] += g * s.sample[2 * i.next + 1];
        }
        if (i.next >= total) i.sound = -1;
    }
}

void Mixer::render(float* stereo, int frames) {
    int done = 0;
    while (done < frames) {
        const int inBlock = static_cast<int>(m_clock % Synthesizer::kBlock);
        if (inBlock == 0) onBlock();
        // Never crosses a block boundary, so onBlock() runs before the first frame of each block,
        // even when the caller asks for odd lengths.
        const int n = std::min(frames - done, Synthesizer::kBlock - inBlock);
        float* out = stereo + 2 * done;
        m_synth.render(out, n);
        mixSamples(out, n);
        // Moved on only after mixSamples(), which places starts relative to the beginning of this
        // stretch.
        m_clock += static_cast<std::uint64_t>(n);
        done += n;
    }
    m_limiter.process(stereo, frames);
}

// Moves the clock on without rendering, and tells whether anything was sounding beforehand. Whole
// blocks only, so the clock keeps its position within a block; less than one block does nothing.
bool Mixer::skip(std::uint64_t frames, std::uint64_t recent) {
    frames -= frames % Synthesizer::kBlock;
    if (frames == 0) return false;
    const bool sounding = instances() > 0 || m_synth.activeVoices() > 0;
    const std::uint64_t until = m_clock + frames;
    // Fades under way are finished at once, since their blocks will not be rendered. This comes
    // before the loop below, which may begin new ones.
    if (m_fading > 0) {
        for (std::size_t c = 0; c < m_channels.size(); ++c) {
            Channel& ch = m_channels[c];
            if (ch.fadeStep < 0) continue;
            m_synth.cut(static_cast<int>(c));
            m_synth.controller(static_cast<int>(c), kExpression, 127);
            ch.fadeStep = -1;
            ch.dirty = false;
        }
        m_fading = 0;
    }
    for (auto& i : m_instances) {
        if (i.sound < 0) continue;
        const SoundSchedule& s = m_sounds[static_cast<std::size_t>(i.sound)];
        // With the clock at 10000 and `recent` 500, a start at 9600 counts as unheard and one at
        // 9400 as heard.
        if (i.start + recent > m_clock) {  // not heard yet: it is not played late either
            if (!s.sample.empty()) {
                i.fade = kFadeFrames;
                continue;
            }
            for (std::size_t p = 0; p < s.parts.size() && p < kMaxParts; ++p) {
                Channel& ch = m_channels[static_cast<std::size_t>(i.channel[p])];
                if (ch.fadeStep < 0) {
                    ch.fadeStep = 0;
                    ++m_fading;
                }
            }
            end(i, false);
            continue;
        }
        if (!s.sample.empty()) {
            const std::size_t total = s.sample.size() / 2;
            if (i.fade > 0)
                i.next = total;
            else if (i.start < until)
                i.next += static_cast<std::size_t>(until - std::max(i.start, m_clock));
            if (i.next >= total) i.sound = -1;
            continue;
        }
        // The notes that would have started are not played late; the ones due to end, end.
        while (i.next < s.events.size() && i.start + s.events[i.next].frame < until) {
            const auto& e = s.events[i.next++];
            if (e.velocity == 0) m_synth.noteOff(i.channel[e.part], e.key);
        }
        if (i.next >= s.events.size()) end(i, false);
    }
    m_clock = until;
    return sounding;
}

}  // namespace tt
