// Any bytes given as the compiled content give a reason to refuse them or a library, never a crash;
// a library that loads is started, ticked and tapped like the YAML target's. Most inputs get their
// checksum and source digest made right first (the first byte of the body decides), so that the
// records behind the frame are what the fuzzer explores, not only the frame.
//
// Seeds: fuzz_compiled_content --write-seeds DIR FILE.yaml... writes the compiled form of each
// content file that loads into DIR, then exits.
#include <unistd.h>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/display/compiled/frame.h"
#include "platform/display/compiled_content.h"
#include "platform/display/content_loader.h"
#include "platform/display/symbol.h"
#include "quiet_stage.h"

namespace {

namespace fs = std::filesystem;

using tt::fuzz::QuietSound;

std::string g_sources;  // an empty content folder: what the inputs claim to be made from
std::string g_file;     // where each input is written for the loader
std::uint64_t g_digest = 0;

void writeSeeds(int argc, char** argv) {
    const std::string dir = argv[2];
    fs::create_directories(dir);
    for (int i = 3; i < argc; ++i) {
        QuietSound sound;
        tt::ContentLoader loader({"", nullptr, [&](const std::string& n) { return sound.has(n); }});
        loader.addFile(argv[i]);
        tt::SymbolLibrary library;
        std::string bytes, why;
        if (!loader.finish(library) || !tt::CompiledContent::write(library, "", g_digest, bytes, why))
            continue;
        std::ofstream(dir + "/" + fs::path(argv[i]).stem().string() + ".ttc", std::ios::binary) << bytes;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    const fs::path scratch = fs::temp_directory_path() / ("tt_fuzz_compiled_" + std::to_string(::getpid()));
    fs::create_directories(scratch / "content");
    g_sources = (scratch / "content").string();
    g_file = (scratch / "content.ttc").string();
    std::string why;
    tt::CompiledContent::digest(g_sources, g_digest, why);
    if (*argc >= 3 && !std::strcmp((*argv)[1], "--write-seeds")) {
        writeSeeds(*argc, *argv);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kHeader = sizeof(tt::compiled::Header);
    if (bytes.size() > kHeader && (static_cast<unsigned char>(bytes[kHeader]) & 7) != 7) {
        tt::compiled::Header h;
        std::memcpy(&h, bytes.data(), kHeader);
        const std::string_view body(bytes.data() + kHeader, bytes.size() - kHeader);
        h.bodyBytes = body.size();
        h.checksum = tt::compiled::hash64(body);
        h.sourceDigest = g_digest;
        std::memcpy(bytes.data(), &h, kHeader);
    }
    std::ofstream(g_file, std::ios::binary | std::ios::trunc) << bytes;

    QuietSound sound;
    tt::ContentLoader loader({"", nullptr, [&](const std::string& n) { return sound.has(n); }});
    std::string why;
    tt::SymbolLibrary library;
    if (!loader.addCompiled(g_file, g_sources, why) || !loader.finish(library)) return 0;

    tt::fuzz::playOnStage(library, sound);
    return 0;
}
