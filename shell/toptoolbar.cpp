#include "toptoolbar.h"

#include "shell/namedpictures.h"

namespace {

struct ItemRow {
    platform::ToolButton *TopToolBar::*property;
    const char *name;
    const char *caption;
    platform::PicturePtr (*icon)();
    int style;
};

const ItemRow kItems[] = {
    {&TopToolBar::About, "About", "About", icon32, platform::ToolButton::ToggleButton},
    {&TopToolBar::ToolItem3, "ToolItem3", "Untitled", nullptr, platform::ToolButton::Separator},
    {&TopToolBar::Settings, "Settings", "Settings", settingsicon, platform::ToolButton::ToggleButton},
    {&TopToolBar::ToolItem1, "ToolItem1", "Untitled", nullptr, platform::ToolButton::FlexibleSpace},
};

} // namespace

TopToolBar::TopToolBar(QWidget *parent)
    : platform::Toolbar(parent)
{
    Constructor();
}

void TopToolBar::Constructor()
{
    for (const ItemRow &row : kItems) {
        auto *item = new platform::ToolButton(this);
        this->*row.property = item;
        item->setName(QString::fromLatin1(row.name));
        item->setStyle(row.style);
        item->setEnabled(true);
        item->setCaption(QString::fromLatin1(row.caption));
        item->setHelpTag(QString());
        if (row.icon)
            item->setPicture(row.icon());
        append(item);
    }
}
