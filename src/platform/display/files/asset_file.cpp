/*
 * Opens and reads files under a size bound, and checks where a path really leads. A RegularFile
 * takes its descriptor and size in open, and readAll then relies on both, so open must succeed
 * first. Functions that can fail return false or nothing and put the reason in why, which is left
 * alone on success.
 */
#include "asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tt::files {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of another kind";
}

// Uses stat rather than lstat, so a link is judged by the file it points to.
bool statRegular(const std::string& path, struct stat& st, std::string& why) {
    if (::stat(path.c_str(), &st) != 0) {
        why = errno == ENOENT ? "no such file" : std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file (" + kindOf(st.st_mode) + ")";
        return false;
    }
    return true;
}

}  // namespace

RegularFile::~RegularFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool RegularFile::open(const std::string& path, std::string& why) {
    // Reopening drops the earlier file first, so a failed open leaves the object closed and
    // readAll answers "not open".
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    struct stat before {};
    if (!statRegular(path, before, why)) return false;
    // Not blocking, in case the file is swapped for a FIFO between the check and the opening.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The path may name another file by now, so the opened descriptor must have the same device
    // and inode as the file checked before. Until m_fd takes it over, the destructor does not know
    // of fd, so it is closed here by hand.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != before.st_dev ||
        st.st_ino != before.st_ino) {
        ::close(fd);
        why = "not a regular file (it changed while it was opened)";
        return false;
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool RegularFile::readAll(std::size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    m_overBound = false;
    if (m_fd < 0) {
        why = "not open";
        return false;
    }
    if (m_size > maxBytes) {
        why = "holds " + std::to_string(m_size) + " bytes, more than " + std::to_string(maxBytes);
        m_overBound = true;
        return false;
    }
    // What the file held when it was opened, and one byte more to see whether it grew since.
    out.resize(static_cast<std::size_t>(m_size) + 1);
    std::size_t at = 0;
    while (true) {
        // A full buffer means the file grew. With maxBytes 10000 and 100 bytes at opening, the
        // buffer goes from 101 to 4298 and then to 10001 bytes. Once that is full too, the bound
        // is already exceeded and reading stops.
        if (at == out.size()) {
            if (out.size() > maxBytes) break;
            out.resize(std::min(maxBytes + 1, out.size() * 2 + 4096));
        }
        const ssize_t got = ::read(m_fd, out.data() + at, out.size() - at);
        // A signal interrupted the read before any data came; nothing is lost, so try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = std::string("cannot be read: ") + std::strerror(errno);
            out.clear();
            return false;
        }
        if (got == 0) break;
        at += static_cast<std::size_t>(got);
    }
    // Cuts off the unused tail, which also covers a file that shrank after it was opened.
    out.resize(at);
    if (at > maxBytes) {
        why = "holds more than " + std::to_string(maxBytes) + " bytes";
        m_overBound = true;
        out.clear();
        return false;
    }
    return true;
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) {
    RegularFile file;
    // The read is skipped when opening fails, so why keeps the first reason; the destructor closes
    // the file either way.
    return file.open(path, why) && file.readAll(maxBytes, out, why);
}

bool isRegularFile(const std::string& path, std::string& why) {
    struct stat st {};
    return statRegular(path, st, why);
}

std::optional<std::string> resolveInside(const std::string& folder, const std::string& path,
                                         std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path home = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) {
        why = "the folder " + folder + " cannot be resolved";
        return std::nullopt;
    }
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) {
        why = "cannot be resolved";
        return std::nullopt;
    }
    // Inside: the folder's every part begins the path, and something follows.
    auto h = home.begin(), p = resolved.begin();
    // Compares whole path parts, not characters: /data/assets2/a.png is outside /data/assets,
    // though the text begins alike. An empty part, as a trailing slash gives, ends the folder's
    // parts.
    for (; h != home.end() && !h->empty(); ++h, ++p)
        if (p == resolved.end() || *p != *h) {
            why = "lies outside " + home.string() + " (it is " + resolved.string() + ")";
            return std::nullopt;
        }
    if (p == resolved.end()) {
        why = "is the folder " + home.string() + " itself";
        return std::nullopt;
    }
    return resolved.string();
}

}  // namespace tt::files
