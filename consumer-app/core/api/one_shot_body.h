#pragma once

#include <QByteArray>
#include <QIODevice>

namespace vell {

// A request body that can be read once and never rewound. The network layer rewinds the body
// before it sends a request again on its own (after a connection closed with no answer byte);
// a body that refuses to rewind turns that resend into a failure of the exchange, so the service
// receives exactly one copy. Requests without a body carry an empty one for the same reason.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes);

    bool isSequential() const override { return false; }
    qint64 size() const override { return _bytes.size(); }
    bool reset() override { return false; }
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray _bytes;
};

} // namespace vell
