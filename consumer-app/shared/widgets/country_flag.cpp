/*
 * Decides what a country's flag box shows and paints it. flagFace maps a code to either a shipped
 * flag asset or a fallback label. CountryFlagBox recomputes that face and reloads the image only
 * when its code actually changes. paint then draws the fill, the cropped image and the border, in
 * that order.
 */
#include "country_flag.h"

#include "asset_paths.h"
#include "widget_texts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace vell {

namespace {

// The codes that have a shipped image; any other code gets a label, even a real country.
constexpr std::array<const char*, 8> kFlagCodes{"IN", "SG", "DE", "GB", "US", "AU", "NL", "CA"};
constexpr qreal kRadius = 6;
constexpr qreal kBorderWidth = 1;

bool twoCapitalLetters(const QString& code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

} // namespace

FlagFace flagFace(const QString& countryCode) {
    // Uppercasing first lets "gb" match "GB"; the asset name is lowercased again, giving
    // "assets/flags/gb.png".
    const QString code = countryCode.toUpper();
    for (const char* flag : kFlagCodes)
        if (code == QLatin1String(flag))
            return {QStringLiteral("assets/flags/") + code.toLower() + QStringLiteral(".png"), {}};
    // "fr" becomes the label "FR"; "usa", an empty code or "g1" get the unknown-country text.
    return {{}, twoCapitalLetters(code) ? code : QString::fromUtf8(texts::kUnknownCountry)};
}

CountryFlagBox::CountryFlagBox(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void CountryFlagBox::setCountryCode(const QString& code) {
    if (code == _countryCode) return;
    _countryCode = code;
    _face = flagFace(code);
    // The face's asset is module-relative, so it needs the resource prefix before loading. Without
    // a flag the image stays null and paint skips drawing it.
    _image = _face.asset.isEmpty() ? QImage() : QImage(assetPath(_face.asset));
    emit faceChanged();
    update();
}

void CountryFlagBox::setFill(const QColor& fill) {
    if (fill == _fill) return;
    _fill = fill;
    emit lookChanged();
    update();
}

void CountryFlagBox::setBorderColor(const QColor& color) {
    if (color == _borderColor) return;
    _borderColor = color;
    emit lookChanged();
    update();
}

void CountryFlagBox::paint(QPainter* painter) {
    const QRectF box = boundingRect();
    if (box.isEmpty()) return;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    // Filling first keeps the rounded box coloured behind a transparent or unloaded image.
    painter->fillPath(shape, _fill);
    if (!_image.isNull()) {
        // Cover: the image keeps its proportions, fills the box and the overflow is cropped.
        QSizeF scaled = QSizeF(_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), scaled);
        target.moveCenter(box.center());
        painter->save();
        painter->setClipPath(shape);
        painter->drawImage(target, _image);
        painter->restore();
    }
    // Insetting by half the pen width keeps the whole stroke inside the bounds. With the 1-unit
    // pen each side moves in 0.5 and the radius drops to 5.5, so the stroke follows the fill's
    // curve.
    const qreal inset = kBorderWidth / 2;
    painter->setPen(QPen(_borderColor, kBorderWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), kRadius - inset,
                             kRadius - inset);
}

} // namespace vell
