#pragma once

#include <QString>

namespace platform {

// What the choose-file dialog shows and accepts.
struct OpenFileDialogOptions {
    QString title;
    QString prompt;
    QString actionCaption;
    QString initialFolder;
    QString filterName;      // e.g. "iCal.app"
    QString filterExtension; // without the dot, e.g. "app"
};

// The one seam between the system and the person in front of it: message boxes, the alert
// sound, opening addresses with the user's default handler and the open-file dialog.
// The program installs a Qt implementation when a display is there; without one (cron, tests
// that run headless) the default writes to standard error and answers at once. Tests install
// a recording fake.
class Ui {
public:
    virtual ~Ui() = default;

    virtual void messageBox(const QString &text) = 0;
    virtual void beep() = 0;
    virtual void openUrl(const QString &url) = 0;
    // Returns the picked path, or an empty text when the user cancels.
    virtual QString chooseFile(const OpenFileDialogOptions &options) = 0;

    // The installed implementation; the headless one when none was installed.
    static Ui &current();
    // Installs an implementation (not owned); nullptr goes back to the headless one.
    static void install(Ui *ui);
};

// Writes each request to standard error and answers Cancel: what runs with no display.
class HeadlessUi : public Ui {
public:
    void messageBox(const QString &text) override;
    void beep() override;
    void openUrl(const QString &url) override;
    QString chooseFile(const OpenFileDialogOptions &options) override;
};

inline Ui &ui() { return Ui::current(); }

} // namespace platform
