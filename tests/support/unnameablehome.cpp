#include "unnameablehome.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {
// Byte paths throughout: Qt's directory listing would turn the name into text and lose it.
void collect(const QByteArray &folder, const QByteArray &prefix, QList<QByteArray> &names)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        names << prefix + name;
        struct stat status {};
        if (::lstat((folder + '/' + name).constData(), &status) == 0 && S_ISDIR(status.st_mode))
            collect(folder + '/' + name, prefix + name + '/', names);
    }
    ::closedir(dir);
}

// Whatever cannot go stays for the temporary folder's own removal to try; the walk goes on.
int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    ::remove(path);
    return 0;
}

void makeFolders(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0755);
}
} // namespace

UnnameableHome::UnnameableHome()
    : m_path(QFile::encodeName(m_place.path()) + "/h\xe9\xff")
{
    ::mkdir(m_path.constData(), 0755);
}

UnnameableHome::~UnnameableHome()
{
    ::nftw(m_path.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool UnnameableHome::writeFile(const QByteArray &relative, const QByteArray &contents) const
{
    const QByteArray path = m_path + '/' + relative;
    makeFolders(path);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    return ::close(fd) == 0 && written;
}

ProcessResult UnnameableHome::run(const QString &program, const QProcessEnvironment &environment) const
{
    // The shell turns the octal escapes into the two bytes; the arguments themselves stay ASCII.
    return runProcess(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("HOME=\"$1$(printf '/h\\351\\377')\" exec \"$2\""),
                       QStringLiteral("sh"), m_place.path(), program},
                      environment);
}

QList<QByteArray> UnnameableHome::everything() const
{
    QList<QByteArray> names;
    collect(QFile::encodeName(m_place.path()), {}, names);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
