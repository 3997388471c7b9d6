#include "versionfile.h"

namespace {

// The text of the first "<string>" at or after `from`, up to the next "<". A value that no "<"
// closes is empty (a count below zero takes nothing), so a malformed file gives a result and
// never a window full of whatever followed.
struct StringValue {
    bool found = false;
    bool closed = false;
    QByteArray text;
};

StringValue stringValueAfter(const QByteArray &text, qsizetype from)
{
    static const QByteArray open = QByteArrayLiteral("<string>");
    StringValue value;
    const qsizetype start = text.indexOf(open, from);
    if (start < 0)
        return value;
    value.found = true;
    const qsizetype begin = start + open.size();
    const qsizetype end = text.indexOf('<', begin);
    value.closed = end >= 0;
    if (value.closed)
        value.text = text.mid(begin, end - begin);
    return value;
}

} // namespace

VersionFile parseVersionFile(int httpStatus, const QByteArray &body)
{
    VersionFile file;
    if (httpStatus == 404)
        return file;
    const qsizetype declaration = body.indexOf("<?xml");
    if (declaration < 0)
        return file;
    const QByteArray text = body.mid(declaration);

    file.outcome = VersionFile::NoVersion;
    const qsizetype versionKey = text.indexOf(">productVersion<");
    if (versionKey < 0)
        return file;
    const StringValue version = stringValueAfter(text, versionKey);
    if (!version.found)
        return file;

    file.outcome = VersionFile::Offer;
    file.productVersion = version.text;
    const qsizetype pageKey = text.indexOf(">productPageURL<");
    if (pageKey >= 0) {
        const StringValue page = stringValueAfter(text, pageKey);
        if (page.found && page.closed)
            file.productPageURL = QString::fromUtf8(page.text);
    }
    return file;
}
