#pragma once

#include "platform/gui/toolbar.h"

// The toolbar both settings windows carry as "TopToolBar1": About and Settings switch the
// window between its two panels. The toolbar only makes its items; the window binds Action
// and sets the pushed state.
//
// It declares no signals or slots of its own, and so no Q_OBJECT: its meta-object stays the
// platform toolbar's, where the window base looks for the Action signal it binds by name.
class TopToolBar : public platform::Toolbar {
public:
    explicit TopToolBar(QWidget *parent = nullptr);

    // Made by the constructor and kept for the toolbar's life, in this order.
    platform::ToolButton *About = nullptr;
    platform::ToolButton *ToolItem3 = nullptr;
    platform::ToolButton *Settings = nullptr;
    platform::ToolButton *ToolItem1 = nullptr;

private:
    void Constructor();
};
