#include <QGuiApplication>
#include <gtest/gtest.h>

// The font and the colour scheme need the application object of a window program.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
