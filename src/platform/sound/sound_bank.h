#pragma once

#include <cstddef>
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
        float gain = 1;  // of a sample
        int line = 0;    // where the sound is defined
    };

    // Throws SoundError whose message names the file, the line and the fault.
    static SoundBank load(const std::string& path);
    // The same from text; path names the file in messages and anchors relative file names.
    static SoundBank parse(const std::string& text, const std::string& path);

    const std::vector<Sound>& sounds() const { return m_sounds; }
    std::optional<std::size_t> find(const std::string& name) const;
    bool has(const std::string& name) const { return find(name).has_value(); }
    const std::string& soundFont() const { return m_soundFont; }  // empty when the bank names none
    float gain() const { return m_gain; }                         // of the synthesizer
    std::vector<Instrument> instruments() const;                  // distinct, in first-use order

private:
    friend class SoundBankReader;
    std::vector<Sound> m_sounds;
    std::map<std::string, std::size_t, std::less<>> m_index;
    std::string m_soundFont;
    float m_gain = 0.5f;
};

}  // namespace tt
