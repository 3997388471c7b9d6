#pragma once

#include "process.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A home folder whose name is not UTF-8 (the bytes "h\xe9\xff"), alone in a folder of its own, for
// runs of a program with HOME set to those bytes, which a QProcessEnvironment cannot hold.
class UnnameableHome {
public:
    UnnameableHome();
    // Removes the home first: the temporary folder's own removal names its entries as text and
    // cannot reach a name that is not.
    ~UnnameableHome();

    QByteArray path() const { return m_path; }
    // Writes a file below the home, creating its folders; whether it was written whole.
    bool writeFile(const QByteArray &relative, const QByteArray &contents) const;
    // Runs the program with HOME naming this home, and the rest of `environment`.
    ProcessResult run(const QString &program, const QProcessEnvironment &environment) const;
    // Every name below the folder that holds the home, the home included, as raw bytes in order:
    // what a run made anywhere there shows in it.
    QList<QByteArray> everything() const;

private:
    QTemporaryDir m_place;
    QByteArray m_path;
};

} // namespace testsupport
