#pragma once

#include "ancoraggio.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

// The reference facts of data/sources that the generator reads.

namespace kelvaro::ombreggiatura {

struct Provincia {
    std::string sigla;
    double latitudine = 0.0;
    std::array<double, 3> irradiazione{}; // June, July, August, MJ/m² per month
};

struct MeseDeclinazione {
    int giornoMedio = 0;
    double declinazione = 0.0;
};

struct Fonti {
    std::vector<Provincia> province; // in the order of the province list (siglas in byte order)
    std::array<MeseDeclinazione, 12> declinazioni{};
    // f_sh,with of the regional table by month: S, E, O
    std::array<std::array<double, 3>, 12> fshRegionale{};
    // published shading tables by family and summer month (June, July, August)
    std::array<std::array<TabellaPubblicata, 3>, 3> ombreggiatura;

    const TabellaPubblicata &pubblicata(Famiglia f, int mese) const;
};

// The province list order: the siglas of province.csv sorted byte by byte.
Fonti leggiFonti(const std::filesystem::path &cartellaSorgenti);

std::filesystem::path filePubblicato(const std::filesystem::path &cartellaSorgenti, Famiglia f, int mese);

// The summer months the data covers.
constexpr std::array<int, 3> mesiEstivi{6, 7, 8};
std::string nomeMese(int mese); // "giugno" ...

// Monthly mean clearness index by latitude: for June to August a straight line fitted by least
// squares to the provinces' values; for the other months, where the data has no irradiation, the
// fixed value given (or, when it is not positive, the June-to-August line).
Clima climaDalleProvince(const std::vector<Provincia> &province, double ktAltriMesi = 0.0);

// The mean clearness index of a group of provinces in a summer month (index 0..2) and their mean latitude.
struct ClimaLocale {
    double latitudine = 0.0;
    std::array<double, 3> kt{};
};
ClimaLocale climaDi(const std::vector<Provincia> &province, const std::vector<std::string> &sigle);

// The capitals of Lombardy, whose climate the regional f_sh,with table stands for.
const std::vector<std::string> &provinceLombarde();

} // namespace kelvaro::ombreggiatura
