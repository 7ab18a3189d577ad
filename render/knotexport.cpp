// SPDX-License-Identifier: GPL-3.0-or-later
// Export renders: the view's RenderKnot onto an image with options, an SVG
// generator per group, and a PDF writer.
#include "render/knotexport.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "model/plexoradoc.h"
#include "render/knotpicture.h"

namespace {

// One QSvgGenerator per group. Qt's generator writes an SVG Tiny 1.2 file
// with its size in millimetres, every colour as an attribute and no way to
// name a group, so only the drawing between its <defs> and </svg> is kept
// and written again into the document made here: colours become classes
// of one style sheet, and each band a layer.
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

    // Call once the surface has ended its painter. Empty when a group's
    // drawing cannot be read back.
    QByteArray Document(const CPlexoraDoc& doc, int innerWidth, const QString& title,
                        const SvgOptions& svgOptions) const;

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

QByteArray Escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

QByteArray ColourName(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)).name().toLatin1(); }

// A length for an attribute: at most six decimals, without trailing zeros.
QByteArray Number(double v)
{
    QByteArray text = QByteArray::number(v, 'f', 6);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

// A shape's coordinates keep two decimals, a hundredth of a picture pixel:
// well inside the tenth the vector paths keep to, where the generator
// writes six significant digits.
constexpr int kCoordinateDecimals = 2;

// `v` with kCoordinateDecimals decimals, trailing zeros dropped.
void AppendNumber(QByteArray& out, double v)
{
    constexpr double kUnit = 100.0; // 10 to the power of kCoordinateDecimals
    static_assert(kCoordinateDecimals == 2, "kUnit follows the decimals");
    const double units = std::round(v * kUnit);
    if (!(std::fabs(units) < 1e15)) {
        out += QByteArray::number(v, 'g', 15);
        return;
    }
    long long n = static_cast<long long>(units);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    out += QByteArray::number(n / 100);
    int fraction = static_cast<int>(n % 100);
    if (fraction == 0)
        return;
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0)
        out += static_cast<char>('0' + fraction % 10);
}

// The numbers of an attribute's value written again with fewer digits.
QByteArray CompactNumbers(const char* begin, const char* end)
{
    QByteArray out;
    out.reserve(end - begin);
    const char* p = begin;
    while (p < end) {
        double v = 0.0;
        const char* from = *p == '+' ? p + 1 : p;
        const std::from_chars_result r = std::from_chars(from, end, v);
        if (r.ec != std::errc() || r.ptr == from) {
            out += *p++;
            continue;
        }
        AppendNumber(out, v);
        p = r.ptr;
    }
    return out.trimmed();
}

// The coordinates of a shape's tag (its points or path data) with fewer
// digits.
void CompactCoordinates(QByteArray& tag)
{
    for (const char* key : {" points=\"", " d=\""}) {
        const qsizetype at = tag.indexOf(key);
        if (at < 0)
            continue;
        const qsizetype start = at + static_cast<qsizetype>(std::strlen(key));
        const qsizetype end = tag.indexOf('"', start);
        if (end < 0)
            continue;
        tag.replace(start, end - start, CompactNumbers(tag.constData() + start, tag.constData() + end));
    }
}

// Which part of the knot a generator group holds: the frame, a band's
// strands (over == false) or its over-crossing pieces.
struct GroupRole {
    bool frame = false;
    int band = -1;
    bool over = false;
};

GroupRole RoleOf(const QString& id)
{
    GroupRole role;
    if (id == QLatin1String("frame")) {
        role.frame = true;
        return role;
    }
    static const QRegularExpression band(QStringLiteral("^band-([0-9]+)(-over)?$"));
    const QRegularExpressionMatch m = band.match(id);
    if (m.hasMatch()) {
        const int i = m.captured(1).toInt();
        if (i >= 0 && i < MAX_BANDS) {
            role.band = i;
            role.over = !m.captured(2).isEmpty();
        }
    }
    return role;
}

// The class of a state group of the generator (which sets one pen or brush
// for the drawing inside it): "frame" for the frame's fill, "edge" for
// every band's edge and "band-N" for band N's colour, so that one rule of
// the style sheet recolours all of a band; empty for another colour. Where
// a band has the edge's colour, the wider pen is the edge.
QByteArray ClassOf(const QXmlStreamAttributes& attributes, const GroupRole& role, const CPlexoraDoc& doc,
                   int innerWidth)
{
    if (role.frame)
        return attributes.value(QLatin1String("fill")).toLatin1() == ColourName(doc.FrameColor()) ? "frame"
                                                                                                  : QByteArray();
    if (role.band < 0)
        return QByteArray();
    const QByteArray stroke = attributes.value(QLatin1String("stroke")).toLatin1();
    const bool isEdge = stroke == ColourName(doc.EdgeColor()), isBand = stroke == ColourName(doc.BandColor(role.band));
    if (isEdge && isBand)
        return attributes.value(QLatin1String("stroke-width")).toDouble() > std::max(innerWidth, 1)
                   ? QByteArray("edge")
                   : "band-" + QByteArray::number(role.band);
    if (isEdge)
        return "edge";
    if (isBand)
        return "band-" + QByteArray::number(role.band);
    return QByteArray();
}

// Copies one generator group's drawing into `out`: its state groups with
// their colours replaced by classes, the shapes inside them as they are.
// Returns false when the drawing is not what the generator writes.
bool CopyDrawing(const QByteArray& svg, const GroupRole& role, const CPlexoraDoc& doc, int innerWidth, QByteArray& out)
{
    const qsizetype defs = svg.indexOf("</defs>");
    const qsizetype end = svg.lastIndexOf("</svg>");
    if (defs < 0 || end < defs)
        return false;
    const qsizetype start = defs + 7;
    const QString text =
        QStringLiteral("<drawing>") + QString::fromUtf8(svg.mid(start, end - start)) + QStringLiteral("</drawing>");
    QXmlStreamReader reader(text);
    // How each open element is written: not at all (the drawing's root and
    // the generator's outer group, which only sets its initial pen), as a
    // state group, or as a shape copied whole.
    enum Kind { Skipped, StateGroup, Shape, EmptyShape };
    std::vector<Kind> open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qint64 tokenEnd = reader.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            const bool group = name == QLatin1String("g");
            if (open.empty() || (open.size() == 1 && group &&
                                 reader.attributes().value(QLatin1String("stroke")) == QLatin1String("black") &&
                                 !reader.attributes().hasAttribute(QLatin1String("transform")))) {
                open.push_back(Skipped);
            } else if (!group) {
                // The generator's shapes have numbers for attributes: copied
                // as they stand, an empty element's "/>" included, without
                // Tiny 1.2's vector-effect. (No '<' can stand in an
                // attribute's value: the last one starts the tag.)
                const qsizetype tagStart = text.lastIndexOf(QLatin1Char('<'), tokenEnd - 1);
                if (tagStart < 0)
                    return false;
                QString tag = text.mid(tagStart, tokenEnd - tagStart).trimmed();
                tag.replace(QLatin1String(" vector-effect=\"none\""), QLatin1String(""));
                QByteArray bytes = tag.toUtf8();
                CompactCoordinates(bytes);
                out += bytes;
                out += '\n';
                open.push_back(tag.endsWith(QLatin1String("/>")) ? EmptyShape : Shape);
            } else {
                const QXmlStreamAttributes attributes = reader.attributes();
                const QByteArray cls = ClassOf(attributes, role, doc, innerWidth);
                const QLatin1String classed(cls == "frame" ? "fill" : "stroke");
                out += "<g";
                if (!cls.isEmpty())
                    out += " class=\"" + cls + '"';
                for (const QXmlStreamAttribute& a : attributes) {
                    const QStringView n = a.qualifiedName();
                    // Left out: the colour the class gives; the text
                    // attributes of every state group (no text is drawn, and
                    // the size -1 is not valid SVG 1.1); Tiny 1.2's
                    // vector-effect; a transform that does nothing.
                    if ((!cls.isEmpty() && n == classed) || n.startsWith(QLatin1String("font-")) ||
                        n == QLatin1String("vector-effect") ||
                        (n == QLatin1String("transform") && a.value() == QLatin1String("matrix(1,0,0,1,0,0)")))
                        continue;
                    out += ' ';
                    out += n.toLatin1();
                    out += "=\"";
                    out += Escaped(a.value().toString());
                    out += '"';
                }
                out += ">\n";
                open.push_back(StateGroup);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (open.empty())
                return false;
            if (open.back() == StateGroup)
                out += "</g>\n";
            else if (open.back() == Shape)
                out += "</" + reader.name().toLatin1() + ">\n";
            open.pop_back();
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            // Text inside a shape copied whole (the generator writes none).
            if (open.empty() || open.back() != Shape)
                return false;
            out += Escaped(reader.text().toString());
        }
    }
    return !reader.hasError();
}

// Inkscape shows a top-level group with these attributes as a layer named
// `label`; other programs read the <title>.
QByteArray LayerStart(const QByteArray& id, const QString& label, bool locked = false)
{
    return "<g id=\"" + id + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + Escaped(label) + '"' +
           (locked ? " sodipodi:insensitive=\"true\"" : "") + ">\n<title>" + Escaped(label) + "</title>\n";
}

// The document: the frame's layer, then one layer per band holding its
// strands and its over-crossing pieces, then a locked layer that shows
// every band's over-crossing pieces again, by reference. The pieces must
// cover the strands of the bands drawn after their own, which a band's
// layer cannot do in SVG's painting order; the references keep each piece
// in its band's layer (where it is edited, and its class recoloured) while
// the top layer paints it above every band.
QByteArray CSvgGroups::Document(const CPlexoraDoc& doc, int innerWidth, const QString& title,
                                const SvgOptions& svgOptions) const
{
    QByteArray frame;
    QByteArray strands[MAX_BANDS], over[MAX_BANDS];
    bool drawn[MAX_BANDS] = {}, hasOver[MAX_BANDS] = {};
    bool hasFrame = false;
    QByteArray other;
    for (const auto& group : m_groups) {
        const GroupRole role = RoleOf(group->id);
        // A group of another name stays a plain group, in its place
        // after the bands.
        const bool plain = !role.frame && role.band < 0;
        QByteArray& target = role.frame ? frame : plain ? other : role.over ? over[role.band] : strands[role.band];
        if (plain)
            other += "<g id=\"" + Escaped(group->id) + "\">\n";
        if (!CopyDrawing(group->bytes, role, doc, innerWidth, target))
            return QByteArray();
        if (plain)
            other += "</g>\n";
        hasFrame |= role.frame;
        if (role.band >= 0)
            (role.over ? hasOver : drawn)[role.band] = true;
    }

    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""
        " xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" version=\"1.1\"";
    // Hard pixel edges as in the exact picture, on request: viewers then
    // draw one-pixel borders without blending them into their neighbours.
    if (svgOptions.crisp)
        out += " shape-rendering=\"crispEdges\"";
    if (svgOptions.width > 0) {
        const QByteArray unit = svgOptions.unit.toLatin1();
        out += " width=\"" + Number(svgOptions.width) + unit + "\" height=\"" +
               Number(svgOptions.width * m_nHeight / m_nWidth) + unit + '"';
    } else {
        out += " width=\"" + QByteArray::number(m_nWidth) + "\" height=\"" + QByteArray::number(m_nHeight) + '"';
    }
    out += " viewBox=\"0 0 " + QByteArray::number(m_nWidth) + " " + QByteArray::number(m_nHeight) + "\">\n";
    if (!title.isEmpty())
        out += "<title>" + Escaped(title) + "</title>\n";

    out += "<style type=\"text/css\">\n";
    if (hasFrame)
        out += ".frame { fill: " + ColourName(doc.FrameColor()) + " }\n";
    out += ".edge { stroke: " + ColourName(doc.EdgeColor()) + " }\n";
    for (int i = 0; i < MAX_BANDS; ++i)
        if (drawn[i] || hasOver[i])
            out += ".band-" + QByteArray::number(i) + " { stroke: " + ColourName(doc.BandColor(i)) + " }\n";
    out += "</style>\n";

    if (hasFrame) {
        out += LayerStart("frame", QStringLiteral("Frame (%1)").arg(QString::fromLatin1(ColourName(doc.FrameColor()))));
        out += frame + "</g>\n";
    }
    for (int i = 0; i < MAX_BANDS; ++i) {
        if (!drawn[i] && !hasOver[i])
            continue;
        const QByteArray id = "band-" + QByteArray::number(i);
        out += LayerStart(
            id, QStringLiteral("Band %1 (%2)").arg(i + 1).arg(QString::fromLatin1(ColourName(doc.BandColor(i)))));
        out += "<g id=\"" + id + "-strands\" inkscape:label=\"Strands\">\n" + strands[i] + "</g>\n";
        if (hasOver[i])
            out += "<g id=\"" + id + "-over\" inkscape:label=\"Over-crossings\">\n" + over[i] + "</g>\n";
        out += "</g>\n";
    }
    out += other;
    bool anyOver = false;
    for (bool b : hasOver)
        anyOver |= b;
    if (anyOver) {
        out += LayerStart("over-crossings", QStringLiteral("Over-crossings"), true);
        for (int i = 0; i < MAX_BANDS; ++i)
            if (hasOver[i])
                out += "<use id=\"band-" + QByteArray::number(i) + "-over-above\" inkscape:label=\"" +
                       Escaped(QStringLiteral("Band %1 over-crossings").arg(i + 1)) + "\" xlink:href=\"#band-" +
                       QByteArray::number(i) + "-over\"/>\n";
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

// Where the value after the first `key` of a PDF runs, up to the `close`
// that ends it: false when either is missing.
bool FindPdfValue(const QByteArray& pdf, const QByteArray& key, char close, qsizetype& start, qsizetype& length)
{
    const qsizetype at = pdf.indexOf(key);
    const qsizetype end = at < 0 ? -1 : pdf.indexOf(close, at);
    if (at < 0 || end < 0)
        return false;
    start = at + key.size();
    length = end - start;
    return true;
}

// Qt keeps a PDF page's size in whole points; the page must be exactly the
// picture (180 mm is 510.24 pt), so the MediaBox is written again with the
// exact size. Qt prints it with six decimals, so the exact size is never
// longer and is padded to the same length: no offset in the file moves.
bool SetExactMediaBox(QByteArray& pdf, double widthPoints, double heightPoints)
{
    qsizetype start = 0, length = 0;
    if (!FindPdfValue(pdf, "/MediaBox [0 0 ", ']', start, length))
        return false;
    QByteArray exact = QByteArray::number(widthPoints, 'f', 6) + ' ' + QByteArray::number(heightPoints, 'f', 6);
    if (exact.size() > length)
        return false;
    exact = exact.leftJustified(length, ' ');
    pdf.replace(start, length, exact);
    return true;
}

// SOURCE_DATE_EPOCH (seconds since 1970, UTC), for files that must come out
// the same on every run: the date it gives, or an invalid one when it is
// unset or not a plain number of seconds up to the year 9999.
QDateTime SourceDate()
{
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    if (value.isEmpty() || value.size() > 12)
        return QDateTime();
    for (const char c : value)
        if (c < '0' || c > '9')
            return QDateTime();
    const qint64 seconds = value.toLongLong();
    const QDateTime date = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return date.date().year() <= 9999 ? date : QDateTime();
}

// Qt 6.4 dates a PDF with the clock and has no setting for another date: the
// creation date it wrote is written again with `date`, in the same form
// ("D:YYYYMMDDHHmmSS" then "Z" or "+HH'mm'"), so the length and with it
// every offset in the file stays.
bool SetCreationDate(QByteArray& pdf, const QDateTime& date)
{
    qsizetype start = 0, length = 0;
    if (!FindPdfValue(pdf, "/CreationDate (D:", ')', start, length))
        return false;
    QByteArray stamp = date.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    if (length == stamp.size() + 1)
        stamp += 'Z';
    else if (length == stamp.size() + 7)
        stamp += "+00'00'";
    else
        return false;
    pdf.replace(start, length, stamp);
    return true;
}

} // namespace

bool RenderKnotImage(CKnotPicture& picture, const CPlexoraDoc& doc, const DrawOptions& options, QImage& image)
{
    // A transparent picture is drawn premultiplied, the form Qt's raster
    // blends in, and handed out as ARGB32. Without smooth edges every pixel
    // is either opaque or wholly transparent, the same bytes in both forms.
    const QImage::Format drawn = options.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QSize size(doc.FrameWidth(), doc.FrameHeight());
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

QImage RenderKnotImage(CKnotPicture& picture, const CPlexoraDoc& doc, const DrawOptions& options)
{
    QImage image;
    RenderKnotImage(picture, doc, options, image);
    return image;
}

QByteArray RenderKnotSvg(CKnotPicture& picture, const CPlexoraDoc& doc, const DrawOptions& options,
                         const QString& title, const SvgOptions& svgOptions)
{
    try {
        CSvgGroups groups(doc.FrameWidth(), doc.FrameHeight());
        DrawOptions vectorOptions = options;
        vectorOptions.vector = true;
        {
            CDrawSurface surface(&groups, vectorOptions);
            picture.RenderKnot(doc, surface);
        }
        return groups.Document(doc, picture.m_lastLayout.innerWidth, title, svgOptions);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}

namespace {

QByteArray MakePdf(CKnotPicture& picture, const CPlexoraDoc& doc, double widthPoints, const DrawOptions& options,
                   const QString& title)
{
    const double W = doc.FrameWidth(), H = doc.FrameHeight();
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
    const QDateTime date = SourceDate();
    if (date.isValid() && !SetCreationDate(bytes, date))
        return QByteArray();
    return bytes;
}

} // namespace

QByteArray RenderKnotPdf(CKnotPicture& picture, const CPlexoraDoc& doc, double widthPoints, const DrawOptions& options,
                         const QString& title)
{
    try {
        return MakePdf(picture, doc, widthPoints, options, title);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}
