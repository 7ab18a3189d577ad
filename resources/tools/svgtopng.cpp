// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG file to square PNGs with Qt's own SVG renderer, the same
// renderer the editor uses, so the shipped bitmaps match the toolbar.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4 || (argc % 2) != 0) {
        std::fprintf(stderr, "usage: svgtopng IN.svg SIZE OUT.png [SIZE OUT.png ...]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svgtopng: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int nSize = QString::fromLatin1(argv[i]).toInt();
        if (nSize <= 0 || nSize > 4096) {
            std::fprintf(stderr, "svgtopng: bad size %s\n", argv[i]);
            return 2;
        }
        // Non-square artwork (the splash picture) keeps its aspect: SIZE is its width.
        const QSize sizeDefault = renderer.defaultSize();
        const int nHeight = sizeDefault.width() > 0 ? nSize * sizeDefault.height() / sizeDefault.width() : nSize;
        QImage image(nSize, nHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "svgtopng: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
