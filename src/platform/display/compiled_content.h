#pragma once

#include <cstdint>
#include <string>

namespace tt {

class SymbolLibrary;

// The shipped form of the content: the definitions the YAML loader made, written at build time as
// flat records (compiled/content_records.h) and read back in place by ContentLoader::addCompiled,
// which checks them as the YAML loader checks what it reads. The YAML stays the authoring form and
// the fallback: the compiled file carries the digest of the YAML files it was made from, and one
// made from other files is refused.
struct CompiledContent {
    static constexpr std::uint32_t kVersion = 2;

    // The compiled form of library, whose pictures lie under assetDir (they are named relative to
    // it), made from YAML files whose digest is sourceDigest. False, with why, when the library
    // cannot be written (it has no root, or holds more than the format's indexes reach).
    static bool write(const SymbolLibrary& library, const std::string& assetDir, std::uint64_t sourceDigest,
                      std::string& out, std::string& why);

    // The digest of the YAML files of dir (every *.yaml, in name order, as the loader reads them):
    // their names, sizes and bytes. False, with why, when one cannot be read or they hold more
    // than the loader reads.
    static bool digest(const std::string& dir, std::uint64_t& out, std::string& why);
};

}  // namespace tt
