// tunetoy-promo: the folder it writes is what the exit panel reads, and a bad list is refused with
// one "file:line: what" for each fault and nothing written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/display/text_field.h"
#include "platform/net/download_limits.h"
#include "platform/net/picture_decoder.h"
#include "platform/render/font_setup.h"
#include "platform/render/text_painter.h"

namespace tt {
namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// The lists of the fault cases name stores on example.org and x.org: the tool is told that the
// app opens those hosts, as a maker whose store is elsewhere tells it.
const QString TestHosts = "--link-hosts=example.org,x.org";

ToolRun promo(const QString& list, const QString& folder, const QStringList& flags = {TestHosts}) {
    QProcess p;
    p.start(QString(TT_BUILD_DIR) + "/tools/promo/tunetoy-promo", flags + QStringList{list, folder});
    ToolRun r;
    if (!p.waitForFinished(30000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture list: three link texts whose plain text is each store address, and three pictures
// of the tile's size that the app's decoder takes.
TEST(PromoTool, WritesTheFolderTheExitPanelReads) {
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    const ToolRun r = promo(QString(TT_TEST_FIXTURES) + "/promo/apps.yaml", site, {});  // the default hosts
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const char* const stores[] = {"https://play.google.com/store/apps/details?id=org.tunetoy.app",
                                  "https://play.google.com/store/apps/details?id=org.tunetoy.guitar",
                                  "https://play.google.com/store/apps/details?id=org.tunetoy.drums"};
    for (int k = 0; k < 3; ++k) {
        const QString base = site + "/drive/" + QString::number(4 + k);
        const std::string link = readAll(base + ".txt").toStdString();
        ASSERT_FALSE(link.empty()) << k;
        std::string plain = htmlToPlainText(link);
        while (!plain.empty() && plain.back() == ' ') plain.pop_back();
        EXPECT_EQ(plain, stores[k]);
        const QByteArray picture = readAll(base + ".jpg");
        std::string error;
        const QImage decoded = decodePicture(picture, DownloadLimits().maxImageSide, QSize(), error);
        ASSERT_FALSE(decoded.isNull()) << error;
        EXPECT_EQ(decoded.size(), QSize(300, 200));
        EXPECT_EQ(picture.left(2), QByteArray("\xFF\xD8")) << "a JPEG";
    }
    EXPECT_NE(r.out.find("slot 3: Drum time -> drive/6.txt, drive/6.jpg"), std::string::npos) << r.out;
}

// The panel draws a link text only inside its field's box (150 x 28 units, the field's type) and a
// quarter of the type's size around it: each written link text, laid out as the app lays it out
// (wrapped, its document margins included), is no taller than that (a line break after the text
// would add one of the field's own lines: 44 units).
TEST(PromoTool, EachLinkTextFitsItsFieldsBox) {
    ASSERT_TRUE(registerFonts(std::string(TT_BUILD_DIR) + "/assets/fonts").empty());
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    ASSERT_EQ(promo(QString(TT_TEST_FIXTURES) + "/promo/apps.yaml", site, {}).exitCode, 0);
    TextDef field;  // as the exit panel places textA1 ... textA3
    field.html = true;
    field.font = "Andika";
    field.size = 18;
    field.align = TextDef::Align::Centre;
    field.box = {0, 0, 150, 0};  // no height: the extent is the whole laid-out text
    TextPainter text;
    for (int k = 4; k <= 6; ++k) {
        const std::string link = readAll(site + "/drive/" + QString::number(k) + ".txt").toStdString();
        const QRectF used = text.extent(field, link, true);
        EXPECT_LE(used.height(), 28 + field.size / 4) << link;
        EXPECT_LE(used.width(), 150) << link;
        TextDef oneLine = field;
        oneLine.box.width = 0;  // unwrapped: one line wider than the box
        EXPECT_GT(text.extent(oneLine, link, true).width(), 150) << link;
    }
}

// Each kind of fault, alone in an otherwise good list, is named by its line; the folder is not
// made. Line 1 is "apps:", and the faulty entry starts on line 2.
TEST(PromoTool, RefusesEachBadEntryByItsLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QString(TT_TEST_FIXTURES) + "/promo/drum.svg", dir.filePath("drum.svg")));
    QImage wide(9000, 4, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(dir.filePath("wide.png")));
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(dir.filePath("small.png")));
    {
        QFile notes(dir.filePath("notes.png"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("these are words, not a picture\n");
    }
    const std::string good = "  - {name: Good, picture: drum.svg, store: \"https://example.org/good\"}\n";
    struct Case {
        std::string entry;  // lines 2 and on
        std::string fault;  // after "apps.yaml:LINE: "
        int line;
    };
    const std::vector<Case> cases = {
        {"  - {name: A, picture: drum.svg, store: \"ftp://example.org/app\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - {name: A, picture: drum.svg, store: \"javascript:alert(1)\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - {name: A, picture: drum.svg, store: \"https://example.org/a b\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - {name: A, picture: drum.svg, store: \"https://me@example.org/\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - {name: A, picture: drum.svg, store: \"https://example.org/" + std::string(2100, 'a') + "\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - {name: A, picture: drum.svg, store: \"http://example.org/app\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - {name: A, picture: drum.svg, store: \"https://evil.example/app\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - {name: A, picture: drum.svg, store: \"https://www.example.org/app\"}\n",
         "is not one that the exit panel opens", 2},
        {"  - name: A\n    picture: missing.png\n    store: https://example.org/a\n",
         "cannot read the picture", 3},
        {"  - {name: A, picture: notes.png, store: \"https://example.org/a\"}\n", "is in no picture format",
         2},
        {"  - {name: A, picture: wide.png, store: \"https://example.org/a\"}\n",
         "is too large to read (9000 x 4", 2},
        {"  - {name: A, picture: small.png, store: \"https://example.org/a\", colour: red}\n",
         "unknown key \"colour\"", 2},
        {"  - {name: A, picture: small.png, store: \"https://example.org/a\", background: blue}\n",
         "background must be a colour #RRGGBB", 2},
        {"  - {name: \"\", picture: small.png, store: \"https://example.org/a\"}\n",
         "the name must have 1 to 80", 2},
        {"  - {name: A, picture: small.png}\n", "the entry has no store", 2},
        {"  - just a name\n", "an app is a map of name, picture and store", 2},
    };
    for (const Case& c : cases) {
        const QString list = dir.filePath("apps.yaml");
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString("apps:\n" + c.entry + good + good));
        f.close();
        const QString site = dir.filePath("site");
        const ToolRun r = promo(list, site);
        EXPECT_EQ(r.exitCode, 1) << c.fault;
        const std::string want = list.toStdString() + ":" + std::to_string(c.line) + ": ";
        EXPECT_NE(r.err.find(want), std::string::npos) << c.fault << "\n" << r.err;
        EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
        EXPECT_FALSE(QDir(site).exists()) << c.fault;
    }
}

// Faults of the list as a whole; and every faulty entry of one list is named, not only the first.
TEST(PromoTool, RefusesABadListAndNamesEveryFault) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QString(TT_TEST_FIXTURES) + "/promo/drum.svg", dir.filePath("drum.svg")));
    const std::string good = "  - {name: Good, picture: drum.svg, store: \"https://example.org/good\"}\n";
    struct Case {
        std::string text;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"apps:\n" + good + good, ":2: apps must be a list of exactly 3 apps"},
        {"apps:\n" + good + good + good + good, ":2: apps must be a list of exactly 3 apps"},
        {"apps: [\n", ":2: "},  // the parser's own message, at its line
        {"- one\n- two\n", ":1: the list must be a map with apps:"},
        {"apps:\n" + good + good + good + "extra: 1\n", ":5: unknown key \"extra\""},
        {"apps:\n  - {name: A, picture: drum.svg, store: \"ftp://x.org/\"}\n" + good +
             "  - {name: C, picture: nowhere.svg, store: \"https://x.org/c\"}\n",
         ":2: the store address"},
    };
    for (const Case& c : cases) {
        const QString list = dir.filePath("apps.yaml");
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(c.text));
        f.close();
        const ToolRun r = promo(list, dir.filePath("site"));
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_NE(r.err.find(list.toStdString() + c.fault), std::string::npos) << c.text << "\n" << r.err;
    }
    EXPECT_FALSE(QDir(dir.filePath("site")).exists());
    // The last case has two faulty entries: both are named.
    const ToolRun r = promo(dir.filePath("apps.yaml"), dir.filePath("site"));
    EXPECT_NE(r.err.find(":4: cannot read the picture"), std::string::npos) << r.err;

    EXPECT_EQ(promo(dir.filePath("none.yaml"), dir.filePath("site")).exitCode, 1);
    for (const QStringList& args :
         {QStringList{}, QStringList{"only.yaml"}, QStringList{"--link-hosts=localhost", "a.yaml", "site"}}) {
        QProcess bare;
        bare.start(QString(TT_BUILD_DIR) + "/tools/promo/tunetoy-promo", args);
        ASSERT_TRUE(bare.waitForFinished(30000));
        EXPECT_EQ(bare.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(bare.readAllStandardError().contains(
            "usage: tunetoy-promo [--link-hosts=HOST,...] LIST.yaml FOLDER"))
            << args.join(' ').toStdString();
    }
    // The default hosts are the store's own: a list of example.org stores is refused without the flag.
    QFile f(dir.filePath("apps.yaml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromStdString("apps:\n" + good + good + good));
    f.close();
    const ToolRun byDefault = promo(dir.filePath("apps.yaml"), dir.filePath("site"), {});
    EXPECT_EQ(byDefault.exitCode, 1);
    EXPECT_NE(byDefault.err.find(":2: the store address"), std::string::npos) << byDefault.err;
    EXPECT_EQ(promo(dir.filePath("apps.yaml"), dir.filePath("site")).exitCode, 0);
}

}  // namespace
}  // namespace tt
