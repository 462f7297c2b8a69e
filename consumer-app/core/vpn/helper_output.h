#pragma once

#include "vpn/line_splitter.h"
#include "wakeup.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QProcess>
#include <QString>

#include <chrono>

namespace vell {

// The helper's standard output as lines, read as it arrives so that the process never buffers
// more than one read of it. Strict UTF-8 is left to the JSON decoder of each line, which refuses
// malformed bytes. Destroying the reader cancels it.
class HelperOutput : public QObject {
public:
    explicit HelperOutput(QProcess& process);

    // The next line. Fails with a TimeoutError when none arrives within the limit, a StateError
    // "Tunnel helper stopped" when the output ended first, a FormatError when the helper wrote
    // more than the held-output limit without taking turns, and a TransportError when the
    // helper could not be started.
    QCoro::Task<QByteArray> next(std::chrono::milliseconds limit);

private:
    void _read();
    void _end();

    QProcess& _process;
    LineSplitter _splitter;
    Wakeup _wakeup;
    bool _ended = false;
    bool _overflowed = false;
    QString _startFailure;
};

} // namespace vell
