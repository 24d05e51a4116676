// tt_check_content ASSETS [CONTENT] [--compile DIR]: loads the app's content as the app does (its
// behaviours as the app registers them, its sound bank's names, pictures under ASSETS), with a
// behaviour that binds no symbol counted as a fault too. CONTENT is the content folder,
// ASSETS/content unless given. Prints each fault, "file:line: what is wrong", with the file named
// as it stands in the sources (assets/content/...), and exits 1; exits 0, silent, when the content
// loads. With --compile, it then writes the compiled forms of the content and of the sound bank to
// DIR/content.ttc and DIR/bank.ttc (whose instruments come from DIR/instruments.sf2, the bank's
// SoundFont trimmed to the presets and keys it plays) and reads them back as the app does: a compiled form
// the app would refuse, or one that does not read back as it was written, is a fault too.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_content.h"
#include "app/behaviours.h"
#include "platform/display/behaviour.h"
#include "platform/display/compiled_content.h"
#include "platform/display/symbol.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_error.h"
#include "platform/sound/soundfont_trim.h"

namespace {

// Written beside and then moved in place, so that a run of the app never reads half a file.
bool writeFile(const std::string& path, const std::string& bytes) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

// The content written in its compiled form and read back through the app's own loading step.
bool compile(const tt::AppContent& yaml, const tt::SymbolLibrary& library, const std::string& dir) {
    std::uint64_t digest = 0;
    std::string bytes, why;
    if (!tt::CompiledContent::digest(yaml.contentDir, digest, why) ||
        !tt::CompiledContent::write(library, yaml.assetDir, digest, bytes, why)) {
        std::cerr << "compiling the content: " << why << '\n';
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/content.ttc";
    if (!writeFile(path, bytes)) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    tt::AppContent compiled = yaml;
    compiled.compiledFile = path;
    tt::SymbolLibrary again;
    std::string errors, rewritten;
    std::vector<std::string> notes;
    if (!tt::loadAppContent(compiled, again, errors, notes) || !notes.empty()) {
        std::cerr << path << ": the app would not use it: " << (notes.empty() ? errors : notes.front())
                  << '\n';
        return false;
    }
    if (!tt::CompiledContent::write(again, yaml.assetDir, digest, rewritten, why) || rewritten != bytes) {
        std::cerr << path << ": does not read back as it was written\n";
        return false;
    }
    return true;
}

// The sound bank likewise, its instruments from a SoundFont trimmed to the presets and keys it plays.
bool compileBank(tt::SoundBank bank, const std::string& yaml, const std::string& dir) {
    tt::InstrumentKeys keys;
    for (const auto& s : bank.sounds())
        for (const auto& p : s.score.parts)
            for (const auto& n : p.notes) keys[{p.instrument.bank, p.instrument.program}].insert(n.key);
    const std::string font = dir + "/instruments.sf2";
    std::string trimWhy;
    if (!tt::trimSoundFont(bank.soundFont(), keys, font, trimWhy)) {
        std::cerr << "trimming the SoundFont: " << trimWhy << '\n';
        return false;
    }
    bank.setSoundFont(font);
    std::uint64_t digest = 0;
    std::string bytes, why, rewritten;
    if (!tt::SoundBank::sourceDigest(yaml, digest, why) || !bank.writeCompiled(yaml, digest, bytes, why)) {
        std::cerr << "compiling the sound bank: " << why << '\n';
        return false;
    }
    const std::string path = dir + "/bank.ttc";
    if (!writeFile(path, bytes)) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    auto again = tt::SoundBank::loadCompiled(path, yaml, why);
    if (!again) {
        std::cerr << path << ": the app would not use it: " << why << '\n';
        return false;
    }
    if (!again->writeCompiled(yaml, digest, rewritten, why) || rewritten != bytes) {
        std::cerr << path << ": does not read back as it was written\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string compileDir;
    if (args.size() >= 2 && args[args.size() - 2] == "--compile") {
        compileDir = args.back();
        args.resize(args.size() - 2);
    }
    if (args.size() != 1 && args.size() != 2) {
        std::cerr << "usage: tt_check_content ASSETS [CONTENT] [--compile DIR]\n";
        return 2;
    }
    const std::string assets = args[0];
    tt::BehaviourRegistry registry;
    tt::registerAllBehaviours(registry);
    const std::string bankFile = assets + "/sounds/bank.yaml";
    tt::SoundBank bank;
    try {
        bank = tt::SoundBank::load(bankFile);
    } catch (const tt::SoundError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    const tt::AppContent content{assets, args.size() == 2 ? args[1] : assets + "/content", &registry,
                                 [&bank](const std::string& name) { return bank.has(name); }, true};
    tt::SymbolLibrary library;
    std::string errors;
    std::vector<std::string> notes;
    if (tt::loadAppContent(content, library, errors, notes))
        return compileDir.empty() ||
                       (compile(content, library, compileDir) && compileBank(bank, bankFile, compileDir))
                   ? 0
                   : 1;
    // The loader names a file of the asset folder by its path there (content/root.yaml), the one of
    // a given folder by its full path; the asset folder's content is a copy of assets/content.
    std::string::size_type at = 0;
    while (at < errors.size()) {
        std::string::size_type end = errors.find('\n', at);
        if (end == std::string::npos) end = errors.size();
        const std::string line = errors.substr(at, end - at);
        std::cerr << (line.rfind("content/", 0) == 0 ? "assets/" : "") << line << '\n';
        at = end + 1;
    }
    return 1;
}
