/*
 * Builds the parts the settings windows show. Each maker gives its object the window as Qt parent,
 * so the window deletes it with itself. Every named picture here returns a null pixmap.
 */
#include "shellparts.h"

#include "platform/gui/window.h"
#include "shell/macpadversionchecksocket.h"

#include <QToolBar>

namespace shellparts {

QObject *makeTopToolBar(platform::Window *window) { return new QToolBar(window); }

QObject *makeVersionSocket(platform::Window *window) { return new MacPADVersionCheckSocket(window); }

QPixmap red17() { return {}; }
QPixmap green17() { return {}; }
QPixmap blue17() { return {}; }
QPixmap blankred() { return {}; }
QPixmap blankgreen() { return {}; }
QPixmap blankblue() { return {}; }
QPixmap red17open() { return {}; }
QPixmap green17open() { return {}; }
QPixmap blue17open() { return {}; }
QPixmap icaloriginal() { return {}; }

} // namespace shellparts
