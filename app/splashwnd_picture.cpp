// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up picture: a grey panel with a large knot on the left, drawn
// by the knot renderer, a raised caption, the version line and a notice.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "app/splashwnd.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "render/knotpicture.h"

namespace {

const QColor kPanel(192, 192, 192);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDark(64, 64, 64);

constexpr int kMargin = 14;
constexpr int kKnotSize = 262; // the knot's square, in logical pixels
constexpr int kNoticeTop = kMargin + kKnotSize + 10;

void DrawBevel(QPainter& p, const QRect& r, bool raised)
{
    p.setPen(raised ? kLight : kShadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? kShadow : kLight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// An evenly woven plait: every vertex a crossing, on a document of its own
// whose generator is fed fixed seed material, so the picture never changes.
QImage RenderSplashKnot(int pixels)
{
    CKnotRandom::Environment fixed;
    fixed.clock = [] { return time_t(0); };
    fixed.listDirectory = [](std::vector<std::string>& names) {
        names = {".", ".."};
        return true;
    };
    // The picture's document must not move the shared random source: the
    // first knot of a session is the one any new document would get.
    const uint32_t shared = SharedRandom::State();
    CPlexoraDoc doc(&fixed);
    SharedRandom::Seed(shared);
    // The start vertex of the search's grid may lie outside the smaller one.
    doc.FillGrid(6, 6, VS_CROSSING, 1, 1);
    doc.SetFrameSize(pixels, pixels);
    doc.SetThickness(1.25);
    doc.SetEdgeColor(MakeRGB(32, 24, 16));
    doc.SetFrameColor(MakeRGB(kPanel.red(), kPanel.green(), kPanel.blue()));
    const COLORREF palette[] = {MakeRGB(196, 148, 32), MakeRGB(150, 36, 44), MakeRGB(24, 104, 116),
                                MakeRGB(40, 60, 140), MakeRGB(64, 128, 56)};
    for (int i = 0; i < MAX_BANDS; ++i)
        doc.SetBandColor(i, palette[i % 5]);

    CKnotPicture picture;
    if (!picture.CreateImage(pixels, pixels))
        return QImage();
    picture.RenderKnot(doc);
    return picture.Image();
}

// Text in the panel's colour with a light edge above left and a shadow
// below right, so it stands out of the panel.
void DrawRaisedText(QPainter& p, const QRect& box, const QString& text, const QColor& face)
{
    p.setPen(kLight);
    p.drawText(box.translated(-1, -1), Qt::AlignCenter, text);
    p.drawText(box.translated(-2, -2), Qt::AlignCenter, text);
    p.setPen(kDark);
    p.drawText(box.translated(2, 2), Qt::AlignCenter, text);
    p.setPen(kShadow);
    p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(face);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

QImage CSplashWnd::CreatePicture(qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image(QSize(kWidth, kHeight) * ratio, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(kPanel);

    QPainter p(&image);
    const QRect whole(0, 0, kWidth, kHeight);
    DrawBevel(p, whole.adjusted(0, 0, -1, -1), true);
    DrawBevel(p, whole.adjusted(1, 1, -2, -2), true);

    // The knot, rendered at the device's own resolution, in a sunken well.
    const QRect knot(kMargin, kMargin, kKnotSize, kKnotSize);
    const QImage knotImage = RenderSplashKnot(int(kKnotSize * ratio));
    if (!knotImage.isNull())
        p.drawImage(knot, knotImage);
    DrawBevel(p, knot.adjusted(-2, -2, 1, 1), false);

    // Caption and version in the right-hand column.
    p.setRenderHint(QPainter::TextAntialiasing);
    const int columnLeft = knot.right() + kMargin;
    const QRect column(columnLeft, kMargin, kWidth - kMargin - columnLeft, kKnotSize);
    QFont caption(QStringLiteral("DejaVu Serif"));
    caption.setPixelSize(52);
    caption.setBold(true);
    p.setFont(caption);
    const QRect captionBox(column.left(), column.top() + 70, column.width(), 70);
    DrawRaisedText(p, captionBox, QStringLiteral("Plexora"), QColor(176, 176, 184));

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(Qt::black);
    p.drawText(QRect(column.left(), captionBox.bottom() + 8, column.width(), 24), Qt::AlignCenter,
               QStringLiteral("Version 2.0 (beta)"));

    // The notice along the bottom, under an etched line.
    p.setPen(kShadow);
    p.drawLine(kMargin, kNoticeTop, kWidth - kMargin - 1, kNoticeTop);
    p.setPen(kLight);
    p.drawLine(kMargin, kNoticeTop + 1, kWidth - kMargin - 1, kNoticeTop + 1);
    line.setPixelSize(12);
    p.setFont(line);
    p.setPen(kDark);
    p.drawText(QRect(kMargin, kNoticeTop + 2, kWidth - 2 * kMargin, kHeight - kNoticeTop - 4), Qt::AlignCenter,
               QStringLiteral("Interlaced knotwork editor. Press any key or click to begin."));
    return image;
}
