#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vell {

// What a location's flag box shows for a catalog country code: one of the shipped flag images
// (asset set, label empty) or a label (two capital letters, or "?" for anything else).
struct FlagFace {
    QString asset;
    QString label;

    bool operator==(const FlagFace&) const = default;
};

FlagFace flagFace(const QString& countryCode);

// The flag box itself: the fill, the image scaled to cover the box and cropped, clipped to the
// rounded shape, and the border drawn over it. The label is drawn by the QML component.
class CountryFlagBox : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString countryCode READ countryCode WRITE setCountryCode NOTIFY faceChanged)
    Q_PROPERTY(QString asset READ asset NOTIFY faceChanged)
    Q_PROPERTY(QString label READ label NOTIFY faceChanged)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY lookChanged)

public:
    explicit CountryFlagBox(QQuickItem* parent = nullptr);

    QString countryCode() const { return _countryCode; }
    void setCountryCode(const QString& code);
    QString asset() const { return _face.asset; }
    QString label() const { return _face.label; }
    QColor fill() const { return _fill; }
    void setFill(const QColor& fill);
    QColor borderColor() const { return _borderColor; }
    void setBorderColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void faceChanged();
    void lookChanged();

private:
    QString _countryCode;
    FlagFace _face = flagFace(QString());
    QImage _image;
    QColor _fill;
    QColor _borderColor;
};

} // namespace vell
