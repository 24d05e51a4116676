/*
 * Loads a folder's font files into Qt's application font database, once per folder. registerFonts
 * and registerFontsAhead share one process-wide map from folder to future: whichever comes first
 * adds the entry, and registerFonts waits for its result. registerNow does the work behind both.
 */
#include "font_setup.h"

#include <future>
#include <map>
#include <mutex>
#include <set>

#include <QByteArray>
#include <QDir>
#include <QFontDatabase>

#include "platform/display/files/asset_file.h"

namespace tt {

namespace {

std::vector<std::string> registerNow(const std::string& folder) {
    std::vector<std::string> problems;
    const QDir dir(QString::fromStdString(folder));
    // QDir::System also lists special files and broken links, so they reach the read below instead
    // of being passed over silently. A missing folder gives an empty list, like one without fonts.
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

// Each folder's registration, made once: its lines go to the first registerFonts of the folder.
struct Registrations {
    // Guards both containers below.
    std::mutex mutex;
    std::map<std::string, std::shared_future<std::vector<std::string>>> byFolder;
    std::set<std::string> told;
};

Registrations& registrations() {
    static Registrations r;
    return r;
}

}  // namespace

std::vector<std::string> registerFonts(const std::string& folder) {
    Registrations& r = registrations();
    std::shared_future<std::vector<std::string>> done;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.byFolder.find(folder);
        // Deferred means that nothing is loaded here; the work runs in the first wait or get, on
        // that caller's thread.
        if (it == r.byFolder.end())
            it = r.byFolder.emplace(folder, std::async(std::launch::deferred, registerNow, folder).share())
                     .first;
        done = it->second;
        // A later caller gets no lines but still waits, so the fonts are registered when it
        // returns.
        if (!r.told.insert(folder).second) {
            done.wait();
            return {};
        }
    }
    // The first caller loads or waits here with the mutex released.
    return done.get();
}

void registerFontsAhead(const std::string& folder) {
    Registrations& r = registrations();
    std::lock_guard lock(r.mutex);
    if (r.byFolder.count(folder)) return;
    // Keeping the future in the map matters: dropping the last one from std::async would block
    // until the thread ends.
    r.byFolder.emplace(folder, std::async(std::launch::async, registerNow, folder).share());
}

}  // namespace tt
