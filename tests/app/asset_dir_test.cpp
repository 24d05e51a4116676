// The app finds its data beside its binary in a build tree and under ../share/tunetoy once
// installed, wherever the installed tree was moved.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "app/asset_dir.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

TEST(AssetDir, BuildTreeFirstThenInstalledTreeThenTheBuildTreeName) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const fs::path root(tmp.path().toStdString());
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    EXPECT_EQ(findAssetDir(bin.string()), (bin / "assets").string());  // nothing yet: named for the message

    fs::create_directories(root / "share" / "tunetoy" / "content");
    EXPECT_EQ(findAssetDir(bin.string()), (root / "share" / "tunetoy").string());

    fs::create_directories(bin / "assets" / "content");
    EXPECT_EQ(findAssetDir(bin.string()), (bin / "assets").string());
}

}  // namespace
}  // namespace tt
