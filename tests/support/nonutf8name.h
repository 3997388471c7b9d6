#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Gives a folder a name that is not UTF-8 text while the object lives (such as "caf\xe9 apps", a
// Latin-1 name), and its own name back after, so that a temporary folder's removal, which names
// files as text, can reach it again.
class NonUtf8Name {
public:
    NonUtf8Name(const QString &folder, const QByteArray &name);
    ~NonUtf8Name();
    NonUtf8Name(const NonUtf8Name &) = delete;
    NonUtf8Name &operator=(const NonUtf8Name &) = delete;

    bool renamed() const { return m_renamed; }
    // The folder's path under its new name, in bytes.
    QByteArray path() const { return m_bytes; }

private:
    QByteArray m_text;
    QByteArray m_bytes;
    bool m_renamed = false;
};

} // namespace testsupport
