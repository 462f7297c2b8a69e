#include "vector_icon.h"

#include "asset_paths.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

namespace vell {

VectorIcon::VectorIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setImplicitSize(_size, _size);
    setAntialiasing(true);
}

void VectorIcon::setName(const QString& name) {
    if (name == _name) return;
    _name = name;
    _renderer.load(iconAssetPath(name));
    emit nameChanged();
    update();
}

void VectorIcon::setColor(const QColor& color) {
    if (color == _color) return;
    _color = color;
    emit colorChanged();
    update();
}

void VectorIcon::setSize(qreal size) {
    if (qFuzzyCompare(size, _size)) return;
    _size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
    update();
}

// The icon is drawn at its size, centred in the item: an item stretched by its parent (a
// button's content item) leaves the icon as large as it was asked to be.
void VectorIcon::paint(QPainter* painter) {
    const qreal side = std::min({_size, width(), height()});
    if (!_renderer.isValid() || side <= 0) return;
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QImage image((target.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHint(QPainter::Antialiasing);
        _renderer.render(&shape);
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(image.rect(), _color);
    }
    painter->drawImage(target, image);
}

} // namespace vell
