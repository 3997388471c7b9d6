#include "scriptrunner.h"

#include "specialfolders.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace platform {

QString runNumberedScript(const QString &scriptsFolder, int number, const QVariantList &values)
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

    QString result = QString::fromUtf8(process.readAllStandardOutput());
    if (result.endsWith(QLatin1Char('\n')))
        result.chop(1);
    if (result.endsWith(QLatin1Char('\r')))
        result.chop(1);
    return result;
}

} // namespace platform
