/*
 * Passes three QBuffer objects to the batch entry point in place of the standard streams, then
 * returns its status, raw output bytes and decoded error text.
 */
#pragma once

// kelvaro-calcolo run in this process, its standard input, output and error in memory.
#include "esecuzione.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

struct EsecuzioneInMemoria {
    int status = -1;
    QByteArray out;
    QString err;
};

inline EsecuzioneInMemoria eseguiInMemoria(const QStringList &argomenti, const QByteArray &ingresso = {})
{
    // The buffers keep pointers to these arrays, so the arrays are declared first and outlive
    // them. The input is copied because QBuffer needs a writable array.
    QByteArray outBytes;
    QByteArray errBytes;
    QByteArray inBytes = ingresso;
    QBuffer out(&outBytes);
    QBuffer err(&errBytes);
    QBuffer in(&inBytes);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    in.open(QIODevice::ReadOnly);
    EsecuzioneInMemoria esecuzione;
    esecuzione.status = kelvaro::batch::esegui(argomenti, out, err, in);
    esecuzione.out = outBytes;
    esecuzione.err = QString::fromUtf8(errBytes);
    return esecuzione;
}
