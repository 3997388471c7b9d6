#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Settings files as a test writes them by hand: an XML property list whose dictionary holds these
// keys, each with its value element as text ("<string>red</string>", "<true/>").
namespace testsupport {

QByteArray plistDocument(const QList<std::pair<QString, QString>> &entries);

inline QString plistText(const QString &value) { return QStringLiteral("<string>") + value + QStringLiteral("</string>"); }
inline QString plistBoolean(bool on) { return on ? QStringLiteral("<true/>") : QStringLiteral("<false/>"); }
inline QString plistInteger(int value)
{
    return QStringLiteral("<integer>") + QString::number(value) + QStringLiteral("</integer>");
}

} // namespace testsupport
