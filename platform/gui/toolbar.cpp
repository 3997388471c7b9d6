#include "toolbar.h"

#include <QFrame>
#include <QSizePolicy>

namespace platform {

ToolButton::ToolButton(QObject *parent)
    : QWidgetAction(parent)
{
}

void ToolButton::setHelpTag(const QString &helpTag)
{
    m_helpTag = helpTag;
    setToolTip(helpTag);
}

void ToolButton::setPicture(PicturePtr picture)
{
    m_picture = std::move(picture);
    setIcon(m_picture ? m_picture->toIcon() : QIcon());
}

// A toolbar shows an action without a widget of its own as a tool button, which is what a
// toggle button wants; the separator and the flexible space bring their own.
QWidget *ToolButton::createWidget(QWidget *parent)
{
    switch (m_style) {
    case Separator: {
        auto *line = new QFrame(parent);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case FlexibleSpace: {
        auto *space = new QWidget(parent);
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return space;
    }
    default:
        return nullptr;
    }
}

Toolbar::Toolbar(QWidget *parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    connect(this, &QToolBar::actionTriggered, this, [this](QAction *action) {
        if (auto *clicked = qobject_cast<ToolButton *>(action))
            emit Action(clicked);
    });
}

void Toolbar::append(ToolButton *item)
{
    item->setParent(this);
    item->setCheckable(item->style() == ToolButton::ToggleButton);
    m_items.append(item);
    addAction(item);
}

ToolButton *Toolbar::item(const QString &name) const
{
    for (ToolButton *candidate : m_items) {
        if (candidate->name() == name)
            return candidate;
    }
    return nullptr;
}

} // namespace platform

// The meta-object code lives in this file's object, so a program that makes no toolbar does not
// link this file, nor what it draws with (the picture formats of the settings windows among them).
#include "moc_toolbar.cpp"
