#include "xserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QThread>

namespace testsupport {

namespace {
// Display numbers far above the ones a desktop or another tool takes; one whose socket or lock
// file exists belongs to someone else.
constexpr int firstDisplay = 171;
constexpr int lastDisplay = 271;

bool displayTaken(int number)
{
    return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
           || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number));
}

QString run(const QString &program, const QStringList &arguments, const QString &display, int *exitCode,
            QByteArray *rawOutput = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Under load a tool may take long to start; only one that never ends reaches the bound.
    process.waitForFinished(patientMs);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QByteArray output = process.readAllStandardOutput();
    if (rawOutput)
        *rawOutput = output;
    return QString::fromUtf8(output).trimmed();
}
// The process id that the display's lock file names, or 0.
qint64 lockHolder(int number)
{
    QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readAll().trimmed().toLongLong();
}
} // namespace

XServer::XServer(QSize screen)
{
    for (const char *tool : {"Xvfb", "xdotool", "xwininfo", "xwd", "gm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_problem = QStringLiteral("%1 is not installed (tools/install-deps.sh installs it)").arg(QLatin1String(tool));
            return;
        }
    }
    // Two tests may pick the same free number at once: the server whose process id the lock file
    // holds is the one that answers there; the other exits at once, and its test tries the next.
    for (int number = firstDisplay; number <= lastDisplay && !m_running; ++number) {
        if (displayTaken(number))
            continue;
        m_display = QStringLiteral(":%1").arg(number);
        const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
        // Without -noreset the server resets whenever its last client leaves, and a reset drops
        // every client that is still connecting: a program that connects while an xdotool call
        // (a test looking for its window) ends could not open the display that had just answered.
        m_server.start(QStringLiteral("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"), size,
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-noreset")});
        if (!m_server.waitForStarted())
            break;
        // Under load the server takes a while to come up; a test must not be skipped for that.
        const QDeadlineTimer deadline(patientMs);
        while (!deadline.hasExpired() && m_server.state() == QProcess::Running) {
            const qint64 holder = lockHolder(number);
            if (holder != 0 && holder != m_server.processId())
                break; // another test's server won the number
            if (holder != 0 && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                int code = -1;
                xdotool({QStringLiteral("getmouselocation")}, &code);
                if (code == 0) {
                    m_running = true;
                    break;
                }
            }
            QThread::msleep(50);
        }
        if (!m_running && m_server.state() == QProcess::Running) {
            m_server.terminate();
            if (!m_server.waitForFinished(2000)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    if (!m_running && m_problem.isEmpty())
        m_problem = QStringLiteral("Xvfb did not start");
}

XServer::~XServer() { end(); }

void XServer::end()
{
    if (m_server.state() == QProcess::Running) {
        m_server.terminate();
        if (!m_server.waitForFinished(patientMs)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    m_running = false;
}

QString XServer::xdotool(const QStringList &arguments, int *exitCode) const
{
    return run(QStringLiteral("xdotool"), arguments, m_display, exitCode);
}

QString XServer::waitForWindow(const QString &titlePattern, int timeoutMs, QProcess *shownBy) const
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--name"), titlePattern});
        if (!found.isEmpty())
            return found.section(QLatin1Char('\n'), 0, 0);
        // With no event loop running, QProcess learns that its program ended only while waited on.
        if (shownBy && (shownBy->state() == QProcess::NotRunning || shownBy->waitForFinished(100)))
            break;
        if (!shownBy)
            QThread::msleep(100);
    } while (!deadline.hasExpired());
    return {};
}

bool XServer::waitUntilGone(const QString &titlePattern, int timeoutMs) const
{
    return pollUntil(
        [&] {
            return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern})
                .isEmpty();
        },
        timeoutMs);
}

bool pollUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

QString XServer::windowUnderPointer() const
{
    const QString location = xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    for (const QString &line : location.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("WINDOW=")))
            return line.mid(7);
    }
    return {};
}

QStringList XServer::stackingOrder() const
{
    // xwininfo lists the root's children topmost first.
    const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")},
                             m_display, nullptr);
    QStringList ids;
    for (const QString &line : tree.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1String("0x")))
            continue;
        bool ok = false;
        const qulonglong id = trimmed.section(QLatin1Char(' '), 0, 0).toULongLong(&ok, 16);
        if (ok)
            ids.prepend(QString::number(id));
    }
    return ids;
}

namespace {
// Reads a window (or the root) with xwd and writes it as a PNG.
bool capture(const QStringList &xwdArguments, const QString &display, const QString &pngPath)
{
    QByteArray xwd;
    int code = -1;
    run(QStringLiteral("xwd"), xwdArguments + QStringList{QStringLiteral("-silent")}, display, &code, &xwd);
    if (code != 0 || xwd.isEmpty())
        return false;
    QProcess convert;
    convert.start(QStringLiteral("gm"), {QStringLiteral("convert"), QStringLiteral("xwd:-"), QStringLiteral("png:") + pngPath});
    convert.write(xwd);
    convert.closeWriteChannel();
    return convert.waitForFinished(patientMs) && convert.exitCode() == 0 && QFile::exists(pngPath);
}

// The place of a viewable window on the screen; empty for a window that is not viewable.
QRect viewableGeometry(const QString &id, const QString &display)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, display, nullptr);
    if (!info.contains(QLatin1String("Map State: IsViewable")))
        return {};
    const auto field = [&info](const char *name) {
        const QString label = QLatin1String(name) + QLatin1Char(':');
        const int at = info.indexOf(label);
        return at < 0 ? 0 : info.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}
} // namespace

bool XServer::isViewable(const QString &id) const
{
    return !viewableGeometry(id, m_display).isEmpty();
}

QByteArray XServer::windowPicture(const QString &id) const
{
    QTemporaryDir work;
    const QString png = work.filePath(QStringLiteral("window.png"));
    if (!capture({QStringLiteral("-id"), id}, m_display, png))
        return {};
    QFile file(png);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool XServer::screenshot(const QString &pngPath) const
{
    QTemporaryDir work;
    const QString screen = work.filePath(QStringLiteral("screen.png"));
    if (!capture({QStringLiteral("-root")}, m_display, screen))
        return false;
    // Read from the root alone, windows mapped after the first come out black on this server
    // (it runs no window manager); each window is read by itself and laid over the root in
    // stacking order, as a compositing window manager shows them.
    const QString window = work.filePath(QStringLiteral("window.png"));
    for (const QString &id : stackingOrder()) {
        const QRect place = viewableGeometry(id, m_display);
        if (place.width() * place.height() <= 9 || !capture({QStringLiteral("-id"), id}, m_display, window))
            continue;
        int code = -1;
        run(QStringLiteral("gm"),
            {QStringLiteral("composite"), QStringLiteral("-geometry"),
             QStringLiteral("+%1+%2").arg(place.x()).arg(place.y()), window, screen, screen},
            m_display, &code);
        if (code != 0)
            return false;
    }
    QFile::remove(pngPath);
    return QFile::copy(screen, pngPath);
}

} // namespace testsupport
