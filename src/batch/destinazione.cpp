#include "destinazione.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvaro::batch {

namespace {

// Every byte, retrying short writes, so that the retry reports why the rest did not fit.
std::optional<QString> scriviTutto(QIODevice &dispositivo, std::string_view byte)
{
    std::size_t scritti = 0;
    while (scritti < byte.size()) {
        const qint64 n = dispositivo.write(byte.data() + scritti, qint64(byte.size() - scritti));
        if (n <= 0)
            return dispositivo.errorString();
        scritti += std::size_t(n);
    }
    return std::nullopt;
}

class Dispositivo final : public Destinazione {
public:
    explicit Dispositivo(QIODevice &dispositivo) : m_dispositivo(dispositivo) {}
    std::optional<QString> scrivi(std::string_view byte) override { return scriviTutto(m_dispositivo, byte); }
    std::optional<QString> completa() override
    {
        // Nothing is held back by an unbuffered file; a buffered device gives its last bytes now.
        if (auto *file = qobject_cast<QFileDevice *>(&m_dispositivo); file && !file->flush())
            return file->errorString();
        return std::nullopt;
    }

private:
    QIODevice &m_dispositivo;
};

// Owns the device it writes to.
class FileInPosto final : public Destinazione {
public:
    explicit FileInPosto(const QString &percorso) : m_file(percorso) {}
    bool apri() { return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QString errore() const { return m_file.errorString(); }
    std::optional<QString> scrivi(std::string_view byte) override { return scriviTutto(m_file, byte); }
    std::optional<QString> completa() override { return std::nullopt; }

private:
    QFile m_file;
};

class FileAtomico final : public Destinazione {
public:
    explicit FileAtomico(const QString &percorso) : m_file(percorso) {}
    // Unbuffered, so that every failure is seen by writeAll: a buffered QSaveFile drops an error
    // that happens while its buffer is flushed on commit.
    bool apri() { return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    QString errore() const { return m_file.errorString(); }
    std::optional<QString> scrivi(std::string_view byte) override
    {
        auto fallito = scriviTutto(m_file, byte);
        if (fallito)
            m_file.cancelWriting();
        return fallito;
    }
    std::optional<QString> completa() override
    {
        if (!m_file.commit())
            return m_file.errorString();
        return std::nullopt;
    }

private:
    QSaveFile m_file; // its temporary file goes with it unless committed
};

} // namespace

std::unique_ptr<Destinazione> destinazioneDispositivo(QIODevice &dispositivo)
{
    return std::make_unique<Dispositivo>(dispositivo);
}

Result<std::unique_ptr<Destinazione>> destinazioneFile(const QString &percorso)
{
    const QFileInfo target(percorso);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        auto file = std::make_unique<FileInPosto>(percorso);
        if (!file->apri())
            return makeError(ErrorKind::Input, file->errore());
        return std::unique_ptr<Destinazione>(std::move(file));
    }
    auto file = std::make_unique<FileAtomico>(percorso);
    if (!file->apri())
        return makeError(ErrorKind::Input, file->errore());
    return std::unique_ptr<Destinazione>(std::move(file));
}

} // namespace kelvaro::batch
