/*
 * Starts a private dbus-daemon from a generated config in a temporary folder and exposes its
 * address for tests to connect to. The bus has no service activation and lets any name be owned.
 * The constructor blocks until the daemon prints its address, and throws if the config cannot be
 * written or the daemon does not start within five seconds. The destructor kills the daemon and
 * waits for it to end; copying is deleted because one object owns the process.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>

namespace vell::test {

// A D-Bus daemon of the test's own that activates nothing, so a real service installed here can
// never answer instead of a test's stand-in. Ended with the object.
class PrivateBus {
public:
    PrivateBus() {
        const QString config = _dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write bus.conf");
        // %1 becomes the temporary folder, so the bus socket is created there and removed with it.
        file.write(QString::fromUtf8(kConfig).arg(_dir.path()).toUtf8());
        file.close();
        _daemon.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        if (!_daemon.waitForStarted(5000) || !_daemon.waitForReadyRead(5000))
            throw std::runtime_error("dbus-daemon did not start");
        // --print-address makes the first output line the bus address; trimmed drops its line
        // ending.
        _address = QString::fromUtf8(_daemon.readLine().trimmed());
    }
    ~PrivateBus() {
        _daemon.kill();
        _daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return _address; }

private:
    static constexpr char kConfig[] =
        R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

    QTemporaryDir _dir;
    QProcess _daemon;
    QString _address;
};

} // namespace vell::test
