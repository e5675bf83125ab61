#pragma once
// A result page as the search socket hands it to its owner (FinishedScan): the
// query it answers and the page, a value of its own. Nothing else holds the
// page, so the socket, the parse queue and the parser never share a field that
// one of them writes while another reads it.
//
// A page of up to SESocket::kDecodeOnReaderBytes comes decoded (text); a larger
// one comes as received (bytes, in charset), for its reader to decode in slices
// on its cooperative thread (SESocket::DecodeText), not in the socket's event.

#include "search/QKeywords.h"

#include <QByteArray>
#include <QString>

struct SearchPage {
    QKeywordsPtr query; // the query the page answers
    QString text;       // the page, decoded; empty when it comes as bytes
    QByteArray bytes;   // a large page as received (text is then empty)
    QString charset;    // the charset of bytes ("" for UTF-8)

    // Whether the page is left for its reader to decode.
    bool Undecoded() const { return !bytes.isEmpty(); }
};
