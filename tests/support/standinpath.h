#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Stand-ins for system programs, first on PATH while the object lives, so a test (and every
// process it starts with the system environment) runs them instead of the machine's own.
namespace testsupport {

class StandInPath {
public:
    StandInPath();
    ~StandInPath();

    QString folder() const { return m_folder.path(); }
    QString path(const QString &name) const { return m_folder.path() + QLatin1Char('/') + name; }
    // Writes an executable /bin/sh script `name` with this body.
    void add(const QString &name, const QByteArray &body) const;
    // The recording crontab below as `crontab`; with `listing`, "crontab -l" runs that shell
    // text in place of its usual answer.
    void addRecordingCrontab(const QByteArray &listing = {}) const;
    // The lines the stand-ins logged to the file "calls" beside them.
    QStringList calls() const;
    // An environment whose PATH starts with the stand-ins.
    QProcessEnvironment prependedTo(QProcessEnvironment environment) const;

private:
    QTemporaryDir m_folder;
    QByteArray m_oldPath;
};

// A crontab that keeps the user's crontab in the file "installed" beside it ("$dir/installed" in
// `listing`) and logs each call to "calls". It installs what "crontab -" reads on its standard
// input, and refuses a file given by name, which the program never hands it. With no crontab it
// answers as the Mac's did, or as Debian's does when NO_CRONTAB_ANSWER says so.
QByteArray recordingCrontab(const QByteArray &listing = {});

} // namespace testsupport
