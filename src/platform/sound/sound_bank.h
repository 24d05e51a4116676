#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/instrument.h"
#include "platform/sound/sample_file.h"
#include "platform/sound/score.h"

namespace tt {

// The named sounds of the app, read from a YAML file (see assets/sounds/bank.yaml for the format).
// Immutable once loaded.
class SoundBank {
public:
    struct Sound {
        std::string name;
        Score score;  // when sample is null
        std::shared_ptr<const SampleFile> sample;
        std::string sampleFile;  // where the sample was read from
        float gain = 1;          // of a sample
        int line = 0;            // where the sound is defined
    };

    // Throws SoundError whose message names the file, the line and the fault.
    static SoundBank load(const std::string& path);
    // The same from text; path names the file in messages and anchors relative file names.
    static SoundBank parse(const std::string& text, const std::string& path);

    // The bank's compiled form, the app's shipped one (sound_bank_compiled.cpp): the sounds as the
    // YAML reader makes them, written at build time as flat records and read back in place under
    // the YAML reader's bounds. The compiled file carries the digest of the YAML it was made from.
    static constexpr std::uint32_t kCompiledVersion = 2;
    // The bank read from the YAML file at path; its files are named relative to that file's folder.
    bool writeCompiled(const std::string& path, std::uint64_t sourceDigest, std::string& out,
                       std::string& why) const;
    // The bank from compiledPath, made from the YAML file at path (its relative files are found next
    // to it). Nothing, with why, when it is refused: not readable, not a compiled bank of this
    // version, damaged, made from another YAML file than the one at path, or holding what the YAML
    // reader refuses.
    static std::optional<SoundBank> loadCompiled(const std::string& compiledPath, const std::string& path,
                                                 std::string& why);
    // The digest of the YAML file at path: its name, size and bytes. False, with why, when it cannot be read.
    static bool sourceDigest(const std::string& path, std::uint64_t& out, std::string& why);

    // Another SoundFont for the bank's instruments (one trimmed to what the bank plays); the one
    // the bank names stays its source, for when the other cannot be read.
    void setSoundFont(std::string path) {
        if (m_sourceSoundFont.empty()) m_sourceSoundFont = m_soundFont;
        m_soundFont = std::move(path);
    }
    const std::string& sourceSoundFont() const {
        return m_sourceSoundFont.empty() ? m_soundFont : m_sourceSoundFont;
    }

    const std::vector<Sound>& sounds() const { return m_sounds; }
    std::optional<std::size_t> find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name).has_value(); }
    const std::string& soundFont() const { return m_soundFont; }  // empty when the bank names none
    float gain() const { return m_gain; }                         // of the synthesizer
    std::vector<Instrument> instruments() const;                  // distinct, in first-use order

private:
    friend class SoundBankReader;
    friend class CompiledBankReader;
    std::vector<Sound> m_sounds;
    std::map<std::string, std::size_t, std::less<>> m_index;
    std::string m_soundFont;
    std::string m_sourceSoundFont;  // empty: m_soundFont
    float m_gain = 0.5f;
};

}  // namespace tt
