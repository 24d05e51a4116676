#pragma once

#include <string>

namespace tt {

// Where the app's content, sounds, fonts and pictures are, from the folder that holds the binary:
// BIN/assets in a build tree, else BIN/../share/tunetoy in an installed tree (which may be moved
// anywhere). The build-tree folder when neither holds content, so that the loader names it.
std::string findAssetDir(const std::string& binaryDir);

}  // namespace tt
