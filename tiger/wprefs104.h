#pragma once

#include <QWidget>

// The settings window for Mac OS X 10.4 (being built up; for now a bare window).
class wPrefs104 : public QWidget {
    Q_OBJECT
public:
    static wPrefs104 *instance();
};
