/* The current user's processes, read from /proc in process-id order (kernel threads, this
 * program itself and the leader of its process group left out: the settings application and the
 * switcher run it in their command group, whose leader is their keeper of that group, a process
 * of their own that nobody looks for). Installed twice in each bundle: as script 169 it prints
 * how many there are; as script 170 <position> it prints the name (comm) of the one at that
 * position, counted from 1.
 *
 * The iCal-running test runs this program about twice per process, so one walk of /proc per
 * run would make the test quadratic. Instead the caller may share a snapshot file with the
 * runs of one test: TARNIVEL_PROCESS_SNAPSHOT="<fd>:<inode>" names an open file that the first
 * run fills with the process ids it found and every later run answers from. The file is the
 * caller's own (an anonymous memory file it created for that one test and handed down as that
 * descriptor), so no other program, user or earlier test can reach it or leave one behind; a
 * variable that names a descriptor which is not that file (inherited from elsewhere, or stale)
 * is ignored and the program walks /proc itself.
 *
 * Plain C without stdio, linked statically: most of each run is the cost of starting a program
 * at all, so the program touches as little as it can. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The snapshot file: this header, written last so that a run that dies while writing leaves
 * no valid snapshot, then `count` process ids. */
struct SnapshotHeader {
    uint32_t magic;
    uint32_t count;
};
enum { snapshotMagic = 0x504c5354 /* "TSLP" */, snapshotData = sizeof(struct SnapshotHeader) };

struct ProcessList {
    int32_t *pids;
    uint32_t count;
};

/* Digits only, from 1 to `limit`. */
static int parsePositive(const char *text, unsigned long long limit, unsigned long long *value)
{
    unsigned long long result = 0;
    if (!text || !*text)
        return 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || result > (limit - (unsigned)(*c - '0')) / 10)
            return 0;
        result = result * 10 + (unsigned)(*c - '0');
    }
    *value = result;
    return result > 0;
}

static void printLine(const char *text, size_t length)
{
    char line[80];
    if (length > sizeof line - 1)
        length = sizeof line - 1;
    memcpy(line, text, length);
    line[length] = '\n';
    (void)!write(STDOUT_FILENO, line, length + 1);
}

static void printNumber(unsigned long number)
{
    char digits[24];
    size_t start = sizeof digits;
    do {
        digits[--start] = (char)('0' + number % 10);
        number /= 10;
    } while (number);
    printLine(digits + start, sizeof digits - start);
}

/* Kernel threads belong to root too, but they are not programs anyone runs; leaving them out
 * keeps root's list to its real processes. They have no executable, which one readlink tells
 * (a zombie has none either, and is not running any more). */
static int hasExecutable(int procFd, const char *pid)
{
    char path[64];
    char target[8];
    size_t length = strlen(pid);
    if (length > sizeof path - 5)
        return 0;
    memcpy(path, pid, length);
    memcpy(path + length, "/exe", 5);
    return readlinkat(procFd, path, target, sizeof target) > 0;
}

static int comparePids(const void *a, const void *b)
{
    const int32_t left = *(const int32_t *)a;
    const int32_t right = *(const int32_t *)b;
    return (left > right) - (left < right);
}

/* The current user's process ids in ascending order, stopping once `wanted` of them are known
 * (0: all). /proc lists processes in ascending id order; should it ever not, the whole list is
 * read and sorted. */
static struct ProcessList walkProcesses(uint32_t wanted)
{
    struct ProcessList list = {0, 0};
    uint32_t capacity = 0;
    int ascending = 1;
    const uid_t me = getuid();
    const long self = (long)getpid(); /* this script is no process the caller looks for */
    const long leader = (long)getpgrp(); /* nor the caller's keeper of the command group */
    DIR *proc = opendir("/proc");
    if (!proc)
        return list;
    const int procFd = dirfd(proc);
    for (const struct dirent *entry; (entry = readdir(proc));) {
        unsigned long long pid = 0;
        struct stat info;
        if (!parsePositive(entry->d_name, INT32_MAX, &pid) || (long)pid == self || (long)pid == leader)
            continue;
        if (fstatat(procFd, entry->d_name, &info, 0) != 0 || info.st_uid != me)
            continue;
        if (me == 0 && !hasExecutable(procFd, entry->d_name))
            continue;
        if (list.count == capacity) {
            capacity = capacity ? capacity * 2 : 256;
            int32_t *grown = realloc(list.pids, capacity * sizeof *grown);
            if (!grown)
                break;
            list.pids = grown;
        }
        if (list.count && (int32_t)pid < list.pids[list.count - 1])
            ascending = 0;
        list.pids[list.count++] = (int32_t)pid;
        if (ascending && wanted && list.count == wanted)
            break;
    }
    closedir(proc);
    if (!ascending)
        qsort(list.pids, list.count, sizeof *list.pids, comparePids);
    return list;
}

/* The snapshot file the caller shares for this test, or -1 when it shares none. */
static int sharedSnapshot(void)
{
    const char *value = getenv("TARNIVEL_PROCESS_SNAPSHOT");
    const char *colon = value ? strchr(value, ':') : 0;
    char fdText[16];
    unsigned long long fd = 0;
    unsigned long long inode = 0;
    struct stat info;
    if (!colon || (size_t)(colon - value) >= sizeof fdText)
        return -1;
    memcpy(fdText, value, (size_t)(colon - value));
    fdText[colon - value] = '\0';
    if (!parsePositive(fdText, 1024, &fd) || !parsePositive(colon + 1, UINT64_MAX, &inode))
        return -1;
    if (fstat((int)fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_ino != (ino_t)inode
        || info.st_uid != geteuid())
        return -1;
    return (int)fd;
}

/* How many processes the snapshot holds, or -1 when it holds none yet (or a damaged one). */
static long snapshotCount(int fd)
{
    struct SnapshotHeader header;
    struct stat info;
    if (pread(fd, &header, sizeof header, 0) != (ssize_t)sizeof header || header.magic != snapshotMagic)
        return -1;
    if (fstat(fd, &info) != 0 || (uint64_t)info.st_size < snapshotData + (uint64_t)header.count * sizeof(int32_t))
        return -1;
    return (long)header.count;
}

static void saveSnapshot(int fd, const struct ProcessList *list)
{
    const struct SnapshotHeader header = {snapshotMagic, list->count};
    const size_t size = list->count * sizeof *list->pids;
    if (ftruncate(fd, 0) != 0)
        return;
    if (size && pwrite(fd, list->pids, size, snapshotData) != (ssize_t)size)
        return;
    (void)!pwrite(fd, &header, sizeof header, 0);
}

/* The process id at `position` (0 when the list is shorter): from the caller's snapshot when it
 * shares one, which this run takes when the test has none yet. */
static int32_t pidAt(unsigned long long position)
{
    const int snapshot = sharedSnapshot();
    int32_t pid = 0;
    if (snapshot >= 0) {
        const long count = snapshotCount(snapshot);
        if (count >= 0) {
            if ((long long)position <= count
                && pread(snapshot, &pid, sizeof pid, snapshotData + (off_t)(position - 1) * (off_t)sizeof pid)
                       != (ssize_t)sizeof pid)
                pid = 0;
            return pid;
        }
    }
    struct ProcessList list = walkProcesses(snapshot >= 0 ? 0 : (uint32_t)position);
    if (snapshot >= 0)
        saveSnapshot(snapshot, &list);
    if (position <= list.count)
        pid = list.pids[position - 1];
    free(list.pids);
    return pid;
}

/* How many processes there are: the snapshot's count when the caller shares one, which this run
 * takes when the test has none yet. */
static unsigned long processCount(void)
{
    const int snapshot = sharedSnapshot();
    const long count = snapshot >= 0 ? snapshotCount(snapshot) : -1;
    if (count >= 0)
        return (unsigned long)count;
    struct ProcessList list = walkProcesses(0);
    if (snapshot >= 0)
        saveSnapshot(snapshot, &list);
    free(list.pids);
    return list.count;
}

/* The process's comm, without its line end; nothing when it has ended since the list was
 * taken (or its id now belongs to another user's process). */
static void printName(int32_t pid)
{
    char path[32] = "/proc/";
    char digits[12];
    size_t start = sizeof digits;
    unsigned long number = (unsigned long)pid;
    do {
        digits[--start] = (char)('0' + number % 10);
        number /= 10;
    } while (number);
    memcpy(path + 6, digits + start, sizeof digits - start);
    memcpy(path + 6 + sizeof digits - start, "/comm", 6);

    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    char name[64];
    ssize_t length = -1;
    if (fstat(fd, &info) == 0 && info.st_uid == getuid())
        length = read(fd, name, sizeof name);
    close(fd);
    if (length <= 0)
        return;
    while (length > 0 && (name[length - 1] == '\n' || name[length - 1] == '\0'))
        --length;
    printLine(name, (size_t)length);
}

int main(int argc, char **argv)
{
    const char *slash = argc > 0 ? strrchr(argv[0], '/') : 0;
    const char *role = slash ? slash + 1 : (argc > 0 ? argv[0] : "");

    if (strcmp(role, "169") == 0) {
        printNumber(processCount());
        return 0;
    }
    if (strcmp(role, "170") == 0) {
        unsigned long long position = 0;
        if (argc < 2 || !parsePositive(argv[1], INT32_MAX, &position))
            return 1;
        const int32_t pid = pidAt(position);
        if (!pid)
            return 1;
        printName(pid);
        return 0;
    }
    static const char usage[] = "run as 169 (count) or 170 <position> (name)\n";
    (void)!write(STDERR_FILENO, usage, sizeof usage - 1);
    return 2;
}
