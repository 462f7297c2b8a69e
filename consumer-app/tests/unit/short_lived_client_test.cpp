#include <QProcess>
#include <gtest/gtest.h>

// A client program that ends right after its exchanges exits cleanly, every time: the network
// thread's last clean-up, which can still run after the thread was waited for, does not meet the
// process's exit. A run that hangs or crashes shows a race, so the program is run many times.
TEST(ShortLivedClient, ExitsCleanlyEveryTime) {
    for (int run = 0; run < 40; ++run) {
        QProcess client;
        client.start(QStringLiteral(VELL_SHORT_LIVED_CLIENT), {});
        ASSERT_TRUE(client.waitForFinished(60'000)) << "run " << run << " did not end";
        ASSERT_EQ(client.exitStatus(), QProcess::NormalExit)
            << "run " << run << ": " << client.readAllStandardError().toStdString();
        ASSERT_EQ(client.exitCode(), 0)
            << "run " << run << ": " << client.readAllStandardError().toStdString();
    }
}
