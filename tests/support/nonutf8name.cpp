/*
 * Renames the folder to a byte name in the same parent folder with std::rename, and the destructor
 * renames it back only when that first rename worked.
 */
#include "nonutf8name.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace testsupport {

NonUtf8Name::NonUtf8Name(const QString &folder, const QByteArray &name)
    : m_text(QFile::encodeName(folder))
    , m_bytes(QFile::encodeName(QFileInfo(folder).path()) + '/' + name)
{
    m_renamed = std::rename(m_text.constData(), m_bytes.constData()) == 0;
}

NonUtf8Name::~NonUtf8Name()
{
    if (m_renamed)
        std::rename(m_bytes.constData(), m_text.constData());
}

} // namespace testsupport
