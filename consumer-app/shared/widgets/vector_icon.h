#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QSvgRenderer>
#include <QtQml/qqmlregistration.h>

namespace vell {

// One of the app's icons ("outlined/home", "filled/check_circle", …), drawn in one colour at
// `size`, centred in the item. The icon files are black shapes; the colour replaces their black.
class VectorIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    // False when no icon of that name ships with the app.
    Q_PROPERTY(bool valid READ valid NOTIFY nameChanged)

public:
    explicit VectorIcon(QQuickItem* parent = nullptr);

    QString name() const { return _name; }
    void setName(const QString& name);
    QColor color() const { return _color; }
    void setColor(const QColor& color);
    qreal size() const { return _size; }
    void setSize(qreal size);
    bool valid() const { return _renderer.isValid(); }

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void sizeChanged();

private:
    QString _name;
    QColor _color = Qt::black;
    qreal _size = 24;
    QSvgRenderer _renderer;
};

} // namespace vell
