// Scripts 171 to 175: the current user's login items as XDG autostart entries in a temporary
// home folder.
#include "scriptsupport.h"
#include "support/mactree.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace scripttest;

namespace {

// Reads an Exec value back as a desktop-entry reader does: first the string escapes, then the
// quoting of the arguments, then %% as %.
QStringList execArguments(const QString &value)
{
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            c = next == QLatin1Char('s') ? QChar(' ') : next == QLatin1Char('n') ? QChar('\n')
              : next == QLatin1Char('t') ? QChar('\t') : next == QLatin1Char('r') ? QChar('\r') : next;
        }
        text += c;
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inWord = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text[++i];
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = inWord = true;
        } else if (c == QLatin1Char(' ')) {
            if (inWord)
                arguments << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        arguments << current;
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

QString keyOf(const QString &entryFile, const QString &key)
{
    for (const QByteArray &line : testsupport::readFile(entryFile).split('\n')) {
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return {};
}

class LoginItemScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        if (!m_oldConfig.isNull())
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    QString autostart() const { return tree.homePath(QStringLiteral(".config/autostart")); }
    QStringList entryFiles() const
    {
        return QDir(autostart()).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    }
    // An application bundle with an executable of the given name (none: no Info.plist).
    QString makeBundle(const QString &path, const QString &executable = {}) const
    {
        if (!executable.isEmpty())
            testsupport::writeFile(path + QStringLiteral("/Contents/Info.plist"),
                                   "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                   "\t<key>CFBundleExecutable</key>\n\t<string>"
                                       + executable.toHtmlEscaped().toUtf8() + "</string>\n</dict>\n</plist>\n");
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        return path;
    }

    testsupport::MacTree tree;
    QByteArray m_oldConfig;
};

} // namespace

TEST_F(LoginItemScripts, AddListCountNameAndDeleteInFileNameOrder)
{
    EXPECT_EQ(run(172), QStringLiteral("0"));
    EXPECT_EQ(run(173), QString());
    EXPECT_EQ(run(171, {1}), QString());

    // An item of someone else's, with escapes in its name and a localised name beside it.
    testsupport::writeFile(autostart() + QStringLiteral("/zz-editor.desktop"),
                           "[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\nName=My\\sEditor\nExec=editor\n");
    const QString hostile = makeBundle(
        tree.rootPath(QStringLiteral("Apps/It's \"odd\" $(touch pwned) `touch pwned` 100%.app")),
        QStringLiteral("Run & Go"));
    const QString switcher = makeBundle(tree.rootPath(QStringLiteral("Apps/Tarnivel.app/Contents/Resources/Tarnivel Icon Switcher.app")));

    run(175, {hostile});
    run(175, {switcher});

    const QStringList files = entryFiles();
    ASSERT_EQ(files.size(), 3) << files.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(run(172), QStringLiteral("3"));
    // File-name order is byte order, so capitals come first.
    EXPECT_EQ(run(173), QStringLiteral("It's \"odd\" $(touch pwned) `touch pwned` 100%, "
                                       "Tarnivel Icon Switcher, My Editor"));
    EXPECT_EQ(run(171, {2}), QStringLiteral("Tarnivel Icon Switcher"));
    EXPECT_EQ(run(171, {3}), QStringLiteral("My Editor"));
    EXPECT_EQ(run(171, {4}), QString());

    // Each entry starts its bundle's executable, handed over as one argument.
    const QString hostileEntry = autostart() + QLatin1Char('/') + files[0];
    EXPECT_EQ(execArguments(keyOf(hostileEntry, QStringLiteral("Exec"))),
              QStringList{hostile + QStringLiteral("/Contents/MacOS/Run & Go")});
    const QString switcherEntry = autostart() + QLatin1Char('/') + files[1];
    EXPECT_EQ(keyOf(switcherEntry, QStringLiteral("Name")), QStringLiteral("Tarnivel Icon Switcher"));
    EXPECT_EQ(execArguments(keyOf(switcherEntry, QStringLiteral("Exec"))),
              QStringList{switcher + QStringLiteral("/Contents/MacOS/Tarnivel Icon Switcher")});
    for (const QString &folder : {tree.root(), tree.home(), QDir::currentPath()})
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pwned"))) << folder.toStdString();

    // Deleting by position, from the last to the first as the callers walk them.
    run(174, {3});
    EXPECT_EQ(run(173), QStringLiteral("It's \"odd\" $(touch pwned) `touch pwned` 100%, Tarnivel Icon Switcher"));
    run(174, {9});
    run(174, {0});
    EXPECT_EQ(run(172), QStringLiteral("2"));
    run(174, {1});
    EXPECT_EQ(run(173), QStringLiteral("Tarnivel Icon Switcher"));
    EXPECT_TRUE(QFileInfo::exists(switcherEntry));
}

// Adding a bundle of the same name twice keeps both entries: adding never replaces an item.
TEST_F(LoginItemScripts, AddingNeverReplacesAnotherEntry)
{
    const QString first = makeBundle(tree.rootPath(QStringLiteral("one/Tarnivel Icon Switcher.app")));
    const QString second = makeBundle(tree.rootPath(QStringLiteral("two/Tarnivel Icon Switcher.app")));
    run(175, {first});
    run(175, {second});
    EXPECT_EQ(run(172), QStringLiteral("2"));
    EXPECT_EQ(run(173), QStringLiteral("Tarnivel Icon Switcher, Tarnivel Icon Switcher"));
}

// A desktop entry is UTF-8 text throughout: a bundle whose path is not (its folder has a Latin-1
// name) gets no entry, rather than one that would start nothing or something else.
TEST_F(LoginItemScripts, ABundlePathThatIsNotUtf8GetsNoEntry)
{
    run(175, {QByteArray(QFile::encodeName(tree.root()) + "/caf\xe9/Tarnivel Icon Switcher.app")});
    EXPECT_EQ(run(172), QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(autostart()) && !QDir(autostart()).isEmpty());
}

// The entry is written into a file the script makes itself, never through a link standing at a
// name it could pick, and renamed into place.
TEST_F(LoginItemScripts, AddingWritesThroughNoLinkInTheFolder)
{
    const QString precious = tree.rootPath(QStringLiteral("elsewhere/precious"));
    const QString unmade = tree.rootPath(QStringLiteral("elsewhere/unmade"));
    testsupport::writeFile(precious, "precious\n");
    QDir().mkpath(autostart());
    const QString entry = autostart() + QStringLiteral("/Tarnivel-Icon-Switcher.desktop");
    ASSERT_TRUE(QFile::link(precious, entry + QStringLiteral(".new")));
    ASSERT_TRUE(QFile::link(unmade, entry));

    run(175, {makeBundle(tree.rootPath(QStringLiteral("Apps/Tarnivel Icon Switcher.app")))});

    EXPECT_EQ(testsupport::readFile(precious), "precious\n");
    EXPECT_FALSE(QFileInfo::exists(unmade));
    EXPECT_TRUE(QFileInfo(entry).isSymLink()); // the user's link stays as it was
    EXPECT_EQ(run(173), QStringLiteral("Tarnivel Icon Switcher"));
    EXPECT_EQ(QDir(autostart()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Tarnivel-Icon-Switcher-2.desktop"),
                           QStringLiteral("Tarnivel-Icon-Switcher.desktop"),
                           QStringLiteral("Tarnivel-Icon-Switcher.desktop.new")}));
}

TEST_F(LoginItemScripts, AnAbsoluteXdgConfigHomeHoldsTheEntriesARelativeOneIsIgnored)
{
    const QString config = tree.homePath(QStringLiteral("my config"));
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    run(175, {makeBundle(tree.rootPath(QStringLiteral("A.app")))});
    EXPECT_EQ(QDir(config + QStringLiteral("/autostart")).entryList({QStringLiteral("*.desktop")}).size(), 1);
    EXPECT_EQ(run(173), QStringLiteral("A"));

    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(run(172), QStringLiteral("0"));
    run(175, {makeBundle(tree.rootPath(QStringLiteral("B.app")))});
    EXPECT_EQ(entryFiles(), QStringList{QStringLiteral("B.desktop")});
}
