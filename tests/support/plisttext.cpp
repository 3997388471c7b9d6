/*
 * Builds an XML property list from key and value-element pairs in their given order, inserting
 * both as given text without escaping.
 */
#include "plisttext.h"

namespace testsupport {

QByteArray plistDocument(const QList<std::pair<QString, QString>> &entries)
{
    QString body;
    for (const auto &[key, element] : entries)
        body += QStringLiteral("\t<key>") + key + QStringLiteral("</key>\n\t") + element + QLatin1Char('\n');
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n<dict>\n")
            + body + QStringLiteral("</dict>\n</plist>\n"))
        .toUtf8();
}

} // namespace testsupport
