/*
 * Keeps one icon per button picture in a cache shared by the process, filled in bulk from a
 * background decode or singly on demand. preloadButtonIcons leaves a future in the cache; the next
 * buttonIcon call waits for it and turns all its images into icons. The background work stops at
 * QImage because pixmaps belong to the GUI thread, where buttonIcon has to be called.
 */
#include "comuni/buttonicons.h"

#include "comuni/sottofondo.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <array>
#include <future>

namespace {

// Esci must stay the last enumerator: the array sizes and the loops over ButtonIcon(i) follow from
// its value.
constexpr int kCount = int(ButtonIcon::Esci) + 1;

QString resourcePath(ButtonIcon which)
{
    switch (which) {
    case ButtonIcon::Calcola:
        return QStringLiteral(":/Kelvaroresource/images/Calculator.png");
    case ButtonIcon::Pulisci:
        return QStringLiteral(":/Kelvaroresource/images/Broom.png");
    case ButtonIcon::Guida:
        return QStringLiteral(":/Kelvaroresource/images/Help.png");
    case ButtonIcon::Salva:
        return QStringLiteral(":/Kelvaroresource/images/salva.png");
    case ButtonIcon::Esci:
        return QStringLiteral(":/Kelvaroresource/images/esci.png");
    }
    return {};
}

// The picture read with its format named, so that no image plugin is loaded for it. Safe in
// any thread: it touches images only.
QImage decode(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The same icon a form's iconset gives: one pixmap of the picture's own size.
QIcon iconFrom(const QImage &image, const QString &path)
{
    QIcon icon;
    // A picture that could not be decoded is left to QIcon, which gets the path instead of a
    // pixmap.
    if (image.isNull())
        icon.addFile(path);
    else
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

struct Cache {
    std::array<QIcon, kCount> icons;
    std::future<std::array<QImage, kCount>> pending;
};

} // namespace

void preloadButtonIcons()
{
    Cache &c = cacheDelProcesso<Cache>();
    // A pending decode, or a first icon already made, keeps a repeated call from starting another
    // one.
    if (c.pending.valid() || !c.icons[0].isNull())
        return;
    c.pending = inSottofondo([] {
        std::array<QImage, kCount> images;
        for (int i = 0; i < kCount; ++i)
            images[std::size_t(i)] = decode(resourcePath(ButtonIcon(i)));
        return images;
    });
}

QIcon buttonIcon(ButtonIcon which)
{
    Cache &c = cacheDelProcesso<Cache>();
    const auto index = std::size_t(which);
    if (c.pending.valid()) {
        // get() blocks until the decode ends and leaves the future invalid, so this block runs
        // once for each preload.
        const std::array<QImage, kCount> images = c.pending.get();
        for (int i = 0; i < kCount; ++i)
            c.icons[std::size_t(i)] = iconFrom(images[std::size_t(i)], resourcePath(ButtonIcon(i)));
    }
    if (c.icons[index].isNull()) {
        const QString path = resourcePath(which);
        c.icons[index] = iconFrom(decode(path), path);
    }
    return c.icons[index];
}
