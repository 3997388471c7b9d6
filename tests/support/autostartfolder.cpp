/*
 * Points XDG_CONFIG_HOME at a temporary folder while the object lives, then restores or unsets it.
 * Login items are .desktop files in its autostart subfolder, written and read back through their
 * Name= lines.
 */
#include "autostartfolder.h"

#include "mactree.h"

#include <QDir>

namespace testsupport {

AutostartFolder::AutostartFolder()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    , m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
}

AutostartFolder::~AutostartFolder()
{
    if (m_hadConfig)
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void AutostartFolder::writeItems(const QStringList &names) const
{
    QDir(path()).removeRecursively();
    // Files are named item00.desktop, item01.desktop and so on; the two-digit padding keeps name
    // order equal to list order for up to 100 items.
    for (int i = 0; i < names.size(); ++i)
        writeFile(path() + QStringLiteral("/item%1.desktop").arg(i, 2, 10, QLatin1Char('0')),
                  "[Desktop Entry]\nType=Application\nName=" + names[i].toUtf8() + "\nExec=true\n");
}

QStringList AutostartFolder::items() const
{
    QStringList names;
    const QStringList files = QDir(path()).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString entry = QString::fromUtf8(readFile(path() + QLatin1Char('/') + file));
        for (const QString &line : entry.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Name=")))
                names << line.mid(5);
        }
    }
    return names;
}

} // namespace testsupport
