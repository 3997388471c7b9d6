#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The update window: offers the newer version the update check found. At most one is open.
class versionwindow : public QWidget {
    Q_OBJECT
public:
    // The open update window, or a new one, which shows at once.
    static versionwindow *instance();

    QString productURL;

    void setStaticText1(const QString &text);

    void PushButton1_Action();
    void PushButton3_Action();

private:
    versionwindow();
    QLabel *m_text;
};
