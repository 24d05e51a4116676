#pragma once

#include <string>
#include <vector>

namespace tt {

// Registers every font file (.ttf, .otf) of a folder with the application's font database, once
// per folder. Returns one line per file that could not be used; content names the families
// "Andika" and "Noto Sans Arabic".
std::vector<std::string> registerFonts(const std::string& folder);

}  // namespace tt
