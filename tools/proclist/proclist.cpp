// The current user's processes, read from /proc in process-id order (kernel threads and this
// program itself left out). Installed twice in each bundle: as script 169 it prints how many
// there are; as script 170 <position> it prints the name (comm) of the one at that position,
// counted from 1. The iCal-running test calls the pair once per process, so this is a small
// static program rather than a shell script.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool parsePositive(const char *text, long &value)
{
    if (!text || !*text)
        return false;
    long result = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || result > 100000000)
            return false;
        result = result * 10 + (*c - '0');
    }
    value = result;
    return result > 0;
}

// Kernel threads belong to root too, but they are not programs anyone runs; leaving them out
// keeps root's list to its real processes. They have no executable, which one readlink tells
// (a zombie has none either, and is not running any more).
bool hasExecutable(int procFd, const char *pid)
{
    char path[300];
    std::snprintf(path, sizeof path, "%s/exe", pid);
    char target[8];
    return readlinkat(procFd, path, target, sizeof target) > 0;
}

// The current user's process ids in ascending order, stopping once `wanted` of them are known
// (0: all). /proc lists processes in ascending id order; should it ever not, the whole list is
// read and sorted.
std::vector<long> ownProcesses(size_t wanted)
{
    std::vector<long> pids;
    DIR *proc = opendir("/proc");
    if (!proc)
        return pids;
    const uid_t me = getuid();
    const long self = long(getpid()); // this script is no process the caller looks for
    const int procFd = dirfd(proc);
    bool ascending = true;
    while (const dirent *entry = readdir(proc)) {
        long pid = 0;
        if (!parsePositive(entry->d_name, pid) || pid == self)
            continue;
        struct stat info;
        if (fstatat(procFd, entry->d_name, &info, 0) != 0 || info.st_uid != me)
            continue;
        if (me == 0 && !hasExecutable(procFd, entry->d_name))
            continue;
        if (!pids.empty() && pid < pids.back())
            ascending = false;
        pids.push_back(pid);
        if (ascending && wanted && pids.size() == wanted)
            break;
    }
    closedir(proc);
    if (!ascending)
        std::sort(pids.begin(), pids.end());
    return pids;
}

// The process's comm, without its line end; empty when it has gone away meanwhile.
void printName(long pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/comm", pid);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char name[64];
    const ssize_t size = read(fd, name, sizeof name - 1);
    close(fd);
    if (size <= 0)
        return;
    ssize_t length = size;
    while (length > 0 && (name[length - 1] == '\n' || name[length - 1] == '\0'))
        --length;
    name[length] = '\n';
    (void)!write(STDOUT_FILENO, name, size_t(length) + 1);
}

} // namespace

int main(int argc, char **argv)
{
    const char *slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char *role = slash ? slash + 1 : (argc > 0 ? argv[0] : "");

    if (std::strcmp(role, "169") == 0) {
        std::printf("%zu\n", ownProcesses(0).size());
        return 0;
    }
    if (std::strcmp(role, "170") == 0) {
        long position = 0;
        if (argc < 2 || !parsePositive(argv[1], position))
            return 1;
        const std::vector<long> pids = ownProcesses(size_t(position));
        if (size_t(position) > pids.size())
            return 1;
        printName(pids[size_t(position) - 1]);
        return 0;
    }
    std::fprintf(stderr, "run as 169 (count) or 170 <position> (name)\n");
    return 2;
}
