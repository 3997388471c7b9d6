#pragma once

#include <QPixmap>

class QObject;

namespace platform {
class Window;
}

// The shell's parts that the settings windows show: the toolbar `TopToolBar1`, the update-check
// socket `versionsocket` and the named pictures of the previews, the About panel and the restore
// button. The control tables reach them only through here.
//
// The toolbar and the pictures are plain stand-ins until the shell offers them (a bare toolbar,
// no pictures); switching to the real ones touches shellparts.cpp alone.
namespace shellparts {

QObject *makeTopToolBar(platform::Window *window);
QObject *makeVersionSocket(platform::Window *window);

// The named pictures, as control-table picture sources (a null pixmap when there is none).
QPixmap red17();
QPixmap green17();
QPixmap blue17();
QPixmap blankred();
QPixmap blankgreen();
QPixmap blankblue();
QPixmap red17open();
QPixmap green17open();
QPixmap blue17open();
QPixmap icaloriginal();

} // namespace shellparts
