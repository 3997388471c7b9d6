#include "platform/core/resourcefork.h"
#include "support/appledouble.h"
#include "support/mactree.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <time.h>

using platform::ResourceFork;
using namespace testsupport;

namespace {
const QMap<qint16, QByteArray> oldSettings = {
    {99, "191"}, {103, ""}, {104, "blue"}, {107, "LaunchiCal"},
    {109, "file:///Applications/My%20Cal/iCal.app/"}, {110, "True"}, {114, "4"},
};

quint32 mapOffsetOf(const QByteArray &fork)
{
    return quint32(quint8(fork[4])) << 24 | quint32(quint8(fork[5])) << 16 | quint32(quint8(fork[6])) << 8
         | quint8(fork[7]);
}

// "Tarnivel Preferences" with this AppleDouble file beside it, in a folder of its own.
struct ForkFile {
    explicit ForkFile(const QByteArray &appleDoubleFile) { writeFileWithResourceFork(path, appleDoubleFile); }
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/Tarnivel Preferences");
};

std::optional<ResourceFork> openFork(const QByteArray &appleDoubleFile)
{
    return ResourceFork::open(ForkFile(appleDoubleFile).path);
}

// The processor time this thread has used since the object was made: what a loop costs, whatever
// else the machine runs meanwhile.
class ThreadCpuTimer {
public:
    ThreadCpuTimer() : m_start(now()) {}
    double elapsedMs() const { return now() - m_start; }

private:
    static double now()
    {
        timespec time {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) * 1000 + double(time.tv_nsec) / 1e6;
    }
    double m_start;
};
} // namespace

TEST(ResourceFork, ReadsStringResourcesFromTheAppleDoubleFile)
{
    QTemporaryDir dir;
    const QString path = writeOldPreferences(dir.path(), oldSettings);
    const auto fork = ResourceFork::open(path);
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->stringResource(99), QStringLiteral("191"));
    EXPECT_EQ(fork->stringResource(103), QString());
    EXPECT_EQ(fork->stringResource(104), QStringLiteral("blue"));
    EXPECT_EQ(fork->stringResource(107), QStringLiteral("LaunchiCal"));
    EXPECT_EQ(fork->stringResource(109), QStringLiteral("file:///Applications/My%20Cal/iCal.app/"));
    EXPECT_EQ(fork->stringResource(110), QStringLiteral("True")); // without its length byte
    EXPECT_EQ(fork->stringResource(114), QStringLiteral("4"));
    EXPECT_EQ(fork->stringResource(105), QString());              // not in the fork
    EXPECT_FALSE(fork->resource(ResourceFork::typeCode("TEXT"), 104));
}

TEST(ResourceFork, LongestPascalStringAndBytesAsStored)
{
    const QByteArray longest(255, 'x');
    const auto fork = ResourceFork::fromForkBytes(resourceForkWithStrings({{1, longest}, {2, "caf\xe9"}}));
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->stringResource(1), QString::fromLatin1(longest));
    EXPECT_EQ(fork->stringResource(2).size(), 4);
}

TEST(ResourceFork, NoForkToOpen)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Tarnivel Preferences");
    EXPECT_FALSE(ResourceFork::open(path)); // no file at all
    writeFile(path, "data fork only");
    EXPECT_FALSE(ResourceFork::open(path)); // no AppleDouble file beside it
    writeFile(dir.path() + QStringLiteral("/._Tarnivel Preferences"), "not an AppleDouble file at all");
    EXPECT_FALSE(ResourceFork::open(path));
    EXPECT_FALSE(openFork(appleDouble(QByteArray()))); // an empty fork
}

// Every truncation of a good file: the fork entry then runs past the end, so nothing opens.
TEST(ResourceFork, TruncatedFilesNeverOpen)
{
    const QByteArray file = appleDouble(resourceForkWithStrings(oldSettings));
    for (int size = 0; size < file.size(); ++size) {
        const auto fork = ResourceFork::forkOfAppleDouble(file.left(size));
        EXPECT_FALSE(fork) << size;
    }
    ASSERT_TRUE(openFork(file));
}

// Damaged forks: each case opens or not as the Resource Manager would, answers exactly (the
// damaged item reads as missing, every other item as written), and never crashes or hangs.
TEST(ResourceFork, HostileForksAnswerSafely)
{
    const QByteArray good = resourceForkWithStrings(oldSettings);
    const int map = int(mapOffsetOf(good));
    const int typeList = map + forklayout::mapHeaderSize;
    const int typeEntry = typeList + 2;
    const int firstReference = typeList + 2 + forklayout::typeEntrySize;
    constexpr qint16 intact = 0; // no item damaged
    constexpr qint16 all = -1;   // no item readable
    const qint16 first = oldSettings.firstKey(); // the first reference and the first data item

    struct Case {
        std::string what;
        std::function<void(QByteArray &)> damage;
        bool opens;
        qint16 unreadable = intact;
    };
    std::vector<Case> cases = {
        {"data length of 4 GB", [](QByteArray &f) { putU32(f, 8, 0xFFFFFFFF); }, false},
        {"data offset of 4 GB", [](QByteArray &f) { putU32(f, 0, 0xFFFFFFF0); }, false},
        {"map past the end", [](QByteArray &f) { putU32(f, 4, quint32(f.size())); }, false},
        {"map length of 4 GB", [](QByteArray &f) { putU32(f, 12, 0xFFFFFFFF); }, false},
        {"map too short", [](QByteArray &f) { putU32(f, 12, 10); }, false},
        {"type list past the map", [map](QByteArray &f) { putU16(f, map + 24, 0xFFF0); }, false},
        {"32768 types in a small map", [typeList](QByteArray &f) { putU16(f, typeList, 0x7FFF); }, true},
        {"32767 references in a small map", [typeEntry](QByteArray &f) { putU16(f, typeEntry + 4, 0x7FFE); }, true},
        {"a negative reference count", [typeEntry](QByteArray &f) { putU16(f, typeEntry + 4, 0xFFFE); }, true, all},
        {"references pointing back at the type list",
         [typeEntry](QByteArray &f) { putU16(f, typeEntry + 6, 0); putU16(f, typeEntry + 4, 0x7FFF); }, true, all},
        {"reference list past the map", [typeEntry](QByteArray &f) { putU16(f, typeEntry + 6, 0xFFFF); }, true, all},
        {"data item past the end",
         [firstReference](QByteArray &f) { putU32(f, firstReference + 4, 0x00FFFFFF); }, true, first},
        {"data item of 4 GB",
         [](QByteArray &f) { putU32(f, forklayout::dataOffset, 0xFFFFFFFF); }, true, first},
        {"Pascal length past the data", // cut to the data: the item reads as written
         [](QByteArray &f) { f[forklayout::dataOffset + 4] = char(0xFF); }, true},
    };
    // The last item ends where the map begins. A length field that claims a few bytes more, with a
    // Pascal length to match, would hand out the map's first bytes as the text's end.
    const qint16 last = oldSettings.lastKey();
    const int lastItem = map - 4 - 1 - int(oldSettings.last().size());
    ASSERT_EQ(good.mid(lastItem, 5), QByteArray::fromHex("0000000201"));
    for (int over = 1; over <= 3; ++over) {
        cases.push_back({"last data item " + std::to_string(over) + " bytes into the map",
                         [lastItem, over](QByteArray &f) {
                             const int length = 1 + int(quint8(f[lastItem + 4]));
                             putU32(f, lastItem, quint32(length + over));
                             f[lastItem + 4] = char(length - 1 + over);
                         },
                         true, last});
    }
    for (const Case &c : cases) {
        QByteArray fork = good;
        c.damage(fork);
        const ForkFile file(appleDouble(fork));
        // A damaged count must not make the reader walk it: the reading alone is timed, in this
        // thread's processor time, which neither the machine's load nor the sanitizers bring near
        // the bound (a case takes a few milliseconds).
        const ThreadCpuTimer timer;
        const auto opened = ResourceFork::open(file.path);
        QMap<qint16, QString> texts;
        for (qint16 id = 99; opened && id <= 114; ++id)
            texts[id] = opened->stringResource(id);
        EXPECT_LT(timer.elapsedMs(), 2000) << c.what;

        EXPECT_EQ(bool(opened), c.opens) << c.what;
        for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
            const qint16 id = text.key();
            const bool readable = oldSettings.contains(id) && c.unreadable != all && c.unreadable != id;
            EXPECT_EQ(text.value(), readable ? QString::fromLatin1(oldSettings[id]) : QString()) << c.what << ", item " << id;
        }
    }
}

TEST(ResourceFork, HostileAppleDoubleHeadersAnswerNothing)
{
    const QByteArray good = appleDouble(resourceForkWithStrings(oldSettings));
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"fork entry past the end", [](QByteArray &f) { putU32(f, appledoublelayout::forkOffsetField, quint32(f.size()) + 1); }},
        {"fork entry of 4 GB", [](QByteArray &f) { putU32(f, appledoublelayout::forkLengthField, 0xFFFFFFFF); }},
        {"offset and length that wrap in 32 bits",
         [](QByteArray &f) { putU32(f, appledoublelayout::forkOffsetField, 0xFFFFFFF0); putU32(f, appledoublelayout::forkLengthField, 0x20); }},
        {"65535 entries", [](QByteArray &f) { putU16(f, 24, 0xFFFF); f[appledoublelayout::forkEntry + 3] = 5; }},
        {"wrong magic", [](QByteArray &f) { putU32(f, 0, 0x00051608); }},
        {"wrong version", [](QByteArray &f) { putU32(f, 4, 0x00030000); }},
    };
    for (const Case &c : cases) {
        QByteArray file = good;
        c.damage(file);
        EXPECT_FALSE(openFork(file)) << c.what;
    }
}

TEST(ResourceFork, FilesThatAreNoForkAreNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Tarnivel Preferences");
    writeFile(path, QByteArray());
    const QString sidecar = dir.path() + QStringLiteral("/._Tarnivel Preferences");

    // A pipe would never end a read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(sidecar).constData(), 0600), 0);
    EXPECT_FALSE(ResourceFork::open(path));
    QFile::remove(sidecar);

    // Larger than any fork can be (a sparse file, so the test costs no disk).
    QFile huge(sidecar);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(appleDouble(resourceForkWithStrings(oldSettings)));
    huge.resize(ResourceFork::maximumFileSize + 1);
    huge.close();
    EXPECT_FALSE(ResourceFork::open(path));
}
