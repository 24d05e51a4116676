// tunetoy-promo: the folder it writes is what the exit panel reads, and a bad list is refused with
// one "file:line: what" for each fault and nothing written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/display/text_field.h"
#include "platform/net/download_limits.h"
#include "platform/net/picture_decoder.h"

namespace tt {
namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

ToolRun promo(const QString& list, const QString& folder) {
    QProcess p;
    p.start(QString(TT_BUILD_DIR) + "/tools/promo/tunetoy-promo", {list, folder});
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
    const ToolRun r = promo(QString(TT_TEST_FIXTURES) + "/promo/apps.yaml", site);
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
        const QImage decoded = decodePicture(picture, DownloadLimits().maxImageSide, error);
        ASSERT_FALSE(decoded.isNull()) << error;
        EXPECT_EQ(decoded.size(), QSize(300, 200));
        EXPECT_EQ(picture.left(2), QByteArray("\xFF\xD8")) << "a JPEG";
    }
    EXPECT_NE(r.out.find("slot 3: Drum time -> drive/6.txt, drive/6.jpg"), std::string::npos) << r.out;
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
    QProcess bare;
    bare.start(QString(TT_BUILD_DIR) + "/tools/promo/tunetoy-promo", {});
    ASSERT_TRUE(bare.waitForFinished(30000));
    EXPECT_EQ(bare.exitCode(), 2);
    EXPECT_TRUE(bare.readAllStandardError().startsWith("usage: tunetoy-promo LIST.yaml FOLDER"));
}

}  // namespace
}  // namespace tt
