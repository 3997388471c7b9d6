#include "switcherfixture.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace testsupport;

SwitcherRun::SwitcherRun()
{
    tree.writeSystemVersion(QStringLiteral("10.4.11"));
    bundle = tree.copyBuiltSwitcher();
    iconFolder = bundle + QStringLiteral("/Contents/Resources");
    switcherScripts = iconFolder + QStringLiteral("/Tarnivel Icon Switcher.app/Contents/Resources/Scripts");
    logPath = tree.rootPath(QStringLiteral("script.log"));
    iCal = tree.makeICal();
    resources = iCal + QStringLiteral("/Contents/Resources");
}

ProcessResult SwitcherRun::run(const QDate &today, const QStringList &arguments, const QStringList &prefix)
{
    // Written again at every run, so changes a test makes to `standIns` after construction take
    // effect.
    standIns.write(switcherScripts, logPath);
    QStringList command = prefix;
    // Noon on the chosen day keeps the faked clock away from either midnight.
    if (today.isValid())
        command << QStringLiteral("faketime") << today.toString(Qt::ISODate) + QStringLiteral(" 12:00:00");
    command << switcherExecutable(bundle) << arguments;
    // The program is the first word: the prefix's first element, else faketime, else the switcher
    // itself.
    const QString program = command.takeFirst();
    return runProcess(program, command, prefix.isEmpty() ? tree.environment() : unprivilegedTemp.environment(tree.environment()));
}

void SwitcherRun::writeTigerPreferences(const QVariantMap &values) const
{
    const QString path = tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist");
    // The values go through JSON, so only JSON types reach the plist: texts, booleans and numbers.
    const QString json = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
    // Debian's own python3: quick to start, and what the project's install script puts there.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    const ProcessResult result = runProcess(
        python,
        {QStringLiteral("-c"),
         QStringLiteral("import json, plistlib, sys\n"
                        "with open(sys.argv[1], 'wb') as f: plistlib.dump(json.loads(sys.argv[2]), f)\n"),
         path, json},
        QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
}

void SwitcherRun::expectInstalled(const QString &closedIcon, const QString &openIcon) const
{
    // Guards against a missing icon: an empty file would otherwise equal a missing target, since
    // both read as empty.
    ASSERT_FALSE(iconBytes(closedIcon).isEmpty()) << closedIcon.toStdString();
    EXPECT_EQ(targetBytes(QStringLiteral("App.icns")), iconBytes(closedIcon)) << closedIcon.toStdString();
    // The open icon goes to both of iCal's empty-state files.
    EXPECT_EQ(targetBytes(QStringLiteral("App-empty.icns")), iconBytes(openIcon)) << openIcon.toStdString();
    EXPECT_EQ(targetBytes(QStringLiteral("iCal-Empty.icns")), iconBytes(openIcon)) << openIcon.toStdString();
}

void SwitcherRun::expectUntouched() const
{
    EXPECT_EQ(targetBytes(QStringLiteral("App.icns")), QByteArray("placeholder App.icns"));
    EXPECT_EQ(targetBytes(QStringLiteral("App-empty.icns")), QByteArray("placeholder App-empty.icns"));
    EXPECT_EQ(targetBytes(QStringLiteral("iCal-Empty.icns")), QByteArray("placeholder iCal-Empty.icns"));
}

QStringList SwitcherRun::lines(const QString &text)
{
    // Skipping empty parts drops the empty line after a final newline and any blank lines.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
