#pragma once

#include "platform/core/ui.h"

namespace platform {

// The Ui on a real display: Qt dialogs, the system beep and the desktop's URL handler. An address
// the desktop cannot open is shown in a message box instead.
class WidgetUi : public Ui {
public:
    void messageBox(const QString &text) override;
    void beep() override;
    void openUrl(const QString &url) override;
    QString chooseFile(const OpenFileDialogOptions &options) override;
};

} // namespace platform
