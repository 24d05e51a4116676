#pragma once

#include <string>

#include <QImage>

namespace tt::test {

// Compares an image with tests/render/golden/NAME.png: a pixel differs when one of its channels
// is off by more than `tolerance`; the test fails when more than `maxShare` of the pixels differ.
// With TT_UPDATE_GOLDENS=1 the golden is written instead. On a mismatch the drawn image is saved
// beside the build as test-output/NAME.png.
void expectGolden(const QImage& image, const std::string& name, int tolerance = 24, double maxShare = 0.004);

// The asset folder of the build (fonts, icons), and a picture of tests/fixtures/pictures as content
// names it (relative to the fixtures, the asset folder of the test content).
std::string assetDir();
std::string renderFixture(const std::string& name);

}  // namespace tt::test
