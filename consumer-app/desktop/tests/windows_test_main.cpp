#include <QApplication>
#include <gtest/gtest.h>

// The tray's menu is a widget, so the program holds a QApplication (offscreen under Wine).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
