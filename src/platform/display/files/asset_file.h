#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tt::files {

// Reading the files of the app's asset folder (content, sound bank, pictures, fonts), whatever the
// folder holds: only regular files are read, never a FIFO, a device or a socket (each would wait
// for ever, or without end), and never more than the reader's bound.

// What one picture or font file of the asset folder may hold.
inline constexpr std::size_t kMaxPictureBytes = 16u << 20;
inline constexpr std::size_t kMaxFontBytes = 16u << 20;

// A regular file opened for reading. The file is checked before it is opened (links followed) and
// again once open, so that nothing else is ever opened, and opening never waits.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False, with why ("not a regular file (a FIFO)", "no such file", ...), when it cannot be read.
    bool open(const std::string& path, std::string& why);
    std::uint64_t size() const { return m_size; }  // when it was opened
    // The whole file, when it holds at most maxBytes (it may have changed since it was opened);
    // else false with why. Never reads more than maxBytes + 1 bytes.
    bool readAll(std::size_t maxBytes, std::string& out, std::string& why);
    bool overBound() const { return m_overBound; }  // the last readAll failed by maxBytes

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
    bool m_overBound = false;
};

// The whole of the regular file at path, of at most maxBytes: refused by its size before anything
// is read. False, with why, otherwise.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why);

// Whether path is a regular file (links followed), for a file that a library opens by its name.
bool isRegularFile(const std::string& path, std::string& why);

// path, with every link followed and every "." and ".." resolved, when it lies inside folder
// (resolved the same way); otherwise nothing, and why. A path that does not exist (yet) is
// resolved as far as it exists.
std::optional<std::string> resolveInside(const std::string& folder, const std::string& path,
                                         std::string& why);

}  // namespace tt::files
