/*
 * Builds the running program's EngineScripts from its script wrappers, turning each command list
 * into a list of text parameters. The two restore copies and bring-to-front are bound only when
 * scriptNumbers() gives a nonzero number for them. A zero leaves the member empty for callers to
 * skip.
 */
#include "enginescripts.h"

#include "scriptwrappers/scriptwrappers.h"

#include <QVariantList>

namespace tiger {

namespace {
QVariantList textParameters(const QStringList &texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString &text : texts)
        values << text;
    return values;
}
} // namespace

EngineScripts EngineScripts::wrappers()
{
    EngineScripts scripts;
    scripts.copyWithoutNeedingPassword = [](const QStringList &c) { sCopyWithoutNeedingPassword(textParameters(c)); };
    scripts.copyAndAskForPassword = [](const QStringList &c) { return sCopyAndAskForPassword(textParameters(c)); };
    if (scriptNumbers().copyWithoutNeedingPasswordRestore != 0)
        scripts.copyWithoutNeedingPasswordRestore = [](const QStringList &c) {
            return sCopyWithoutNeedingPasswordRestore(textParameters(c));
        };
    if (scriptNumbers().copyAndAskForPasswordRestore != 0)
        scripts.copyAndAskForPasswordRestore = [](const QStringList &c) {
            return sCopyAndAskForPasswordRestore(textParameters(c));
        };
    scripts.launchDontHideiCal = [] { sLaunchDontHideiCal(); };
    scripts.quitTheDock = [] { sQuitTheDock(); };
    if (scriptNumbers().bringSelfToFront != 0)
        scripts.bringSelfToFront = [] { sBringSelfToFront(); };
    scripts.returnNumberOfProcesses = [] { return sReturnNumberOfProcesses(); };
    // The position goes as a single integer parameter, not as text like the copy commands.
    scripts.returnNameOfProcess = [](int position) { return sReturnNameOfProcess_Number({QVariant(position)}); };
    return scripts;
}

} // namespace tiger
