#pragma once

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>
#include <optional>

class QImage;

// Small real files of the kinds pushes carry (photos, screenshots, documents, notes, voice
// memos), made on demand so that every file push of a generated account can be fetched from
// the service's own storage. Each kind comes in a few variants; an id always gives the same
// bytes.
class SimSampleFiles
{
public:
    enum class Kind { Jpeg, Png, Pdf, Text, Wav };
    static constexpr int Variants = 4;

    struct Sample {
        QByteArray content;
        QByteArray contentType;
    };

    // The storage id of a sample: "sample-jpeg-2". The variant wraps around.
    static QString id(Kind kind, int variant);
    // The MIME type a push names for the kind: "image/jpeg".
    static QString fileType(Kind kind);
    // Width and height of an image sample; empty for the other kinds.
    static QSize imageSize(Kind kind);

    // The sample behind a storage id; nothing for ids that name none. Made once per id.
    std::optional<Sample> sample(const QString &id);

    // PNG or JPEG bytes of an image; empty when the format cannot be written.
    static QByteArray encode(const QImage &image, const char *format);

private:
    static Sample make(Kind kind, int variant);

    QHash<QString, Sample> m_made;
};
