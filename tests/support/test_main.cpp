#include <gtest/gtest.h>

#include <QGuiApplication>

// Every test binary runs inside a headless Qt application (fonts, images, text documents).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
