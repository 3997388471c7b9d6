#pragma once

#include <QWidget>

// The settings window for Mac OS X 10.5 (being built up; for now a bare window).
class wPrefs105 : public QWidget {
    Q_OBJECT
public:
    static wPrefs105 *instance();
};
