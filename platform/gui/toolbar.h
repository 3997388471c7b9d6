#pragma once

#include "platform/gui/picture.h"

#include <QList>
#include <QToolBar>
#include <QWidgetAction>

namespace platform {

// One item of a window toolbar. What it shows depends on its style code, read when the item
// is appended to a toolbar:
//   2  a button that stays pushed until clicked again (or set in code),
//   1  a separator line,
//   6  a flexible space that pushes the items after it to the far end.
// The item's name is its object name.
class ToolButton : public QWidgetAction {
    Q_OBJECT
public:
    enum Style { ToggleButton = 2, Separator = 1, FlexibleSpace = 6 };

    explicit ToolButton(QObject *parent = nullptr);

    QString name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }

    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    // Shown as the tool tip; Qt falls back to the caption when it is empty.
    QString helpTag() const { return m_helpTag; }
    void setHelpTag(const QString &helpTag);

    // The picture the item shows; none leaves it without an icon.
    PicturePtr picture() const { return m_picture; }
    void setPicture(PicturePtr picture);

    bool pushed() const { return isChecked(); }
    void setPushed(bool pushed) { setChecked(pushed); }

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    int m_style = ToggleButton;
    QString m_helpTag;
    PicturePtr m_picture;
};

// A window toolbar: its items in the order appended, and one Action signal for a click on
// any of them (the owning window decides what a click means).
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);

    // Takes the item over and shows it after the existing ones, as its style code says.
    void append(ToolButton *item);
    const QList<ToolButton *> &items() const { return m_items; }
    // The item of that name (byte for byte), or nullptr.
    ToolButton *item(const QString &name) const;

signals:
    void Action(platform::ToolButton *item);

private:
    QList<ToolButton *> m_items;
};

} // namespace platform
