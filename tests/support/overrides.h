#pragma once

// Scoped stand-ins for the programs' process-wide settings that tests change: each takes effect
// when made and puts things back when it goes, as RecordingUi does for the Ui, so no test leaves
// its setting behind for the next, whatever way it ends.

#include "platform/core/bundle.h"
#include "platform/core/shellrunner.h"
#include "scriptwrappers/scriptwrappers.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"

#include <QString>

namespace testsupport {

// The bundle functions read another Contents folder; the running executable's comes back after.
class ContentsFolderOverride {
public:
    explicit ContentsFolderOverride(const QString &contentsFolder) { set(contentsFolder); }
    ~ContentsFolderOverride() { platform::setContentsFolderOverride(QString()); }
    void set(const QString &contentsFolder) { platform::setContentsFolderOverride(contentsFolder); }
    Q_DISABLE_COPY_MOVE(ContentsFolderOverride)
};

// Commands are ended after this time; the 30 s of the programs come back after. Only for a test
// whose commands never end, so that no command that would end is cut short on a loaded machine.
class CommandTimeLimitOverride {
public:
    explicit CommandTimeLimitOverride(std::chrono::milliseconds limit) { platform::setCommandTimeLimit(limit); }
    ~CommandTimeLimitOverride() { platform::setCommandTimeLimit({}); }
    Q_DISABLE_COPY_MOVE(CommandTimeLimitOverride)
};

// The update check names this maker's host and running version; the bundle's come back after.
class BundleValuesOverride {
public:
    BundleValuesOverride(const QString &webHost, const QString &shortVersion) { set(webHost, shortVersion); }
    ~BundleValuesOverride() { MacPADVersionCheckSocket::setBundleValues(QString(), QString()); }
    void set(const QString &webHost, const QString &shortVersion)
    {
        MacPADVersionCheckSocket::setBundleValues(webHost, shortVersion);
    }
    Q_DISABLE_COPY_MOVE(BundleValuesOverride)
};

// The wrappers run another program's script numbers; the table in use before comes back after.
class ScriptNumbersOverride {
public:
    explicit ScriptNumbersOverride(const ScriptNumbers &numbers) : m_earlier(scriptNumbers()) { useScriptNumbers(numbers); }
    ~ScriptNumbersOverride() { useScriptNumbers(m_earlier); }
    Q_DISABLE_COPY_MOVE(ScriptNumbersOverride)

private:
    const ScriptNumbers &m_earlier;
};

// Fresh application flags (all off) in whatever set appFlags() reaches, App's own included; the
// earlier values come back after.
class FreshAppFlags {
public:
    FreshAppFlags() : m_earlier(appFlags()) { appFlags() = AppFlags{}; }
    ~FreshAppFlags() { appFlags() = m_earlier; }
    Q_DISABLE_COPY_MOVE(FreshAppFlags)

private:
    AppFlags m_earlier;
};

} // namespace testsupport
