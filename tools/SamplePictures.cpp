/*
 * Paints the item pictures and the banner into images in memory; saving them is left to the
 * caller. An item picture is an outline built as a path inside a square box and filled with the
 * item's colour, with the short description below it. The banner is layered from back to front:
 * gradient, frame, stem, name. In both, the text is measured with the same box and flags it is
 * then drawn with, so the size found to fit holds for the painting.
 */
#include "tools/SamplePictures.h"

#include <cmath>
#include <numbers>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// 15 twips a pixel: the boxes measured in pixels, less the picture box's border.
constexpr int kItemWidth = 72;
constexpr int kItemHeight = 104;
// The banner takes its whole box, with nothing off for a border: 3015 / 15 = 201 and 915 / 15 =
// 61.
constexpr int kBannerWidth = 201;
constexpr int kBannerHeight = 61;

// Walks 2 * points corners, outer and inner in turn. The first angle is -90 degrees, which is
// straight up because y grows downwards. With 5 points a corner comes every 36 degrees, and a box
// 52 wide gives the radii 26 and 11.7. Only the width sets the radius, so the box should be
// square.
QPainterPath starPath(const QRectF& box, int points) {
    QPainterPath path;
    const QPointF centre = box.center();
    const double outer = box.width() / 2;
    const double inner = outer * 0.45;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF p(centre.x() + radius * std::cos(angle),
                        centre.y() + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

QPainterPath shapePath(PictureShape shape, const QRectF& box) {
    QPainterPath path;
    switch (shape) {
        case PictureShape::Circle:
            path.addEllipse(box);
            break;
        case PictureShape::Square:
            path.addRoundedRect(box.adjusted(4, 4, -4, -4), 5, 5);
            break;
        case PictureShape::Triangle:
            path.moveTo(box.center().x(), box.top());
            path.lineTo(box.bottomRight());
            path.lineTo(box.bottomLeft());
            path.closeSubpath();
            break;
        case PictureShape::Diamond:
            path.moveTo(box.center().x(), box.top());
            path.lineTo(box.right(), box.center().y());
            path.lineTo(box.center().x(), box.bottom());
            path.lineTo(box.left(), box.center().y());
            path.closeSubpath();
            break;
        case PictureShape::Star:
            path = starPath(box, 5);
            break;
        case PictureShape::Cup: {
            // In the item picture's box, x 10 to 62, the body spans x 16 to 46; the handle then
            // reaches x 60 and stays inside.
            const QRectF body = box.adjusted(6, 8, -16, -2);
            path.addRoundedRect(body, 4, 4);
            QPainterPath handle;
            handle.addEllipse(QRectF(body.right() - 6, body.top() + 8, 20, body.height() - 20));
            QPainterPath hole;
            hole.addEllipse(QRectF(body.right() - 1, body.top() + 13, 10, body.height() - 30));
            // The hole is cut from the handle before the union: it starts one pixel inside the
            // body and would otherwise nick the cup's wall.
            path = path.united(handle.subtracted(hole));
            break;
        }
        case PictureShape::Leaf: {
            const QPointF stem = box.bottomLeft() + QPointF(4, -4);
            const QPointF tip = box.topRight() + QPointF(-4, 4);
            path.moveTo(stem);
            // Both control points lie on one corner, which pulls the edge towards it; the second
            // curve bulges the opposite way and ends at the stem, closing the outline.
            path.cubicTo(box.topLeft(), box.topLeft(), tip);
            path.cubicTo(box.bottomRight(), box.bottomRight(), stem);
            break;
        }
        case PictureShape::Bar:
            path.addRoundedRect(box.adjusted(box.width() * 0.32, 0, -box.width() * 0.32, 0), 4, 4);
            break;
    }
    return path;
}

// The largest font of the family, up to maxPixels, in which text fits the box.
QFont fittingFont(QFont font, int maxPixels, const QRect& box, int flags, const QString& text) {
    // The smallest size tried is 7: a text too large even for that is returned at 7 pixels and
    // does not fit.
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height()) {
            break;
        }
    }
    return font;
}

}  // namespace

QImage drawItemPicture(const SampleItem& item) {
    QImage image(kItemWidth, kItemHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the shape and label leave much of the area unpainted.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor colour(item.colour);
    const QRectF shapeBox(10, 6, kItemWidth - 20, kItemWidth - 20);
    // The light centre lies 10 pixels up and left of the middle, so the shape looks lit from that
    // corner.
    QRadialGradient fill(shapeBox.center() - QPointF(10, 10), shapeBox.width());
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour);
    painter.setBrush(fill);
    painter.setPen(QPen(colour.darker(170), 1.5));
    painter.drawPath(shapePath(item.shape, shapeBox));

    // The label covers y 64 to 102, starting 6 pixels below the shape's box, which ends at 58.
    const QRect label(2, kItemWidth - 8, kItemWidth - 4, kItemHeight - kItemWidth + 6);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    painter.setFont(fittingFont(font, 12, label, flags, item.shortDescription));
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(label, flags, item.shortDescription);
    return image;
}

QImage drawBanner() {
    QImage image(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, kBannerHeight);
    sky.setColorAt(0, QColor(28, 76, 48));
    sky.setColorAt(1, QColor(12, 40, 24));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QPen(QColor(200, 170, 90), 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixels put the one-pixel pen on pixel centres; on whole coordinates antialiasing
    // would smear the frame over two rows.
    painter.drawRect(QRectF(2.5, 2.5, kBannerWidth - 5, kBannerHeight - 5));

    // A thorny stem under the name.
    const double stemY = kBannerHeight - 13.5;
    painter.setPen(QPen(QColor(140, 190, 110), 1.5));
    painter.drawLine(QPointF(22, stemY), QPointF(kBannerWidth - 22, stemY));
    painter.setBrush(QColor(140, 190, 110));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        // Thorns stand 19 pixels apart from x 34 to 167, within the stem's 22 to 179, pointing up
        // and down in turn.
        const double x = 34 + i * 19;
        const double up = i % 2 == 0 ? -5 : 5;
        const QPointF thorn[3] = {{x - 3, stemY}, {x + 3, stemY}, {x + 4, stemY + up}};
        painter.drawPolygon(thorn, 3);
    }

    const QString name = QStringLiteral("Thornvale");
    const QRect textBox(8, 4, kBannerWidth - 16, kBannerHeight - 20);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    // Set before the fitting, so that the wider spacing is measured too.
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    painter.setFont(fittingFont(font, 34, textBox, Qt::AlignCenter, name));
    // The shadow goes down first, shifted by (1, 2), and the light text then covers most of it.
    painter.setPen(QColor(0, 0, 0, 150));
    painter.drawText(textBox.translated(1, 2), Qt::AlignCenter, name);
    painter.setPen(QColor(246, 236, 200));
    painter.drawText(textBox, Qt::AlignCenter, name);
    return image;
}
