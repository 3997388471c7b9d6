/*
 * Gives tests a disposable copy of the bundle's named picture files. The constructor copies each
 * listed file from the built Resources folder into a temporary folder, points namedpictures at it
 * and forgets any pictures loaded before; the destructor unpoints it and forgets again. Between
 * the two, remove and restore let a test take one file away or put the built one back.
 */
#include "resourcecopy.h"

#include "shell/namedpictures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The folder is fixed at build time through a compile definition.
QString builtResources() { return QStringLiteral(TARNIVEL_RESOURCES_DIR); }

QStringList namedPictureFiles()
{
    return {
        QStringLiteral("icaloriginal.pct"), QStringLiteral("blue17.png"), QStringLiteral("green17.png"),
        QStringLiteral("red17.png"), QStringLiteral("blue17open.pct"), QStringLiteral("green17open.pct"),
        QStringLiteral("red17open.pct"), QStringLiteral("blankblue.png"), QStringLiteral("blankgreen.png"),
        QStringLiteral("blankred.png"), QStringLiteral("pink17.pct"), QStringLiteral("orange17.pct"),
        QStringLiteral("purple17.pct"), QStringLiteral("48iconmask.pct"), QStringLiteral("black17open.pct"),
        QStringLiteral("settingsicon.jpg"), QStringLiteral("settingsiconmask.jpg"), QStringLiteral("iconmask32.pct"),
        QStringLiteral("icon32.png"),
    };
}

ResourceCopy::ResourceCopy()
{
    for (const QString &file : namedPictureFiles())
        restore(file);
    namedpictures::setFolder(m_folder.path());
    // Forgotten after the folder changes, so no picture loaded from the earlier folder is served.
    namedpictures::forgetAll();
}

ResourceCopy::~ResourceCopy()
{
    // Cleared in the destructor body, before m_folder is deleted, so the named pictures never
    // point into a removed folder.
    namedpictures::setFolder(QString());
    namedpictures::forgetAll();
}

QString ResourceCopy::path(const QString &fileName) const { return QDir(m_folder.path()).filePath(fileName); }

void ResourceCopy::remove(const QString &fileName) const { ASSERT_TRUE(QFile::remove(path(fileName))) << fileName.toStdString(); }

void ResourceCopy::restore(const QString &fileName) const
{
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(path(fileName));
    ASSERT_TRUE(QFile::copy(QDir(builtResources()).filePath(fileName), path(fileName))) << fileName.toStdString();
}
