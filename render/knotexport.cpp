// Export renders: the view's RenderKnot onto an image with options, an SVG
// generator per group, and a PDF writer.
#include "render/knotexport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <memory>
#include <new>
#include <vector>

#include "model/plexoradoc.h"
#include "render/knotpicture.h"

namespace {

// One QSvgGenerator per group. Qt's generator writes an SVG Tiny 1.2 file
// with its size in millimetres and no way to name a group, so only the
// drawing between its <defs> and </svg> is kept; the document around it
// is written here.
class CSvgGroups : public CDrawGroupSink {
public:
    CSvgGroups(int width, int height) : m_nWidth(width), m_nHeight(height) {}

    QPaintDevice* NextGroup(const QString& id) override
    {
        auto group = std::make_unique<Group>();
        group->id = id;
        group->buffer.setBuffer(&group->bytes);
        group->generator.setOutputDevice(&group->buffer);
        group->generator.setSize(QSize(m_nWidth, m_nHeight));
        group->generator.setViewBox(QRect(0, 0, m_nWidth, m_nHeight));
        m_groups.push_back(std::move(group));
        return &m_groups.back()->generator;
    }

    // Call once the surface has ended its painter.
    QByteArray Document(const QString& title, bool smooth) const
    {
        QByteArray out;
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
        // The exact picture has hard pixel edges; asking the viewer for the
        // same keeps one-pixel borders from blending into their neighbours.
        // The shapes are the same either way.
        if (!smooth)
            out += " shape-rendering=\"crispEdges\"";
        out += " width=\"" + QByteArray::number(m_nWidth) + "\" height=\"" + QByteArray::number(m_nHeight) +
               "\" viewBox=\"0 0 " + QByteArray::number(m_nWidth) + " " + QByteArray::number(m_nHeight) + "\">\n";
        if (!title.isEmpty())
            out += "<title>" + title.toHtmlEscaped().toUtf8() + "</title>\n";
        for (const auto& group : m_groups) {
            const QByteArray& svg = group->bytes;
            const qsizetype defs = svg.indexOf("</defs>");
            const qsizetype end = svg.lastIndexOf("</svg>");
            if (defs < 0 || end < defs)
                return QByteArray();
            const qsizetype start = defs + 7;
            QByteArray body = svg.mid(start, end - start).trimmed();
            // Text attributes of every state group (no text is drawn; the
            // size -1 is not valid SVG 1.1) and Tiny 1.2's vector-effect.
            body.replace("font-family=\"\" font-size=\"-1\" font-weight=\"400\" font-style=\"normal\" \n", "");
            body.replace(" vector-effect=\"none\"", "");
            out += "<g id=\"" + group->id.toHtmlEscaped().toUtf8() + "\">";
            out += body;
            out += "\n</g>\n";
        }
        out += "</svg>\n";
        return out;
    }

private:
    struct Group {
        QString id;
        QByteArray bytes;
        QBuffer buffer;
        QSvgGenerator generator;
    };
    int m_nWidth, m_nHeight;
    std::vector<std::unique_ptr<Group>> m_groups;
};

// Qt keeps a PDF page's size in whole points; the page must be exactly the
// picture (180 mm is 510.24 pt), so the MediaBox is written again with the
// exact size. Qt prints it with six decimals, so the exact size is never
// longer and is padded to the same length: no offset in the file moves.
bool SetExactMediaBox(QByteArray& pdf, double widthPoints, double heightPoints)
{
    const QByteArray key = "/MediaBox [0 0 ";
    const qsizetype at = pdf.indexOf(key);
    const qsizetype close = at < 0 ? -1 : pdf.indexOf(']', at);
    if (at < 0 || close < 0)
        return false;
    const qsizetype start = at + key.size();
    const qsizetype length = close - start;
    QByteArray exact = QByteArray::number(widthPoints, 'f', 6) + ' ' + QByteArray::number(heightPoints, 'f', 6);
    if (exact.size() > length)
        return false;
    exact = exact.leftJustified(length, ' ');
    pdf.replace(start, length, exact);
    return true;
}

} // namespace

bool RenderKnotImage(CKnotPicture& picture, CPlexoraDoc& doc, const DrawOptions& options, QImage& image)
{
    // A transparent picture is drawn premultiplied, the form Qt's raster
    // blends in, and handed out as ARGB32. Without smooth edges every pixel
    // is either opaque or wholly transparent, the same bytes in both forms.
    const QImage::Format drawn = options.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QSize size(doc.m_nFrameWidth, doc.m_nFrameHeight);
    // Every pixel is painted again, so an image of the right size is reused
    // as it is (when nothing else shares it).
    const bool reusable = image.size() == size && image.isDetached() &&
                          (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                           image.format() == QImage::Format_ARGB32_Premultiplied);
    if (!reusable || !image.reinterpretAsFormat(drawn))
        image = QImage(size, drawn);
    // The rasteriser's scratch memory is checked first, as for the view's
    // own picture: it does not survive running out.
    if (image.isNull() || !HaveRenderHeadroom(image)) {
        image = QImage();
        return false;
    }
    try {
        if (options.transparent)
            image.fill(Qt::transparent);
        {
            CDrawSurface surface(&image, false, options);
            picture.RenderKnot(doc, surface);
        }
        if (options.transparent) {
            if (options.smooth)
                image.convertTo(QImage::Format_ARGB32);
            else
                image.reinterpretAsFormat(QImage::Format_ARGB32);
            if (image.format() != QImage::Format_ARGB32)
                image = QImage();
        }
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    return !image.isNull();
}

QImage RenderKnotImage(CKnotPicture& picture, CPlexoraDoc& doc, const DrawOptions& options)
{
    QImage image;
    RenderKnotImage(picture, doc, options, image);
    return image;
}

QByteArray RenderKnotSvg(CKnotPicture& picture, CPlexoraDoc& doc, const DrawOptions& options, const QString& title)
{
    try {
        CSvgGroups groups(doc.m_nFrameWidth, doc.m_nFrameHeight);
        DrawOptions vectorOptions = options;
        vectorOptions.vector = true;
        {
            CDrawSurface surface(&groups, vectorOptions);
            picture.RenderKnot(doc, surface);
        }
        return groups.Document(title, options.smooth);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}

namespace {

QByteArray MakePdf(CKnotPicture& picture, CPlexoraDoc& doc, double widthPoints, const DrawOptions& options,
                   const QString& title)
{
    const double W = doc.m_nFrameWidth, H = doc.m_nFrameHeight;
    if (W <= 0 || H <= 0)
        return QByteArray();
    if (widthPoints <= 0)
        widthPoints = W * PDF_POINTS_PER_PIXEL;
    const double heightPoints = widthPoints * H / W;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // A fine device grid: the drawing is vector, the resolution only
        // sets the unit the painter's coordinates are written in.
        constexpr int kResolution = 1200;
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Plexora"));
        if (!title.isEmpty())
            writer.setTitle(title);
        const QPageSize page(QSizeF(widthPoints, heightPoints), QPageSize::Point, QString(), QPageSize::ExactMatch);
        if (!writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
            return QByteArray();
        DrawOptions vectorOptions = options;
        vectorOptions.vector = true;
        CDrawSurface surface(&writer, false, vectorOptions);
        if (!surface.IsActive())
            return QByteArray();
        // Picture pixels to device units: the picture's width is the page's.
        // Qt puts the top of the page at its whole-point height; the exact
        // page is a little taller or shorter.
        const double scale = widthPoints / 72.0 * kResolution / W;
        const double wholeHeight = writer.pageLayout().fullRectPoints().height();
        surface.Painter().translate(0, (wholeHeight - heightPoints) / 72.0 * kResolution);
        surface.Painter().scale(scale, scale);
        picture.RenderKnot(doc, surface);
    }
    buffer.close();
    if (!SetExactMediaBox(bytes, widthPoints, heightPoints))
        return QByteArray();
    return bytes;
}

} // namespace

QByteArray RenderKnotPdf(CKnotPicture& picture, CPlexoraDoc& doc, double widthPoints, const DrawOptions& options,
                         const QString& title)
{
    try {
        return MakePdf(picture, doc, widthPoints, options, title);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}
