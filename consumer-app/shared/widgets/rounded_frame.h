#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vell {

// Laid over a card's content: paints the corners outside the rounded shape in the colour of
// what the card sits on, and the border on top. This clips the content to the rounded shape
// without a shader, which the software renderer does not have.
class RoundedFrame : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor backdrop READ backdrop WRITE setBackdrop NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY changed)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY changed)

public:
    explicit RoundedFrame(QQuickItem* parent = nullptr);

    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    QColor backdrop() const { return _backdrop; }
    void setBackdrop(const QColor& color);
    QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor& color);
    qreal borderWidth() const { return _borderWidth; }
    void setBorderWidth(qreal width);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    void _changed();

    qreal _radius = 0;
    QColor _backdrop;
    QColor _borderColor;
    qreal _borderWidth = 0;
};

} // namespace vell
