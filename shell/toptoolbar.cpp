/*
 * Builds the toolbar's four items from a table, in table order, and makes About and Settings an
 * exclusive pair.
 */
#include "toptoolbar.h"

#include "shell/namedpictures.h"

#include <QActionGroup>

namespace {

struct ItemRow {
    // Pointer to the TopToolBar member that receives the new item.
    platform::ToolButton *TopToolBar::*property;
    const char *name;
    const char *caption;
    // Null for the separator and flexible space, which get no picture.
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
        // Stored before the group below uses About and Settings, which are null until this loop
        // runs.
        this->*row.property = item;
        item->setName(QString::fromLatin1(row.name));
        item->setStyle(row.style);
        item->setEnabled(true);
        item->setCaption(QString::fromLatin1(row.caption));
        item->setHelpTag(QString());
        // The picture function is called once here; the toolbar does not ask again for a picture
        // that could not be read now.
        if (row.icon)
            item->setPicture(row.icon());
        append(item);
    }
    // One panel is in view at a time, so exactly one of its two items shows pushed, whether
    // the user pushed it or the window did.
    auto *panels = new QActionGroup(this);
    panels->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    panels->addAction(About);
    panels->addAction(Settings);
}
