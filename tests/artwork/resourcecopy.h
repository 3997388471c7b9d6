#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The bundle's Resources folder as the build left it.
QString builtResources();

// The nineteen named pictures' files, as the bundle holds them.
QStringList namedPictureFiles();

// A private copy of the named pictures' files that a test may change; the named pictures are
// pointed at it (and their loaded pictures dropped) while it lives.
class ResourceCopy {
public:
    ResourceCopy();
    ~ResourceCopy();

    QString path(const QString &fileName) const;
    void remove(const QString &fileName) const;
    void restore(const QString &fileName) const;  // copies the built file back

private:
    QTemporaryDir m_folder;
};
