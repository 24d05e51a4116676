// tunetoy-promo [--link-hosts=HOST,...] LIST.yaml FOLDER
//
// Builds the folder of the maker's promotional server that the exit panel reads: for the three
// apps of LIST, in slot order, FOLDER/drive/4.txt ... 6.txt (the link text: the store address, as
// HTML in a small type so that it fits under its tile; its plain text is the address a tap opens)
// and FOLDER/drive/4.jpg ... 6.jpg (the app's picture, fitted into the panel's 150 x 100 tile at
// twice its size, as JPEG). Serve FOLDER from any static web host and point the app at it with
// --promo-server.
//
// Every entry is checked with the app's own code before anything is written: the link text read
// back as the panel reads it (cut, its plain text) and its address with the rule the panel applies
// before it opens a link (openableLink, with the hosts the app opens: the build's TT_LINK_HOSTS, or
// --link-hosts as the app takes it), the link text with the download and display limits of a
// link text, each written picture with the picture decoder (at the size the tile shows it) and the
// limits of a downloaded picture. A fault is
// named "LIST:LINE: what is wrong", all of them, and then nothing is written; the exit status is 1 (2 for bad
// arguments).
#include <yaml-cpp/yaml.h>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/text_field.h"
#include "platform/net/download_limits.h"
#include "platform/net/picture_decoder.h"
#include "shell/exit_link.h"

namespace {

constexpr int SlotCount = 3;
constexpr int FirstFile = 4;       // slot 1 is /drive/4.txt and /drive/4.jpg
constexpr int PictureWidth = 300;  // pixels: twice the tile's 150 x 100 units
constexpr int PictureHeight = 200;
constexpr int PictureMargin = 12;    // pixels kept clear round the picture
constexpr int MaxSourceSide = 8192;  // pixels of a raster picture read
constexpr std::size_t MaxNameLength = 80;

struct App {
    std::string name;
    QByteArray link;     // the link text
    QByteArray picture;  // JPEG, PictureWidth x PictureHeight
};

class Faults {
public:
    explicit Faults(std::string file) : m_file(std::move(file)) {}
    void add(const YAML::Node& at, const std::string& what) {
        add(at.IsDefined() ? at.Mark().line + 1 : 0, what);
    }
    void add(int line, const std::string& what) {
        m_lines.push_back(m_file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what);
    }
    bool empty() const { return m_lines.empty(); }
    void print() const {
        for (const std::string& l : m_lines) std::fprintf(stderr, "%s\n", l.c_str());
    }

private:
    std::string m_file;
    std::vector<std::string> m_lines;
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The text of a scalar, or nothing (a fault named) when the key is missing or not a text.
std::optional<std::string> text(const YAML::Node& entry, const char* key, Faults& faults) {
    const YAML::Node v = entry[key];
    if (!v) {
        faults.add(entry, std::string("the entry has no ") + key);
        return std::nullopt;
    }
    if (!v.IsScalar()) {
        faults.add(v, std::string(key) + " must be a text");
        return std::nullopt;
    }
    return v.as<std::string>();
}

// Reads a picture file: SVG drawn at the size it will have, any other format the app's Qt reads.
std::optional<QImage> readPicture(const QString& path, std::string& error) {
    QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        error = "cannot read the picture " + path.toStdString();
        return std::nullopt;
    }
    const QSize box(PictureWidth - 2 * PictureMargin, PictureHeight - 2 * PictureMargin);
    if (info.suffix().compare("svg", Qt::CaseInsensitive) == 0) {
        QSvgRenderer svg(path);
        if (!svg.isValid() || svg.defaultSize().isEmpty()) {
            error = "the picture " + path.toStdString() + " is not an SVG picture that can be drawn";
            return std::nullopt;
        }
        const QSize size = svg.defaultSize().scaled(box, Qt::KeepAspectRatio);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        return image;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (reader.format().isEmpty() || !size.isValid()) {
        error = "the picture " + path.toStdString() + " is in no picture format that can be read";
        return std::nullopt;
    }
    if (size.width() > MaxSourceSide || size.height() > MaxSourceSide) {
        error = "the picture " + path.toStdString() + " is too large to read (" +
                std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels, at most " +
                std::to_string(MaxSourceSide) + ")";
        return std::nullopt;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        error =
            "the picture " + path.toStdString() + " cannot be decoded: " + reader.errorString().toStdString();
        return std::nullopt;
    }
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The tile's picture: the app's picture centred on the background colour.
QImage tilePicture(const QImage& picture, const QColor& background) {
    QImage tile(PictureWidth, PictureHeight, QImage::Format_RGB32);
    tile.fill(background);
    QPainter p(&tile);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QPoint((PictureWidth - picture.width()) / 2, (PictureHeight - picture.height()) / 2),
                picture);
    return tile;
}

// The link text: the address as HTML, in a type small enough that it keeps to about two lines
// under its tile (the panel shows it; its plain text is what a tap opens). The type and the line
// height are set on the block, so that its lines are as tall as the small type (a span keeps the
// field's own line height) and both lines fit in the field's box, where the panel draws it; nothing
// follows the block (a line break after it puts the field's own line height between its lines).
QByteArray linkText(const std::string& address) {
    const int size = std::clamp(static_cast<int>(560 / std::max<std::size_t>(address.size(), 1)), 7, 14);
    std::string escaped;
    for (char c : address) escaped += c == '&' ? std::string("&amp;") : std::string(1, c);
    return QByteArray::fromStdString("<div style=\"font-size:" + std::to_string(size) +
                                     "px; line-height:100%\">" + escaped + "</div>");
}

QByteArray jpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// One entry of the list, checked; nothing when it has a fault (each one named).
std::optional<App> readEntry(const YAML::Node& entry, const QDir& listDir,
                             const std::vector<std::string>& hosts, Faults& faults) {
    if (!entry.IsMap()) {
        faults.add(entry, "an app is a map of name, picture and store");
        return std::nullopt;
    }
    bool ok = true;
    for (const auto& kv : entry) {
        const std::string key = kv.first.IsScalar() ? kv.first.as<std::string>() : std::string();
        if (key != "name" && key != "picture" && key != "store" && key != "background") {
            faults.add(kv.first,
                       "unknown key " + quoted(key) + " (an app has name, picture, store and background)");
            ok = false;
        }
    }
    const auto name = text(entry, "name", faults);
    const auto picture = text(entry, "picture", faults);
    const auto store = text(entry, "store", faults);
    if (!name || !picture || !store) return std::nullopt;

    if (name->empty() || name->size() > MaxNameLength) {
        faults.add(entry["name"], "the name must have 1 to " + std::to_string(MaxNameLength) + " characters");
        ok = false;
    }
    // The address, read back from the link text as the panel reads it (cut to what it shows, its
    // plain text) and checked with the rule the panel applies before it opens a link.
    const QByteArray link = linkText(*store);
    const auto textLimit = static_cast<std::size_t>(tt::DownloadLimits().maxTextBytes);
    const std::optional<std::string> opened =
        tt::openableLink(tt::htmlToPlainText(tt::cutLinkText(link.toStdString())), hosts);
    if (!tt::openableLink(*store, hosts) || !opened || *opened != *store) {
        faults.add(entry["store"], "the store address " + tt::quoteForLog(*store, 120) +
                                       " is not one that the exit panel opens (an https address on a host"
                                       " of --link-hosts; src/shell/exit_link.h)");
        ok = false;
    } else if (static_cast<std::size_t>(link.size()) > std::min(tt::MaxLinkTextBytes, textLimit)) {
        faults.add(entry["store"], "the link text is longer than the app takes");
        ok = false;
    }
    QColor background(Qt::white);
    if (const YAML::Node b = entry["background"]) {
        background = QColor(QString::fromStdString(b.IsScalar() ? b.as<std::string>() : std::string()));
        if (!b.IsScalar() || !background.isValid() || b.as<std::string>().rfind('#', 0) != 0) {
            faults.add(b, "background must be a colour #RRGGBB");
            ok = false;
        }
    }
    std::string error;
    const std::optional<QImage> source =
        readPicture(listDir.absoluteFilePath(QString::fromStdString(*picture)), error);
    if (!source) {
        faults.add(entry["picture"], error);
        return std::nullopt;
    }
    // The picture as the app will receive it: within the download limits and decoded by the app's
    // own decoder.
    QByteArray bytes = jpeg(tilePicture(*source, background));
    const tt::DownloadLimits limits;
    std::string decodeError;
    if (bytes.size() > limits.maxImageBytes) {
        faults.add(entry["picture"], "the written picture is larger than the app downloads");
        ok = false;
    } else if (tt::decodePicture(bytes, limits.maxImageSide, QSize(PictureWidth, PictureHeight), decodeError)
                   .isNull()) {
        faults.add(entry["picture"], "the app would refuse the written picture: " + decodeError);
        ok = false;
    }
    if (!ok) return std::nullopt;
    return App{*name, link, std::move(bytes)};
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace

#ifndef TT_DEFAULT_LINK_HOSTS
#define TT_DEFAULT_LINK_HOSTS ""
#endif

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    std::string hostList = TT_DEFAULT_LINK_HOSTS;
    const std::string hostsFlag = "--link-hosts=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(hostsFlag, 0) == 0)
            hostList = arg.substr(hostsFlag.size());
        else
            paths.push_back(arg);
    }
    std::vector<std::string> hosts;
    std::string badHost;
    const bool hostsOk = tt::parseLinkHosts(hostList, hosts, badHost);
    if (paths.size() != 2 || !hostsOk) {
        if (!hostsOk)
            std::fprintf(stderr, "--link-hosts needs host names separated by commas, not '%s'\n",
                         badHost.c_str());
        std::fprintf(stderr,
                     "usage: tunetoy-promo [--link-hosts=HOST,...] LIST.yaml FOLDER\n"
                     "  writes FOLDER/drive/4.txt ... 6.txt and 4.jpg ... 6.jpg for the exit panel;\n"
                     "  the store addresses must be https on the hosts the app opens (default %s)\n",
                     TT_DEFAULT_LINK_HOSTS);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string listPath = paths[0];
    const QString folder = QString::fromLocal8Bit(paths[1].c_str());
    Faults faults(listPath);

    YAML::Node root;
    try {
        root = YAML::LoadFile(listPath);
    } catch (const YAML::BadFile&) {
        std::fprintf(stderr, "%s: cannot be read\n", listPath.c_str());
        return 1;
    } catch (const YAML::Exception& e) {
        faults.add(e.mark.line + 1, e.msg);
        faults.print();
        return 1;
    }
    if (!root.IsMap() || !root["apps"]) {
        faults.add(root.IsDefined() && !root.IsNull() ? root.Mark().line + 1 : 1,
                   "the list must be a map with apps:");
        faults.print();
        return 1;
    }
    for (const auto& kv : root) {
        const std::string key = kv.first.IsScalar() ? kv.first.as<std::string>() : std::string();
        if (key != "apps") faults.add(kv.first, "unknown key " + quoted(key) + " (the list has apps:)");
    }
    const YAML::Node apps = root["apps"];
    if (!apps.IsSequence() || apps.size() != SlotCount) {
        faults.add(apps, "apps must be a list of exactly " + std::to_string(SlotCount) +
                             " apps, one for each tile of the exit panel");
        faults.print();
        return 1;
    }
    const QDir listDir = QFileInfo(QString::fromStdString(listPath)).absoluteDir();
    std::vector<App> checked;
    for (const YAML::Node& entry : apps)
        if (auto a = readEntry(entry, listDir, hosts, faults)) checked.push_back(std::move(*a));
    if (!faults.empty()) {
        faults.print();
        std::fprintf(stderr, "nothing written\n");
        return 1;
    }

    const QString drive = QDir(folder).filePath("drive");
    if (!QDir().mkpath(drive)) {
        std::fprintf(stderr, "%s: cannot be made\n", drive.toLocal8Bit().constData());
        return 1;
    }
    for (int k = 0; k < SlotCount; ++k) {
        const QString base = QDir(drive).filePath(QString::number(FirstFile + k));
        if (!writeFile(base + ".txt", checked[k].link) || !writeFile(base + ".jpg", checked[k].picture)) {
            std::fprintf(stderr, "%s: cannot be written\n", base.toLocal8Bit().constData());
            return 1;
        }
        std::printf("slot %d: %s -> drive/%d.txt, drive/%d.jpg\n", k + 1, checked[k].name.c_str(),
                    FirstFile + k, FirstFile + k);
    }
    return 0;
}
