// Who may include whom: every folder of the programs' sources against the map below, so that an
// include running back up a layer fails here rather than in a review. tests/, tools/ and the
// build folders stand above everything and are not checked. No two units include each other.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Layer {
    QString folder;         // relative to the source root; a file belongs to its longest match
    QStringList mayInclude; // other layers; a layer may always include its own files
};

const QStringList platformCore{"platform/core"};
const QStringList platformAll{"platform/core", "platform/gui"};
const QStringList belowShell = platformAll + QStringList{"prefstore", "scriptwrappers"};
const QStringList belowSettingsWindow = belowShell + QStringList{"shell", "engine"};
const QStringList belowWindows = belowSettingsWindow + QStringList{"settingswindow"};

// The engines and the script wrappers link no Widgets, so they see platform/core only. The
// shared engine serves both settings windows, their base, the 10.5 engine and the switcher; the
// 10.5 window shares the 10.4 window's base, never the 10.4 window or what it alone uses (tiger/);
// only app/ sees both windows. The switcher builds on the shared engine, not on the settings
// windows.
const QList<Layer> allowedIncludes{
    {"platform/core", {}},
    {"platform/gui", platformCore},
    {"prefstore", platformCore},
    {"scriptwrappers", platformCore},
    {"shell", belowShell},
    {"engine", platformCore + QStringList{"prefstore", "scriptwrappers"}},
    {"leopard/engine", platformCore + QStringList{"prefstore", "scriptwrappers", "engine"}},
    {"settingswindow", belowSettingsWindow},
    {"tiger", belowWindows},
    {"leopard", belowWindows + QStringList{"leopard/engine"}},
    {"app", belowWindows + QStringList{"tiger", "leopard", "leopard/engine"}},
    {"switcher", belowShell + QStringList{"engine"}},
};

// Folders at the top of the source tree that stand above every layer.
const QStringList unchecked{"tests", "tools", "resources", "docs"};

const Layer *layerOf(const QString &path, const QList<Layer> &layers)
{
    const Layer *best = nullptr;
    for (const Layer &layer : layers) {
        if (path.startsWith(layer.folder + QLatin1Char('/'))
            && (!best || layer.folder.size() > best->folder.size()))
            best = &layer;
    }
    return best;
}

bool isUncheckedFolder(const QDir &root, const QString &relative)
{
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    return top.startsWith(QLatin1Char('.')) || unchecked.contains(top)
        || QFileInfo::exists(root.filePath(top + QStringLiteral("/CMakeCache.txt")));
}

// Files that moc and uic write into the build folder.
bool isGenerated(const QString &included)
{
    const QString name = QFileInfo(included).fileName();
    return name.endsWith(QLatin1String(".moc")) || name.startsWith(QLatin1String("moc_"))
        || name.startsWith(QLatin1String("ui_"));
}

// A header and its source file are one unit: "shell/versionwindow" for versionwindow.h and .cpp.
QString unitOf(const QString &relative)
{
    return relative.left(relative.lastIndexOf(QLatin1Char('.')));
}

// A private header (Qt's x_p.h) holds a unit's inner steps for the files that share them; it and
// its public header may include each other.
bool isPrivateHeaderPair(const QString &unit, const QString &other)
{
    return other == unit + QStringLiteral("_p") || unit == other + QStringLiteral("_p");
}

// Every include that breaks the map, as "<file> includes <file>"; every source folder that has no
// place in it; and every two units that include each other, even within one folder, as
// "<unit> and <unit> include each other": such a pair can only be read, built and tested together.
QStringList layeringViolations(const QString &sourceRoot, const QList<Layer> &layers)
{
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                                QRegularExpression::MultilineOption);
    const QDir root(sourceRoot);
    QStringList violations;
    QSet<std::pair<QString, QString>> unitIncludes;
    QDirIterator files(sourceRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        if (isUncheckedFolder(root, relative))
            continue;
        const Layer *own = layerOf(relative, layers);
        if (!own) {
            violations << relative + QStringLiteral(" is in no layer");
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            violations << relative + QStringLiteral(" cannot be read");
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = includeLine.globalMatch(text); match.hasNext();) {
            const auto include = match.next();
            const QString included = include.captured(2);
            const bool quoted = include.captured(1) == QLatin1String("\"");
            QString target;
            if (quoted && QFileInfo::exists(QFileInfo(path).dir().filePath(included)))
                target = root.relativeFilePath(QFileInfo(path).dir().filePath(included));
            else if (QFileInfo::exists(root.filePath(included)))
                target = QDir::cleanPath(included);
            else if (!quoted || isGenerated(included))
                continue; // a system or library header, or a generated file
            else {
                violations << relative + QStringLiteral(" includes ") + included + QStringLiteral(", no file of ours");
                continue;
            }
            if (unitOf(target) != unitOf(relative))
                unitIncludes.insert({unitOf(relative), unitOf(target)});
            const Layer *theirs = layerOf(target, layers);
            if (theirs == own || (theirs && own->mayInclude.contains(theirs->folder)))
                continue;
            violations << relative + QStringLiteral(" includes ") + target;
        }
    }
    for (const auto &[from, to] : unitIncludes) {
        if (from < to && unitIncludes.contains({to, from}) && !isPrivateHeaderPair(from, to))
            violations << from + QStringLiteral(" and ") + to + QStringLiteral(" include each other");
    }
    violations.sort();
    return violations;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(contents);
}

} // namespace

TEST(Layering, EveryIncludeOfTheSourcesFollowsTheMap)
{
    const QStringList violations = layeringViolations(QStringLiteral(TARNIVEL_SOURCE_DIR), allowedIncludes);
    EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
}

// The checker itself, on a small tree of its own: one include per case.
struct IncludeCase {
    const char *from;
    const char *include; // as written after #include; a bare name is put in quotes
    bool allowed;
};

void PrintTo(const IncludeCase &c, std::ostream *out) { *out << c.from << " -> " << c.include; }

class LayeringChecker : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(LayeringChecker, ReportsExactlyTheArrowsThatRunBackUp)
{
    const IncludeCase &c = GetParam();
    QTemporaryDir tree;
    for (const char *header : {"platform/core/bundle.h", "platform/gui/window.h", "prefstore/xmldictionary.h",
                               "scriptwrappers/scriptwrappers.h", "shell/menu.h", "engine/iconinstall.h",
                               "settingswindow/settingswindow.h", "tiger/wprefs104.h", "tiger/crontab.h",
                               "leopard/wprefs105.h",
                               "leopard/engine/iconinstall105.h",
                               "app/app.h", "switcher/app.h"})
        writeFile(tree.filePath(QLatin1String(header)), "#pragma once\n");
    const QByteArray include(c.include);
    const QByteArray written = include.startsWith('<') ? include : '"' + include + '"';
    writeFile(tree.filePath(QLatin1String(c.from)), "#include " + written + "\n#include <QString>\n");

    const QStringList violations = layeringViolations(tree.path(), allowedIncludes);

    if (c.allowed)
        EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
    else
        EXPECT_EQ(violations.size(), 1) << violations.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Map, LayeringChecker, ::testing::Values(
    IncludeCase{"platform/core/x.cpp", "bundle.h", true},                    // its own folder
    IncludeCase{"platform/core/x.cpp", "platform/gui/window.h", false},
    IncludeCase{"platform/gui/x.cpp", "platform/core/bundle.h", true},
    IncludeCase{"prefstore/x.cpp", "platform/gui/window.h", false},
    IncludeCase{"scriptwrappers/x.cpp", "shell/menu.h", false},
    IncludeCase{"shell/x.cpp", "scriptwrappers/scriptwrappers.h", true},
    IncludeCase{"shell/x.cpp", "engine/iconinstall.h", false},
    IncludeCase{"engine/x.cpp", "scriptwrappers/scriptwrappers.h", true},
    IncludeCase{"engine/x.cpp", "shell/menu.h", false},
    IncludeCase{"engine/x.cpp", "settingswindow/settingswindow.h", false},
    IncludeCase{"engine/x.cpp", "tiger/wprefs104.h", false},                 // the windows sit above the engine
    IncludeCase{"engine/x.cpp", "tiger/crontab.h", false},
    IncludeCase{"engine/x.cpp", "<tiger/crontab.h>", false},                // our header in angle brackets
    IncludeCase{"tiger/x.cpp", "<engine/iconinstall.h>", true},
    IncludeCase{"shell/x.cpp", "<shell/missing.h>", true},                   // a library's header, not ours
    IncludeCase{"settingswindow/x.cpp", "engine/iconinstall.h", true},
    IncludeCase{"settingswindow/x.cpp", "tiger/wprefs104.h", false},
    IncludeCase{"settingswindow/x.cpp", "tiger/crontab.h", false},
    IncludeCase{"tiger/x.cpp", "settingswindow/settingswindow.h", true},
    IncludeCase{"tiger/x.cpp", "engine/iconinstall.h", true},
    IncludeCase{"tiger/x.cpp", "tiger/crontab.h", true},
    IncludeCase{"tiger/x.cpp", "leopard/wprefs105.h", false},
    IncludeCase{"leopard/x.cpp", "engine/iconinstall.h", true},
    IncludeCase{"leopard/x.cpp", "tiger/wprefs104.h", false},
    IncludeCase{"leopard/x.cpp", "tiger/crontab.h", false},                  // what the 10.4 window alone uses
    IncludeCase{"leopard/engine/x.cpp", "engine/iconinstall.h", true},
    IncludeCase{"leopard/engine/x.cpp", "tiger/crontab.h", false},
    IncludeCase{"leopard/engine/x.cpp", "leopard/wprefs105.h", false},     // the window sits above its engine
    IncludeCase{"engine/x.cpp", "leopard/engine/iconinstall105.h", false},
    IncludeCase{"tiger/x.cpp", "leopard/engine/iconinstall105.h", false},
    IncludeCase{"app/x.cpp", "tiger/wprefs104.h", true},
    IncludeCase{"app/x.cpp", "leopard/wprefs105.h", true},
    IncludeCase{"app/x.cpp", "switcher/app.h", false},
    IncludeCase{"switcher/x.cpp", "engine/iconinstall.h", true},
    IncludeCase{"switcher/x.cpp", "tiger/crontab.h", false},
    IncludeCase{"switcher/x.cpp", "tiger/wprefs104.h", false},
    IncludeCase{"switcher/x.cpp", "app/app.h", false},
    IncludeCase{"shell/x.cpp", "shell/missing.h", false},                    // not a file of ours
    IncludeCase{"newpart/x.cpp", "platform/core/bundle.h", false}));         // a folder with no layer

// Two units that include each other are reported once, wherever they stand; one way round is fine.
TEST(LayeringCycles, ReportsUnitsThatIncludeEachOther)
{
    QTemporaryDir tree;
    writeFile(tree.filePath(QStringLiteral("shell/check.h")), "#pragma once\n");
    writeFile(tree.filePath(QStringLiteral("shell/check.cpp")), "#include \"check.h\"\n#include \"shell/offer.h\"\n");
    writeFile(tree.filePath(QStringLiteral("shell/offer.h")), "#pragma once\n");
    writeFile(tree.filePath(QStringLiteral("shell/offer.cpp")), "#include \"offer.h\"\n");
    EXPECT_EQ(layeringViolations(tree.path(), allowedIncludes), QStringList());

    writeFile(tree.filePath(QStringLiteral("shell/offer.cpp")), "#include \"offer.h\"\n#include \"check.h\"\n");
    EXPECT_EQ(layeringViolations(tree.path(), allowedIncludes),
              QStringList{QStringLiteral("shell/check and shell/offer include each other")});
}
