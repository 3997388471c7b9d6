// Opens the 10.4 settings window offscreen in a process of its own, prints what its daily option
// shows, then closes it, for tests that must run the window as another user:
//   tigerwindow_probe <a bundle's Contents folder, whose scripts the window runs>
// Messages go to standard error, as they do with no display.
#include "platform/core/bundle.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

namespace {
void print(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    platform::setContentsFolderOverride(QString::fromLocal8Bit(argv[1]));

    wPrefs104 *window = wPrefs104::instance();
    const QString daily = QStringLiteral("cOpenTarnivelAtSetTime");
    print(QStringLiteral("available: %1").arg(window->pCrontabavailable));
    print(QStringLiteral("daily enabled: %1").arg(window->control(daily)->isEnabled()));
    print(QStringLiteral("daily checked: %1").arg(window->value(daily)));
    print(QStringLiteral("note: ") + window->staticText(QStringLiteral("tOpenTarnivelAtMidnight"))->text());
    window->close();
    print(QStringLiteral("closed"));
    return 0;
}
