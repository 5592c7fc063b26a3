// kelvaro_bench: the benchmarks of the window program, run by hand, never by CTest.
//   QT_QPA_PLATFORM=offscreen kelvaro_bench [avvio|calcola|schermature|report] [QtTest options]
// With no group every group runs, one after the other; QtTest options (-median 21, -iterations N,
// -o file,format ...) go to each group.
#include "bench_support.h"
#include "comuni/resources.h"

#include <QApplication>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

struct Gruppo {
    const char *nome;
    int (*esegui)(int, char **);
};

const Gruppo kGruppi[] = {
    {"avvio", runBenchAvvio},
    {"calcola", runBenchCalcola},
    {"schermature", runBenchSchermature},
    {"report", runBenchReport},
};

} // namespace

int main(int argc, char **argv)
{
    kelvaro_init_resources();
    QApplication app(argc, argv);

    std::vector<char *> args(argv, argv + argc);
    const Gruppo *scelto = nullptr;
    if (args.size() > 1) {
        for (const Gruppo &g : kGruppi) {
            if (std::strcmp(args[1], g.nome) == 0)
                scelto = &g;
        }
        if (scelto)
            args.erase(args.begin() + 1);
    }
    int status = 0;
    for (const Gruppo &g : kGruppi) {
        if (!scelto || scelto == &g)
            status |= g.esegui(int(args.size()), args.data());
    }
    return status;
}
