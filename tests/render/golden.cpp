/*
 * Checks drawn images against stored PNGs and builds the paths that rendering tests use. Both
 * images are brought to the same 32-bit format before their pixels are read. An environment
 * variable decides whether the drawing replaces the stored file, with nothing compared, or is
 * checked for a readable golden, then size, then pixels.
 */
#include "golden.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QDir>

namespace tt::test {

std::string assetDir() { return TT_TEST_ASSET_DIR; }

std::string renderFixture(const std::string& name) { return "pictures/" + name; }

void expectGolden(const QImage& image, const std::string& name, int tolerance, double maxShare) {
    const QString path = QString::fromStdString(std::string(TT_RENDER_TEST_DIR) + "/golden/" + name + ".png");
    const QImage drawn = image.convertToFormat(QImage::Format_ARGB32);
    const char* update = std::getenv("TT_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(drawn.save(path)) << "cannot write " << path.toStdString();
        return;
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_ARGB32);
    // Runs only when an assertion below fails, as GoogleTest evaluates a streamed message only
    // then; a passing comparison writes no file.
    auto keep = [&] {
        QDir().mkpath(TT_TEST_OUTPUT_DIR);
        const std::string out = std::string(TT_TEST_OUTPUT_DIR) + "/" + name + ".png";
        drawn.save(QString::fromStdString(out));
        return out;
    };
    ASSERT_FALSE(golden.isNull()) << "no golden " << path.toStdString() << " (TT_UPDATE_GOLDENS=1 writes it); drawn: "
                                  << keep();
    // Must return before the loops, which index the golden's rows by the drawn image's width and
    // height.
    ASSERT_EQ(golden.size(), drawn.size()) << name;
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                    std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            worst = std::max(worst, d);
            if (d > tolerance) ++differing;
        }
    }
    // The divisor is not zero, as the golden is not null and has the same size. For 100 x 100
    // pixels and a `maxShare` of 0.004, 40 differing pixels pass and 41 fail.
    const double share = static_cast<double>(differing) / (static_cast<double>(drawn.width()) * drawn.height());
    EXPECT_LE(share, maxShare) << name << ": " << differing << " pixels differ (worst by " << worst
                               << "); drawn: " << keep();
}

}  // namespace tt::test
