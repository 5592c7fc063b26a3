#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A JSON text written in one pass, keys in the order they are written (QJsonObject sorts them
// and is slow on ten thousand rows), two spaces of indentation. The text goes to a buffer that
// its owner may empty at any point: a million rows never stand in memory at once.
namespace kelvaro::batch {

class JsonScrittore final {
public:
    explicit JsonScrittore(std::string &destinazione) : m_testo(destinazione) {}

    // An object on one line keeps everything inside it on that line.
    void apriOggetto(bool inLinea = false);
    void chiudiOggetto();
    void apriLista();
    void chiudiLista();
    // The key of the next value, inside an object: plain ASCII, without quotes or backslashes.
    void chiave(std::string_view nome);

    void testo(QStringView valore);
    // What comes before the value of the key nome after the first key of the object being written:
    // the comma, the line end, the indentation and the key. A writer of many rows of the same
    // object makes it once and then writes each pair with voceTesto().
    std::string prefissoChiave(std::string_view nome);
    void voceTesto(std::string_view prefisso, std::string_view valore);
    // The shortest text that reads back as the same double; null for a value that is not finite.
    void numero(double valore);
    void intero(qint64 valore);
    void nullo();
    // The final line end, once everything opened is closed.
    void termina();

private:
    void primaDelValore();
    const std::string &rientro(bool virgola);

    struct Livello {
        bool oggetto = false;
        bool vuoto = true;
        bool inLinea = false;
    };
    std::string &m_testo;
    std::vector<Livello> m_livelli;
    std::vector<std::pair<std::string, std::string>> m_rientri; // by depth: without and with the comma
    bool m_dopoChiave = false;
};

} // namespace kelvaro::batch
