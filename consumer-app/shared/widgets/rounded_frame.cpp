/*
 * Implements RoundedFrame's setters and painting. Each setter returns early on an unchanged value;
 * otherwise it goes through _changed, which emits the one shared changed signal and schedules a
 * repaint.
 */
#include "rounded_frame.h"

#include <QPainter>
#include <QPainterPath>

namespace vell {

RoundedFrame::RoundedFrame(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundedFrame::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, _radius)) return;
    _radius = radius;
    _changed();
}

void RoundedFrame::setBackdrop(const QColor& color) {
    if (color == _backdrop) return;
    _backdrop = color;
    _changed();
}

void RoundedFrame::setBorderColor(const QColor& color) {
    if (color == _borderColor) return;
    _borderColor = color;
    _changed();
}

void RoundedFrame::setBorderWidth(qreal width) {
    if (qFuzzyCompare(width, _borderWidth)) return;
    _borderWidth = width;
    _changed();
}

void RoundedFrame::_changed() {
    emit changed();
    update();
}

void RoundedFrame::paint(QPainter* painter) {
    const QRectF box = boundingRect();
    if (box.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRect(box);
    QPainterPath inside;
    inside.addRoundedRect(box, _radius, _radius);
    // Paints only the area between the box and its rounded shape. The content under the frame
    // stays visible, and the backdrop colour hides its corners.
    painter->fillPath(corners.subtracted(inside), _backdrop);
    // A border width of zero or less, the default, draws no border.
    if (_borderWidth <= 0) return;
    // Insets the stroke by half its width, as the flag box does, so the border stays inside the
    // item.
    const qreal inset = _borderWidth / 2;
    painter->setPen(QPen(_borderColor, _borderWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), _radius - inset,
                             _radius - inset);
}

} // namespace vell
