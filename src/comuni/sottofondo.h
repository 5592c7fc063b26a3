#pragma once

// Pictures decoded on another thread while the main one builds the windows, kept for the process.

#include <QCoreApplication>
#include <QThreadPool>

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// Runs lavoro on a thread of Qt's pool; the future gives its result.
template <class Lavoro>
std::future<std::invoke_result_t<Lavoro>> inSottofondo(Lavoro lavoro)
{
    auto promise = std::make_shared<std::promise<std::invoke_result_t<Lavoro>>>();
    auto risultato = promise->get_future();
    QThreadPool::globalInstance()->start([promise, lavoro = std::move(lavoro)] { promise->set_value(lavoro()); });
    return risultato;
}

// The one Cache of the process, with its `pending` future. Its pixmaps go before the application
// does, once the decoding still running has ended.
template <class Cache>
Cache &cacheDelProcesso()
{
    static Cache *istanza = [] {
        auto *creata = new Cache;
        qAddPostRoutine([] {
            Cache &c = cacheDelProcesso<Cache>();
            if (c.pending.valid())
                c.pending.wait();
            c = Cache{};
        });
        return creata;
    }();
    return *istanza;
}
