#pragma once

#include "platform/core/ui.h"

#include <QQueue>
#include <QStringList>

#include <functional>

namespace testsupport {

// A Ui that records every request instead of showing it. Installed for its lifetime.
// Answers for the open-file dialog are queued; an empty queue answers Cancel.
class RecordingUi : public platform::Ui {
public:
    RecordingUi() { platform::Ui::install(this); }
    ~RecordingUi() override { platform::Ui::install(nullptr); }

    void messageBox(const QString &text) override
    {
        messages << text;
        events << QStringLiteral("message: ") + text;
        if (onMessageBox)
            onMessageBox(text);
    }
    void beep() override
    {
        ++beeps;
        events << QStringLiteral("beep");
    }
    void openUrl(const QString &url) override
    {
        openedUrls << url;
        events << QStringLiteral("open: ") + url;
    }
    QString chooseFile(const platform::OpenFileDialogOptions &options) override
    {
        dialogs << options;
        events << QStringLiteral("dialog: ") + options.title;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }

    QStringList messages;
    QStringList openedUrls;
    QStringList events; // everything, in order
    int beeps = 0;
    QList<platform::OpenFileDialogOptions> dialogs;
    QQueue<QString> fileAnswers;
    // Runs inside a message box, e.g. to check what the screen shows at that moment.
    std::function<void(const QString &)> onMessageBox;
};

} // namespace testsupport
