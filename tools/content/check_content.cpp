// tt_check_content ASSETS [CONTENT]: loads the app's content as the app does (its behaviours as the
// app registers them, its sound bank's names, pictures under ASSETS), with a behaviour that binds no
// symbol counted as a fault too. CONTENT is the content folder, ASSETS/content unless given. Prints
// each fault, "file:line: what is wrong", with the file named as it stands in the sources
// (assets/content/...), and exits 1; exits 0, silent, when the content loads.
#include <iostream>
#include <string>
#include <vector>

#include "app/app_content.h"
#include "app/behaviours.h"
#include "platform/display/behaviour.h"
#include "platform/display/symbol.h"
#include "platform/sound/sound_bank.h"
#include "platform/sound/sound_error.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: tt_check_content ASSETS [CONTENT]\n";
        return 2;
    }
    const std::string assets = argv[1];
    tt::BehaviourRegistry registry;
    tt::registerAllBehaviours(registry);
    tt::SoundBank bank;
    try {
        bank = tt::SoundBank::load(assets + "/sounds/bank.yaml");
    } catch (const tt::SoundError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    const tt::AppContent content{assets, argc == 3 ? argv[2] : assets + "/content", &registry,
                                 [&bank](const std::string& name) { return bank.has(name); }, true};
    tt::SymbolLibrary library;
    std::string errors;
    std::vector<std::string> unused;
    if (tt::loadAppContent(content, library, errors, unused)) return 0;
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
