#include "imagefiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

QString writeImageFile(const QString &fileName, const QImage &image)
{
    if (image.isNull())
        return QStringLiteral("there is no image to write");
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return QStringLiteral("the image format \"%1\" is not supported").arg(QString::fromLatin1(format));

    // Encode first, so that the file only ever sees whole, checked writes.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    if (!writer.write(image))
        return writer.errorString();

    // Unbuffered, because QSaveFile commits even when the final flush of its
    // buffer failed, and that would replace a good file with a truncated one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // A short write carries no reason; writing the rest meets the system's error.
    for (qint64 done = 0; done < encoded.size();) {
        const qint64 n = file.write(encoded.constData() + done, encoded.size() - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += n;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString readImageFile(const QString &fileName, QImage *image)
{
    QImageReader reader(fileName);
    QImage read;
    if (!reader.read(&read))
        return reader.errorString();
    *image = std::move(read);
    return {};
}
