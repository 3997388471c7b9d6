#pragma once

#include "platform/core/ui.h"

#include <QDialog>

class QFileDialog;

namespace platform {

// The open-file dialog on a display: the prompt on a line of its own above Qt's file dialog, so
// that the folder chooser keeps its room and shows where the person is; the filter named as the
// options name it, and the items that carry its extension listed first. An application bundle is
// a folder on these systems, so folders are what is picked; the caller checks the picked name.
class ChooseFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChooseFileDialog(const OpenFileDialogOptions &options, QWidget *parent = nullptr);

    // The picked item once the dialog was accepted; otherwise empty.
    QString pickedPath() const;
    QFileDialog *fileDialog() const { return m_files; }

private:
    QFileDialog *m_files = nullptr;
};

} // namespace platform
