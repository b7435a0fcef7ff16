#include "SimSampleFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QtEndian>
#include <cmath>

namespace {

struct KindInfo {
    SimSampleFiles::Kind kind;
    const char *name; // in the storage id
    const char *fileType;
    const char *contentType;
};

const KindInfo kKinds[] = {
    {SimSampleFiles::Kind::Jpeg, "jpeg", "image/jpeg", "image/jpeg"},
    {SimSampleFiles::Kind::Png, "png", "image/png", "image/png"},
    {SimSampleFiles::Kind::Pdf, "pdf", "application/pdf", "application/pdf"},
    {SimSampleFiles::Kind::Text, "text", "text/plain", "text/plain; charset=utf-8"},
    {SimSampleFiles::Kind::Wav, "wav", "audio/wav", "audio/wav"},
};

const KindInfo &info(SimSampleFiles::Kind kind)
{
    for (const KindInfo &k : kKinds) {
        if (k.kind == kind)
            return k;
    }
    return kKinds[0];
}

int wrap(int variant)
{
    return ((variant % SimSampleFiles::Variants) + SimSampleFiles::Variants) %
           SimSampleFiles::Variants;
}

// A landscape: sky, sun and two hills, in the colours of the variant.
QImage photo(int variant)
{
    static const QRgb kSkies[][3] = {
        {0x1e3c72, 0x8ec5fc, 0x4f8a3c},
        {0xff7e5f, 0xfeb47b, 0x6b8e23},
        {0x2c3e50, 0x4ca1af, 0x2e6b4f},
        {0x355c7d, 0xf8b195, 0x7a9a3a},
    };
    const QRgb *colours = kSkies[variant];
    QImage image(SimSampleFiles::imageSize(SimSampleFiles::Kind::Jpeg), QImage::Format_RGB32);
    const qreal w = image.width();
    const qreal h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor(colours[0]));
    sky.setColorAt(1, QColor(colours[1]));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfff3b0));
    p.drawEllipse(QPointF(w * (0.2 + 0.18 * variant), h * 0.28), h * 0.09, h * 0.09);
    QPainterPath far(QPointF(0, h * 0.65));
    far.cubicTo(w * 0.3, h * 0.45, w * 0.6, h * 0.75, w, h * 0.55);
    far.lineTo(w, h);
    far.lineTo(0, h);
    p.setBrush(QColor(colours[2]).lighter(130));
    p.drawPath(far);
    QPainterPath near(QPointF(0, h * 0.85));
    near.cubicTo(w * 0.4, h * 0.65, w * 0.7, h * 0.95, w, h * 0.78);
    near.lineTo(w, h);
    near.lineTo(0, h);
    p.setBrush(QColor(colours[2]));
    p.drawPath(near);
    return image;
}

// A desktop with one window: title bar, side bar and lines of "text".
QImage screenshot(int variant)
{
    static const QRgb kAccents[] = {0x3584e4, 0xe66100, 0x26a269, 0x9141ac};
    QImage image(SimSampleFiles::imageSize(SimSampleFiles::Kind::Png), QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(kAccents[variant]).darker(250));
    const QRect window(w / 16, h / 12, w * 7 / 8, h * 5 / 6);
    p.fillRect(window, QColor(0xfafafa));
    p.fillRect(window.x(), window.y(), window.width(), 32, QColor(kAccents[variant]));
    p.fillRect(window.x(), window.y() + 32, 160, window.height() - 32, QColor(0xebebeb));
    for (int line = 0; line < 12; ++line) {
        const int width = 120 + ((line * 7 + variant * 3) % 9) * 45;
        p.fillRect(window.x() + 184, window.y() + 56 + line * 28, width, 10, QColor(0xc0c0c0));
    }
    return image;
}

QByteArray pdfText(const QString &text)
{
    QByteArray escaped;
    for (const char c : text.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return '(' + escaped + ')';
}

// One A4 page of Helvetica text, with the cross-reference table a reader needs.
QByteArray pdf(int variant)
{
    static const char *const kTitles[] = {"Quarterly report", "Train ticket", "Invoice 2024-117",
                                          "Meeting minutes"};
    QByteArray content =
        "BT /F1 24 Tf 72 760 Td " + pdfText(QLatin1String(kTitles[variant])) + " Tj ET\n";
    for (int line = 0; line < 6; ++line) {
        content += "BT /F1 12 Tf 72 " + QByteArray::number(720 - line * 18) + " Td " +
                   pdfText(QStringLiteral("Line %1 of a sample document from the local "
                                          "Orvendel service.")
                               .arg(line + 1)) +
                   " Tj ET\n";
    }
    const QByteArrayList objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QByteArray text(int variant)
{
    static const char *const kNotes[] = {
        "Courses du week-end\n- pain de campagne\n- café moulu\n- crème fraîche\n- œufs\n",
        "Réunion de lundi\nOrdre du jour : budget, planning, café.\nPrésents : Amélie, Jörg, "
        "Inès.\n",
        "Crème brûlée (4 personnes)\n50 cl de crème, 5 jaunes d'œufs, 100 g de sucre, une "
        "gousse de vanille.\n",
        "Packliste für Ærø\nRegenjacke, Fahrrad, Sonnencreme, Bücher.\n",
    };
    return QByteArray(kNotes[variant]);
}

void putLe16(QByteArray *out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out->append(bytes, 2);
}

void putLe32(QByteArray *out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out->append(bytes, 4);
}

// Two soft tones, 16-bit mono PCM at 8 kHz.
QByteArray wav(int variant)
{
    constexpr int kRate = 8000;
    constexpr int kSamples = kRate * 6 / 10;
    const double first = 440.0 * std::pow(2.0, variant / 12.0);
    const double second = first * 3 / 4;
    QByteArray samples;
    samples.reserve(kSamples * 2);
    for (int i = 0; i < kSamples; ++i) {
        const int half = kSamples / 2;
        const int inTone = i % half;
        const double envelope = std::sin(M_PI * inTone / half); // no clicks at the edges
        const double frequency = i < half ? first : second;
        const double value = 12000 * envelope * std::sin(2 * M_PI * frequency * i / kRate);
        putLe16(&samples, quint16(qint16(std::lround(value))));
    }
    QByteArray out = "RIFF";
    putLe32(&out, quint32(36 + samples.size()));
    out += "WAVEfmt ";
    putLe32(&out, 16);
    putLe16(&out, 1); // PCM
    putLe16(&out, 1); // mono
    putLe32(&out, kRate);
    putLe32(&out, kRate * 2);
    putLe16(&out, 2);
    putLe16(&out, 16);
    out += "data";
    putLe32(&out, quint32(samples.size()));
    return out + samples;
}

} // namespace

QString SimSampleFiles::id(Kind kind, int variant)
{
    return QStringLiteral("sample-%1-%2").arg(QLatin1String(info(kind).name)).arg(wrap(variant));
}

QString SimSampleFiles::fileType(Kind kind)
{
    return QLatin1String(info(kind).fileType);
}

QSize SimSampleFiles::imageSize(Kind kind)
{
    switch (kind) {
    case Kind::Jpeg:
        return QSize(640, 480);
    case Kind::Png:
        return QSize(800, 500);
    default:
        return QSize();
    }
}

std::optional<SimSampleFiles::Sample> SimSampleFiles::sample(const QString &id)
{
    const auto made = m_made.constFind(id);
    if (made != m_made.constEnd())
        return made.value();
    const QStringList parts = id.split(QLatin1Char('-'));
    if (parts.size() != 3 || parts.at(0) != QLatin1String("sample"))
        return std::nullopt;
    bool ok = false;
    const int variant = parts.at(2).toInt(&ok);
    if (!ok || variant < 0 || variant >= Variants || parts.at(2) != QString::number(variant))
        return std::nullopt;
    for (const KindInfo &k : kKinds) {
        if (parts.at(1) != QLatin1String(k.name))
            continue;
        const Sample fresh = make(k.kind, variant);
        if (fresh.content.isEmpty())
            return std::nullopt;
        m_made.insert(id, fresh);
        return fresh;
    }
    return std::nullopt;
}

QByteArray SimSampleFiles::encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "JPEG") == 0)
        writer.setQuality(85);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

SimSampleFiles::Sample SimSampleFiles::make(Kind kind, int variant)
{
    Sample sample;
    sample.contentType = info(kind).contentType;
    switch (kind) {
    case Kind::Jpeg:
        sample.content = encode(photo(variant), "JPEG");
        break;
    case Kind::Png:
        sample.content = encode(screenshot(variant), "PNG");
        break;
    case Kind::Pdf:
        sample.content = pdf(variant);
        break;
    case Kind::Text:
        sample.content = text(variant);
        break;
    case Kind::Wav:
        sample.content = wav(variant);
        break;
    }
    return sample;
}
