#include "font_setup.h"

#include <mutex>
#include <set>

#include <QDir>
#include <QFontDatabase>

namespace tt {

std::vector<std::string> registerFonts(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> done;
    std::lock_guard lock(mutex);
    std::vector<std::string> problems;
    if (!done.insert(folder).second) return problems;
    const QDir dir(QString::fromStdString(folder));
    const QStringList files = dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    if (files.isEmpty()) problems.push_back("no fonts in " + folder);
    for (const QString& f : files) {
        if (QFontDatabase::addApplicationFont(dir.filePath(f)) < 0) {
            problems.push_back("font " + dir.filePath(f).toStdString() + " could not be loaded");
        }
    }
    return problems;
}

}  // namespace tt
