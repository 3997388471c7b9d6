/*
 * Streams a property list's XML and collects each string that directly follows its key inside the
 * outermost dict; nested dicts are only counted, and any XML error discards everything and leaves
 * *ok false.
 */
#include "plistfile.h"

#include <QFile>
#include <QXmlStreamReader>

namespace platform {

QMap<QString, QString> readPlistStrings(const QString &path, bool *ok)
{
    QMap<QString, QString> values;
    if (ok)
        *ok = false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;

    QXmlStreamReader xml(&file);
    int dictDepth = 0;
    QString pendingKey;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("dict")) {
                ++dictDepth;
            } else if (dictDepth == 1 && name == QLatin1String("key")) {
                pendingKey = xml.readElementText();
                // The continue keeps the key pending, while any other start element clears it, so
                // a key whose value is not a string is dropped.
                continue;
            } else if (dictDepth == 1 && name == QLatin1String("string") && !pendingKey.isNull()) {
                // A repeated key keeps its last string.
                values.insert(pendingKey, xml.readElementText());
            }
            if (name != QLatin1String("key"))
                pendingKey = QString();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("dict")) {
            --dictDepth;
        }
    }
    if (xml.hasError())
        return {};
    if (ok)
        *ok = true;
    return values;
}

} // namespace platform
