#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary home for the user's login items (autostart entries), which XDG_CONFIG_HOME names
// while the object lives.
namespace testsupport {

class AutostartFolder {
public:
    AutostartFolder();
    ~AutostartFolder();

    QString configHome() const { return m_config.path(); }
    QString path() const { return m_config.path() + QStringLiteral("/autostart"); }
    // Replaces the items with entries of these names, in this order.
    void writeItems(const QStringList &names) const;
    // The items' names, in the order the scripts list them (by file name).
    QStringList items() const;

private:
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    bool m_hadConfig;
};

} // namespace testsupport
