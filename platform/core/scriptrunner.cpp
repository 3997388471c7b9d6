#include "scriptrunner.h"

#include "specialfolders.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace platform {

ScriptRun runNumberedScriptToEnd(const QString &scriptsFolder, int number, const QVariantList &values)
{
    const QString script = child(scriptsFolder, QString::number(number));
    const QFileInfo info(script);
    if (!info.isFile() || !info.isExecutable())
        return {};

    QStringList arguments;
    QStringList types;
    for (const QVariant &value : values) {
        if (value.metaType().id() == QMetaType::Int) {
            arguments << QString::number(value.toInt());
            types << QStringLiteral("integer");
        } else {
            arguments << value.toString();
            types << QStringLiteral("text");
        }
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARNIVEL_SCRIPT_PARAMETER_TYPES"), types.join(QLatin1Char(' ')));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(script, arguments);
    if (!process.waitForStarted())
        return {};
    process.closeWriteChannel();
    process.waitForFinished(-1);

    ScriptRun run;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    if (run.output.endsWith(QLatin1Char('\n')))
        run.output.chop(1);
    if (run.output.endsWith(QLatin1Char('\r')))
        run.output.chop(1);
    run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

QString runNumberedScript(const QString &scriptsFolder, int number, const QVariantList &values)
{
    return runNumberedScriptToEnd(scriptsFolder, number, values).output;
}

} // namespace platform
