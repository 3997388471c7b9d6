#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the maker's version file offers, read from the server's reply alone: no window, no
// bundle, no network.
struct VersionFile {
    enum Outcome {
        NotAVersionFile, // status 404, or no "<?xml" in the body
        NoVersion,       // no ">productVersion<", or no "<string>" after it
        Offer,           // productVersion (and perhaps productPageURL) read
    };
    Outcome outcome = NotAVersionFile;
    // The text of productVersion's "<string>", up to the next "<"; empty when no "<" closes it.
    QByteArray productVersion;
    // productPageURL's text when the file names one (and a "<" closes it), else nothing.
    std::optional<QString> productPageURL;
};

VersionFile parseVersionFile(int httpStatus, const QByteArray &body);
