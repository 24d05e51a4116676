#include "font_setup.h"

#include <mutex>
#include <set>

#include <QByteArray>
#include <QDir>
#include <QFontDatabase>

#include "platform/display/files/asset_file.h"

namespace tt {

std::vector<std::string> registerFonts(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> done;
    std::lock_guard lock(mutex);
    std::vector<std::string> problems;
    if (!done.insert(folder).second) return problems;
    const QDir dir(QString::fromStdString(folder));
    const QStringList files = dir.entryList({"*.ttf", "*.otf"}, QDir::Files | QDir::System, QDir::Name);
    if (files.isEmpty()) problems.push_back("no fonts in " + folder);
    for (const QString& f : files) {
        // Read here, a regular file of a bounded size only, and handed over as bytes.
        const std::string path = dir.filePath(f).toStdString();
        std::string bytes, why;
        if (!files::readRegularFile(path, files::kMaxFontBytes, bytes, why)) {
            problems.push_back("font " + path + " could not be read: " + why);
            continue;
        }
        if (QFontDatabase::addApplicationFontFromData(QByteArray::fromStdString(bytes)) < 0) {
            problems.push_back("font " + path + " could not be loaded");
        }
    }
    return problems;
}

}  // namespace tt
