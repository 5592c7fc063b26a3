#include "comuni/buttonicons.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <array>

namespace {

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

// The same icon a form's iconset gives (one pixmap of the picture's own size), read with its
// format named so that no image plugin is loaded for it.
QIcon load(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    QIcon icon;
    if (image.isNull())
        icon.addFile(path);
    else
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

std::array<QIcon, kCount> &icons()
{
    static auto *made = [] {
        auto *array = new std::array<QIcon, kCount>;
        // Pixmaps must go before the application does.
        qAddPostRoutine([] { icons().fill(QIcon()); });
        return array;
    }();
    return *made;
}

} // namespace

QIcon buttonIcon(ButtonIcon which)
{
    QIcon &icon = icons()[std::size_t(which)];
    if (icon.isNull())
        icon = load(resourcePath(which));
    return icon;
}
