/*
 * Loads a legal document from the assets into blocks for QML. reload clears the blocks, marks the
 * text Loading and defers the read to the event loop. _finish then reads the file, parses it with
 * legalBlocks and marks it Ready or Failed. Each change is signalled through loadChanged.
 */
#include "legal_text.h"

#include "asset_paths.h"

#include <QFile>
#include <QTimer>
#include <QVariantMap>

namespace vell {

namespace {

// Paragraphs, and any value outside the listed kinds, map to "paragraph".
QString kindName(LegalBlock::Kind kind) {
    switch (kind) {
    case LegalBlock::Kind::largeHeading:
        return QStringLiteral("largeHeading");
    case LegalBlock::Kind::heading:
        return QStringLiteral("heading");
    case LegalBlock::Kind::paragraph:
        break;
    }
    return QStringLiteral("paragraph");
}

} // namespace

void LegalText::setAssetPath(const QString& path) {
    if (path == _assetPath) return;
    _assetPath = path;
    emit assetPathChanged();
    reload();
}

void LegalText::reload() {
    // Each reload takes a new number, and a pending finish for an older number returns at once, so
    // only the latest path is read.
    const quint64 load = ++_load;
    _status = Loading;
    _blocks.clear();
    emit loadChanged();
    // The read waits for the next event-loop turn, so QML sees the Loading state and the cleared
    // blocks first.
    QTimer::singleShot(0, this, [this, load] { _finish(load); });
}

void LegalText::_finish(quint64 load) {
    if (load != _load) return;
    QFile file(vell::assetPath(_assetPath));
    // An empty path, or a file that cannot be opened, marks the load Failed with no blocks.
    if (_assetPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        _status = Failed;
        emit loadChanged();
        return;
    }
    for (const LegalBlock& block : legalBlocks(QString::fromUtf8(file.readAll())))
        _blocks.append(QVariantMap{{QStringLiteral("kind"), kindName(block.kind)},
                                   {QStringLiteral("text"), block.text}});
    _status = Ready;
    emit loadChanged();
}

} // namespace vell
