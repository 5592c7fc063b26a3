#include "comuni/windowicon.h"

#include "comuni/sottofondo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPixmap>

#include <future>
#include <optional>

namespace {

const QString kIconFile = QStringLiteral("app_icon.png");

// The sizes a window manager asks for (panels, task switchers, scaled screens). The server gets
// these instead of the whole 900x640 picture, which it would only scale down again.
constexpr int kLargestSize = 256;
constexpr int kSmallerSizes[] = {128, 64, 48, 32, 24, 16};

// Which file the icon was made from: the same path, time and size mean the same picture.
struct IconFile {
    QString path;
    QDateTime modified;
    qint64 bytes = -1;
    bool operator==(const IconFile &) const = default;
};

std::optional<IconFile> currentIconFile()
{
    const QFileInfo info(kIconFile);
    if (!info.exists())
        return std::nullopt;
    return IconFile{info.absoluteFilePath(), info.lastModified(), info.size()};
}

// The picture in the window manager's sizes. Safe in any thread: it touches images only.
struct Decoded {
    bool png = false;    // the file is a PNG (else Qt's usual reading is left to try it)
    QList<QImage> sizes; // largest first; none when the PNG holds no picture
};

Decoded decodeSizes(const QString &path)
{
    // The format is named so that reading it loads none of the image plugins.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return {};
    QImage picture = reader.read();
    if (picture.isNull())
        return {true, {}};
    // Smooth scaling works on premultiplied pixels: converted in place, the large picture is
    // not copied once more.
    if (picture.hasAlphaChannel())
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    auto scaledTo = [](const QImage &image, int size) {
        if (image.width() <= size && image.height() <= size)
            return image;
        return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    // The smaller sizes come from the largest one: the same look for a fraction of the work.
    const QImage largest = scaledTo(picture, kLargestSize);
    QList<QImage> sizes{largest};
    for (int size : kSmallerSizes) {
        const QImage smaller = scaledTo(largest, size);
        if (smaller.size() != sizes.last().size())
            sizes.append(smaller);
    }
    return {true, sizes};
}

struct Cache {
    std::optional<IconFile> file; // what icon was made from
    QIcon icon;
    std::optional<IconFile> pendingFile; // what the background decoding reads
    std::future<Decoded> pending;
};

QIcon iconFromSizes(const QList<QImage> &sizes)
{
    QIcon icon;
    for (const QImage &image : sizes)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace

void preloadKelvaroWindowIcon()
{
    Cache &c = cacheDelProcesso<Cache>();
    const auto file = currentIconFile();
    if (!file || c.file == file || (c.pending.valid() && c.pendingFile == file))
        return;
    if (c.pending.valid())
        c.pending.wait();
    c.pendingFile = file;
    // On a thread of Qt's pool: the scaling and the conversions then run in that one thread,
    // instead of fanning out into a pool thread for every strip of the large picture.
    c.pending = inSottofondo([path = file->path] { return decodeSizes(path); });
}

QIcon kelvaroWindowIcon()
{
    Cache &c = cacheDelProcesso<Cache>();
    const auto file = currentIconFile();
    if (!file)
        return QIcon();
    if (c.file == file)
        return c.icon;

    std::optional<Decoded> decoded;
    if (c.pending.valid()) {
        Decoded ready = c.pending.get();
        if (c.pendingFile == file)
            decoded = std::move(ready);
        c.pendingFile.reset();
    }
    if (!decoded)
        decoded = decodeSizes(file->path);
    // Not a PNG after all, whatever its name says: Qt reads it as it reads any icon file.
    QIcon icon = decoded->png ? iconFromSizes(decoded->sizes) : QIcon(file->path);
    if (icon.availableSizes().isEmpty())
        icon = QIcon(); // no picture in the file
    c.file = file;
    c.icon = icon;
    return icon;
}
