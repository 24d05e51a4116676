#include "content_loader.h"

#include <algorithm>
#include <filesystem>
#include <future>

#include "behaviour.h"
#include "compiled_content.h"
#include "content_loader_reader.h"
#include "files/asset_file.h"
#include "symbol.h"

namespace tt {

namespace fs = std::filesystem;
using content::Reader;
using content::YamlDocument;

struct ContentLoader::Impl {
    explicit Impl(Options o) : r(std::move(o)) {}
    Reader r;

    YamlDocument::Limits limits() {
        YamlDocument::Limits l;
        l.maxDepth = content::kMaxDepth;
        l.maxNodes = content::kMaxNodes;
        l.maxReadAhead = content::kMaxReadAhead;
        l.nodes = &r.nodes;
        return l;
    }

    // Takes size bytes of the content's budget for a file, or refuses the load at it.
    bool take(const std::string& shown, std::uintmax_t size) {
        if (r.stopped) return false;
        if (size <= content::kMaxContentBytes - r.bytes) {
            r.bytes += static_cast<std::size_t>(size);
            return true;
        }
        r.failAt(shown, 1,
                 "the content files hold more than " + std::to_string(content::kMaxContentBytes) +
                     " bytes together (with this file " + std::to_string(r.bytes + size) + ")");
        r.stopped = true;
        return false;
    }

    void interpret(YamlDocument::Parsed parsed, const std::string& shown) {
        if (r.stopped) return;
        r.file = shown;
        if (!parsed.error.empty()) {
            r.failAt(shown, parsed.errorLine, parsed.error);
            r.incomplete = true;
            if (parsed.overBudget) r.stopped = true;
            return;
        }
        content::readContentFile(r, parsed.doc.root());
    }

    // The compiled content: a regular file within the content's bound, read whole.
    static bool readCompiledFile(const std::string& path, std::string& bytes, std::string& why) {
        if (!files::readRegularFile(path, content::kMaxContentBytes, bytes, why)) return false;
        if (bytes.empty()) {
            why = "empty";
            return false;
        }
        return true;
    }

    // A regular file only (a FIFO would wait for ever), taken from the budget by its size before
    // it is read, and read no further than the budget.
    bool readWhole(const fs::path& path, const std::string& shown, std::string& text) {
        if (r.stopped) return false;
        files::RegularFile file;
        std::string why;
        if (!file.open(path.string(), why)) {
            r.failAt(shown, 1, "cannot read the file: " + why);
            r.incomplete = true;
            return false;
        }
        const std::uintmax_t size = file.size();
        if (!take(shown, size)) return false;
        if (!file.readAll(content::kMaxContentBytes - (r.bytes - size), text, why)) {
            r.bytes -= static_cast<std::size_t>(size);
            if (file.overBound()) {
                take(shown, content::kMaxContentBytes + 1);  // it grew past the budget while it was read
            } else {
                r.failAt(shown, 1, "cannot read the file: " + why);
                r.incomplete = true;
            }
            return false;
        }
        if (text.size() != size) {  // it changed while it was read: count what was read
            r.bytes -= static_cast<std::size_t>(size);
            if (!take(shown, text.size())) return false;
        }
        return true;
    }
};

ContentLoader::ContentLoader(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

ContentLoader::~ContentLoader() = default;

void ContentLoader::addDirectory(const std::string& dir) {
    Impl& d = *m_impl;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".yaml") files.push_back(it->path());
    if (ec) {
        d.r.failAt(dir, 0, "cannot read the content folder: " + ec.message());
        d.r.incomplete = true;
        return;
    }
    std::sort(files.begin(), files.end());
    struct Pending {
        std::string shown;
        std::string text;
        std::future<YamlDocument::Parsed> parsed;
    };
    std::vector<Pending> pending;
    for (const auto& f : files) {
        std::string shown = f.string();
        if (!d.r.options.assetDir.empty()) {
            auto rel = f.lexically_relative(d.r.options.assetDir);
            if (!rel.empty() && *rel.begin() != "..") shown = rel.string();
        }
        Pending p{shown, {}, {}};
        if (!d.readWhole(f, shown, p.text)) {
            if (d.r.stopped) return;  // over the bound: nothing is parsed
            continue;
        }
        pending.push_back(std::move(p));
    }
    // Parsing is most of the cost: every file is parsed on its own thread, against one shared
    // bound, then the files are read one after another in name order, each document freed as
    // soon as it is read.
    const YamlDocument::Limits limits = d.limits();
    for (auto& p : pending)
        p.parsed = std::async(std::launch::async,
                              [&text = p.text, &limits] { return YamlDocument::parse(text, limits); });
    for (auto& p : pending) {
        d.interpret(p.parsed.get(), p.shown);
        std::string().swap(p.text);
    }
}

void ContentLoader::addFile(const std::string& path, const std::string& displayName) {
    Impl& d = *m_impl;
    const std::string shown = displayName.empty() ? path : displayName;
    std::string text;
    if (d.readWhole(path, shown, text)) d.interpret(YamlDocument::parse(text, d.limits()), shown);
}

void ContentLoader::addText(const std::string& text, const std::string& fileName) {
    Impl& d = *m_impl;
    if (d.take(fileName, text.size())) d.interpret(YamlDocument::parse(text, d.limits()), fileName);
}

bool ContentLoader::addCompiled(const std::string& path, const std::string& sourceDir, std::string& why) {
    Impl& d = *m_impl;
    if (!d.r.symbols.empty() || !d.r.rootName.empty()) {
        why = "the loader already holds content";
        return false;
    }
    std::string bytes;
    std::uint64_t digest = 0;
    if (!d.readCompiledFile(path, bytes, why) || !CompiledContent::digest(sourceDir, digest, why))
        return false;
    content::Reader scratch(d.r.options);
    if (!content::readCompiled(scratch, bytes, digest, why)) return false;
    d.r.symbols = std::move(scratch.symbols);
    d.r.byName = std::move(scratch.byName);
    d.r.rootName = std::move(scratch.rootName);
    d.r.rootFile = std::move(scratch.rootFile);
    d.r.rootLine = scratch.rootLine;
    return true;
}

bool ContentLoader::finish(SymbolLibrary& library) {
    Reader& r = m_impl->r;
    const SymbolDef* root = content::resolveContent(r);
    if (!r.errors.empty() || !root) return false;
    // The library takes each definition where it lies: the placements keep pointing at them.
    for (auto& s : r.symbols) library.add(std::move(s.def));
    library.setRoot(root);
    r.symbols.clear();
    r.byName.clear();
    return true;
}

const std::vector<std::string>& ContentLoader::errors() const { return m_impl->r.errors; }

std::string ContentLoader::errorText() const {
    std::string out;
    for (const auto& e : m_impl->r.errors) out += e + "\n";
    return out;
}

std::vector<std::string> unusedRegistryEntries(const SymbolLibrary& library,
                                               const BehaviourRegistry& registry) {
    const auto& all = library.all();  // in name order: a prefix's symbols follow its lower bound
    return content::unusedEntries(registry, [&](const BehaviourEntry& e) {
        if (!e.prefix) return all.count(e.className) > 0;
        auto it = all.lower_bound(e.className);
        return it != all.end() && it->first.rfind(e.className, 0) == 0;
    });
}

}  // namespace tt
