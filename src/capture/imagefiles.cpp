// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QList>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <QFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString writeImageFile(const QString &fileName, const QImage &image)
{
    if (image.isNull())
        return QCoreApplication::translate("ImageFiles", "there is no image to write");
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return QCoreApplication::translate("ImageFiles", "the image format \"%1\" is not supported")
            .arg(QString::fromLatin1(format));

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

namespace {

// QImageReader says "File not found" for any file it cannot open: a file that
// is there gets the system's reason instead. Empty when the file is missing or
// opens as a plain file.
QString unopenableReason(const QString &fileName)
{
#ifdef Q_OS_WIN
    // Windows opens no folder as a file: it is asked first, and a file that
    // will not open gets the system's own reason.
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    if (info.isDir())
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
#else
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    struct stat st;
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    return folder ? QString::fromLocal8Bit(std::strerror(EISDIR)) : QString();
#endif
}

// What the image readers say while this thread reads a file: libpng warns
// through them about a chunk it skips or finds out of order in an image it
// then reads whole (libpng 1.6.48, in Debian 13, about the PNG test suite's
// hIST chunks). A file that reads is the user's picture and needs no word;
// for one that does not, the readers' lines go out as before, beside the
// reason the caller reports.
const char *const readerCategory = "qt.gui.imageio";
struct HeldLine {
    QtMsgType type;
    QString text;
};
thread_local QList<HeldLine> *heldReaderLines = nullptr;
std::atomic<QtMessageHandler> nextHandler{nullptr};

void passOn(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (const QtMessageHandler next = nextHandler.load())
        next(type, context, text);
    else  // only while the hold below is being put in place
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

void holdReaderLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (heldReaderLines && context.category && std::strcmp(context.category, readerCategory) == 0)
        heldReaderLines->append({type, text});
    else
        passOn(type, context, text);
}

// Holds the readers' lines of this thread for as long as it lives.
class ReaderLinesHeld
{
public:
    ReaderLinesHeld()
    {
        static const bool installed = [] {
            nextHandler = qInstallMessageHandler(holdReaderLines);
            return true;
        }();
        Q_UNUSED(installed);
        heldReaderLines = &lines;
    }
    ~ReaderLinesHeld() { heldReaderLines = nullptr; }
    void release()
    {
        heldReaderLines = nullptr;
        const QMessageLogContext context(nullptr, 0, nullptr, readerCategory);
        for (const HeldLine &line : std::as_const(lines))
            passOn(line.type, context, line.text);
    }

private:
    QList<HeldLine> lines;
};

}  // namespace

QString readImageFile(const QString &fileName, QImage *image)
{
    QImageReader reader(fileName);
    QImage read;
    ReaderLinesHeld held;
    if (!reader.read(&read)) {
        held.release();
        if (reader.error() == QImageReader::FileNotFoundError) {
            const QString reason = unopenableReason(fileName);
            if (!reason.isEmpty())
                return reason;
        }
        return reader.errorString();
    }
    *image = std::move(read);
    return {};
}
