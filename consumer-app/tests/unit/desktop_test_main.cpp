#include "desktop_services.h"
#include "private_bus.h"

#include "single_instance.h"

#include <QApplication>
#include <QSocketNotifier>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace vell::test {
DesktopServices* desktopServices = nullptr;
QString busAddress;
} // namespace vell::test

namespace {

// A second process for the single-instance tests: claims the place named by the variable, says
// how it went, and as the first instance prints "show" for every request until its input closes.
int runInstanceProbe(int argc, char** argv, const QString& base) {
    QCoreApplication app(argc, argv);
    vell::SingleInstance instance(
        {base + QStringLiteral(".lock"), base + QStringLiteral(".socket")});
    const auto claim = instance.claim(std::chrono::milliseconds(3000));
    std::printf("%s\n", claim == vell::SingleInstance::Claim::first        ? "first"
                        : claim == vell::SingleInstance::Claim::handedOver ? "handedOver"
                        : claim == vell::SingleInstance::Claim::unanswered ? "unanswered"
                                                                           : "unusable");
    std::fflush(stdout);
    if (claim != vell::SingleInstance::Claim::first) return 0;
    QObject::connect(&instance, &vell::SingleInstance::showRequested, [] {
        std::printf("show\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) app.quit();
    });
    return app.exec();
}

} // namespace

// The tray needs a QApplication (its menu is a widget) on a real display, and Qt decides once
// per process whether the desktop hosts tray icons: the private session bus with its stand-in
// watcher and notification service is in place before anything asks.
int main(int argc, char** argv) {
    const QString probe = qEnvironmentVariable("VELL_INSTANCE_PROBE");
    if (!probe.isEmpty()) return runInstanceProbe(argc, argv, probe);
    ::testing::InitGoogleTest(&argc, argv);
    vell::test::PrivateBus bus;
    vell::test::busAddress = bus.address();
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    QApplication app(argc, argv);
    auto services = std::make_unique<vell::test::DesktopServices>(bus.address());
    vell::test::desktopServices = services.get();
    const int result = RUN_ALL_TESTS();
    services.reset();
    return result;
}
