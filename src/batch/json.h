#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>

// A JSON text written in one pass, keys in the order they are written (QJsonObject sorts them
// and is slow on ten thousand rows), two spaces of indentation.
namespace kelvaro::batch {

class JsonScrittore final {
public:
    // An object on one line keeps everything inside it on that line.
    void apriOggetto(bool inLinea = false);
    void chiudiOggetto();
    void apriLista();
    void chiudiLista();
    // The key of the next value, inside an object.
    void chiave(QStringView nome);

    void testo(QStringView valore);
    // The shortest text that reads back as the same double; null for a value that is not finite.
    void numero(double valore);
    void intero(qint64 valore);
    void nullo();

    void riserva(qsizetype byte);
    // Hands over the text, with a final line end once everything opened is closed; the writer
    // is empty afterwards.
    QByteArray prendi();

private:
    void primaDelValore();
    void rientro();

    struct Livello {
        bool oggetto = false;
        bool vuoto = true;
        bool inLinea = false;
    };
    QByteArray m_testo;
    QList<Livello> m_livelli;
    bool m_dopoChiave = false;
};

} // namespace kelvaro::batch
