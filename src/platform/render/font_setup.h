#pragma once

#include <string>
#include <vector>

namespace tt {

// Registers every font file (.ttf, .otf) of a folder with the application's font database, once
// per folder. Returns one line per file that could not be used; content names the families
// "Andika" and "Noto Sans Arabic".
// When the folder is being registered ahead (below), waits for that and returns its lines.
std::vector<std::string> registerFonts(const std::string& folder);

// Starts registering the folder's fonts on a thread of its own, so that the font files are read
// while the caller goes on (the font database may be used from any thread); the first
// registerFonts of the folder waits for it. Once per folder, like registerFonts.
void registerFontsAhead(const std::string& folder);

}  // namespace tt
