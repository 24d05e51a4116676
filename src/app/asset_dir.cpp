/*
 * Picks the first candidate folder that holds a content directory, trying the build tree first,
 * and falls back to that first candidate.
 */
#include "app/asset_dir.h"

#include <filesystem>

namespace tt {

std::string findAssetDir(const std::string& binaryDir) {
    namespace fs = std::filesystem;
    const fs::path bin(binaryDir);
    const fs::path candidates[] = {bin / "assets", bin / ".." / "share" / "tunetoy"};
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        if (fs::is_directory(dir / "content", ec)) return fs::weakly_canonical(dir, ec).string();
    }
    return candidates[0].string();
}

}  // namespace tt
