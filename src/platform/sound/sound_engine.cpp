#include "platform/sound/sound_engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/sound/fluid_log.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_error.h"
#include "platform/sound/synthesizer.h"

namespace tt {

SoundEngine::SoundEngine(SoundBank bank, Options options, Log log)
    : m_bank(std::move(bank)), m_rate(options.sampleRate), m_log(std::move(log)) {
    if (m_rate < 8000 || m_rate > 192000)
        throw SoundError("sound: unsupported sample rate " + std::to_string(m_rate));
    if (!options.synthesize) {
        m_outputAvailable.store(false, std::memory_order_relaxed);
        return;
    }
    const std::string font = options.soundFont.empty() ? m_bank.soundFont() : options.soundFont;
    if (font.empty()) throw SoundError("sound: the sound bank names no SoundFont");
    m_synth = std::make_unique<Synthesizer>(font, m_rate, m_bank.gain(), m_bank.instruments());

    std::vector<SoundSchedule> schedules;
    schedules.reserve(m_bank.sounds().size());
    for (const auto& s : m_bank.sounds()) schedules.push_back(SoundSchedule::of(s, *m_synth, m_rate));
    m_mixer = std::make_unique<Mixer>(*m_synth, std::move(schedules));

    auto prepare = [this] {
        auto t0 = std::chrono::steady_clock::now();
        m_synth->prepare();
        m_prepareMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        m_ready.store(true, std::memory_order_release);
    };
    if (options.prepareInBackground)
        m_preparer = std::thread(prepare);
    else
        prepare();
    flushLibraryLog();
}

SoundEngine::~SoundEngine() {
    if (m_preparer.joinable()) m_preparer.join();
}

void SoundEngine::waitUntilReady() {
    if (m_preparer.joinable()) m_preparer.join();
    flushLibraryLog();
}

void SoundEngine::flushLibraryLog() {
    for (const auto& line : FluidLog::take())
        if (m_log) m_log(line);
}

bool SoundEngine::has(const std::string& name) const { return m_bank.has(name); }

void SoundEngine::post(const SoundCommand& command, const std::string& name) {
    flushLibraryLog();
    if (!m_outputAvailable.load(std::memory_order_relaxed)) return;
    if (m_queue.push(command)) {
        m_dropping = false;
        if (m_wake) m_wake();
        return;
    }
    if (!m_dropping && m_log)
        m_log(name.empty()
                  ? "sound: command queue full, dropped a stop of all sounds"
                  : "sound: command queue full, dropped '" + name + "' (and any more until it drains)");
    m_dropping = true;
}

void SoundEngine::play(const std::string& name) {
    auto index = m_bank.find(name);
    if (!index) {
        if (m_log) m_log("sound: unknown sound '" + name + "'");
        return;
    }
    post({SoundCommand::Kind::Play, static_cast<std::uint32_t>(*index)}, name);
}

void SoundEngine::stopAll() { post({SoundCommand::Kind::StopAll, 0}, {}); }

void SoundEngine::render(float* stereo, int frames) {
    m_framesRendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    if (!ready() || !m_mixer) {
        std::memset(stereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        return;
    }
    // A burst of commands is spread over blocks so that the synthesizer's event queue keeps up.
    int done = 0;
    while (done < frames) {
        SoundCommand c;
        for (int i = 0; i < kCommandsPerBlock && m_queue.pop(c); ++i) m_mixer->apply(c);
        const int inBlock = static_cast<int>(m_mixer->clock() % Synthesizer::kBlock);
        const int n = std::min(frames - done, Synthesizer::kBlock - inBlock);
        m_mixer->render(stereo + 2 * done, n);
        done += n;
    }
}

bool SoundEngine::silent() const {
    if (!m_queue.empty()) return false;
    if (!ready() || !m_mixer) return true;
    return m_mixer->instances() == 0 && m_synth->activeVoices() == 0;
}

int SoundEngine::activeVoices() const { return ready() && m_synth ? m_synth->activeVoices() : 0; }

int SoundEngine::playingInstances() const { return m_mixer ? m_mixer->instances() : 0; }

}  // namespace tt
