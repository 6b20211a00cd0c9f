#pragma once
// Compressed answers of the application port: an answer larger than a few
// kilobytes goes as gzip (Content-Encoding: gzip) when the request's
// Accept-Encoding accepts it; small answers and other clients get the plain
// body.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string_view>

namespace pelsrv {

// Answers up to this many bytes go plain.
constexpr qsizetype kSikistirmaEsigi = 4096;

// Whether an Accept-Encoding value accepts gzip (a q value of 0 refuses it;
// "*" stands for every coding not named).
bool gzipKabulEder(std::string_view acceptEncoding);

// The gzip form of `govde` when it should go compressed for this
// Accept-Encoding value; nothing when it goes plain.
std::optional<QByteArray> yanitSikistir(std::string_view acceptEncoding, QByteArrayView govde);

// The gzip stream of `veri` (zlib at its fastest level). Above a megabyte
// its parts of half a megabyte or more are compressed side by side (one per
// processor, at most four) and joined into one stream. Throws pel::Error
// when zlib fails.
QByteArray gzip(QByteArrayView veri);

} // namespace pelsrv
