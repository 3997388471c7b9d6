#include "wprefs104.h"

#include "engine/icallocation.h"
#include "engine/icalrunning.h"
#include "engine/iconchoice.h"
#include "platform/core/textnumber.h"
#include "platform/core/ui.h"
#include "tiger/wprefs104controls.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
constexpr int lastHour = 23;
constexpr int lastMinute = 59;
constexpr int daysInPopup = 31;

struct StyleRadio {
    QString radio;
    QString style;
};

// In the order they are read: the first one on gives the style.
const StyleRadio closedStyleRadios[] = {
    {u"closedredcheckbox"_s, u"red"_s},
    {u"closedgreencheckbox"_s, u"green"_s},
    {u"closedbluecheckbox"_s, u"blue"_s},
    {u"closedredblankcheckbox"_s, u"redblank"_s},
    {u"closedgreenblankcheckbox"_s, u"greenblank"_s},
    {u"closedblueblankcheckbox"_s, u"blueblank"_s},
};
const StyleRadio openStyleRadios[] = {
    {u"openredcheckbox"_s, u"red"_s},
    {u"opengreencheckbox"_s, u"green"_s},
    {u"openbluecheckbox"_s, u"blue"_s},
};
} // namespace

wPrefs104 *wPrefs104::instance()
{
    static QPointer<wPrefs104> window;
    return implicitInstance(window);
}

platform::WindowSpec wPrefs104::Layout()
{
    return {.title = u"Tarnivel"_s,
            .width = 616,
            .height = 600,
            .placement = 2,
            .frame = 0,
            .resizable = false,
            .closeBox = true,
            .minimizeBox = true,
            .zoomBox = false,
            .visible = true,
            .menuBarVisible = true,
            .backColor = QColor(0xF0, 0xF0, 0xF0)};
}

void wPrefs104::_CreateControls0()
{
    using namespace wprefs104controls;
    addControls(windowHead());
    addControls(placedAt(aboutPanel(), aboutPanelStart));
    addControls(placedAt(settingsPanelHead(), settingsPanelStart));
}

void wPrefs104::_CreateControls1()
{
    using namespace wprefs104controls;
    addControls(placedAt(settingsPanelTail(), settingsPanelStart));
    addControls(windowTail());
}

QDate wPrefs104::today() const { return QDate::currentDate(); }

void wPrefs104::mChangeIconPart1(bool reset)
{
    QDate date = today();

    tiger::resolveiCalLocation(iCalLocation, DestinationLocation, [this] { mChooseNewiCalLocation(); });

    // Tidied here for the daily job that closing the window writes; the icons do not read them.
    tidyTimeFields();
    takeChangedColours();

    tiger::IconPair icons;
    if (reset) {
        icons = tiger::restoreIcons(iconFolder());
    } else {
        if (value(u"cSetDate"_s))
            date = tiger::withFixedDay(date, popupMenu(u"pDatePopup"_s)->currentIndex() + 1);
        icons = tiger::chooseIcons(iconFolder(), closedcolour, opencolour, date);
    }

    const QString message = mChangeIcon(icons.closedIcon, icons.openIcon);
    if (!message.isEmpty())
        platform::ui().messageBox(message);
}

void wPrefs104::mChooseNewiCalLocation() { tiger::chooseNewiCalLocation(iCalLocation); }

tiger::AfterChange wPrefs104::afterChange() const
{
    if (value(u"cKeepiCalOpenCheckbox"_s))
        return tiger::AfterChange::LaunchiCal;
    if (value(u"cDoNotLoadiCalOrRefreshDock"_s))
        return tiger::AfterChange::DoNothing;
    // cRefreshTheDock, or no radio on at all.
    return tiger::AfterChange::RefreshDock;
}

QString wPrefs104::mChangeIcon(const QString &closedIcon, const QString &openIcon)
{
    return tiger::mChangeIcon(closedIcon, openIcon, {iCalLocation, DestinationLocation}, afterChange(),
                              passwordCopyHooks());
}

bool wPrefs104::mCheckIfiCalIsRunning() { return tiger::mCheckIfiCalIsRunning(); }

void wPrefs104::tidyTimeFields()
{
    const auto tidy = [this](const QString &name, int maximum) {
        QLineEdit *field = textField(name);
        field->setText(tiger::tidyTimeField(field->text(), maximum));
    };
    tidy(u"eHoursField"_s, lastHour);
    tidy(u"eMinutesField"_s, lastMinute);
}

void wPrefs104::takeChangedColours()
{
    // Until the user changes a choice, the colours stay as loaded, whatever the buttons show.
    if (!selectionschanged)
        return;
    const auto firstOn = [this](const auto &radios, QString &style) {
        for (const StyleRadio &row : radios) {
            if (value(row.radio)) {
                style = row.style;
                return;
            }
        }
    };
    firstOn(closedStyleRadios, closedcolour);
    firstOn(openStyleRadios, opencolour);
}

void wPrefs104::turnOnColourRadios(const QString &closed, const QString &open)
{
    // The empty text names red, as an unset colour always has.
    const auto turnOn = [this](const auto &radios, const QString &name) {
        const QString style = name.isEmpty() ? u"red"_s : name;
        for (const StyleRadio &row : radios) {
            if (row.style == style) {
                setValue(row.radio, true);
                return;
            }
        }
    };
    turnOn(closedStyleRadios, closed);
    turnOn(openStyleRadios, open);
}

void wPrefs104::PushButton1_Action() { close(); }
void wPrefs104::PushButton3_Action() { mChangeIconPart1(false); }
void wPrefs104::PushButton4_Action() { checkForUpdatesNow(); }

void wPrefs104::StaticText1_Open() { setVersionLabel(u"StaticText1"_s); }

// Which colour is on is read when applying and saving; a change only needs noting.
void wPrefs104::opengreencheckbox_Action() { selectionschanged = true; }
void wPrefs104::openredcheckbox_Action() { selectionschanged = true; }
void wPrefs104::openbluecheckbox_Action() { selectionschanged = true; }
void wPrefs104::closedgreencheckbox_Action() { selectionschanged = true; }
void wPrefs104::closedbluecheckbox_Action() { selectionschanged = true; }
void wPrefs104::closedredblankcheckbox_Action() { selectionschanged = true; }
void wPrefs104::closedgreenblankcheckbox_Action() { selectionschanged = true; }
void wPrefs104::closedredcheckbox_Action() { selectionschanged = true; }
void wPrefs104::closedblueblankcheckbox_Action() { selectionschanged = true; }
void wPrefs104::pDatePopup_Change() { selectionschanged = true; }

void wPrefs104::cOpenTarnivelAtSetTime_Action()
{
    QLineEdit *hours = textField(u"eHoursField"_s);
    QLineEdit *minutes = textField(u"eMinutesField"_s);
    if (value(u"cOpenTarnivelAtSetTime"_s)) {
        hours->setEnabled(true);
        minutes->setEnabled(true);
        // Ready for the hour to be typed over at once: the person who ticked the box gets the
        // keyboard there, even when the click did not make the window the active one (the first
        // click after the window or the welcome window opened). A setting loaded before the
        // window shows leaves the focus alone.
        if (isVisible()) {
            activateWindow();
            hours->setFocus(Qt::OtherFocusReason);
        }
        hours->setSelection(0, 2);
    } else {
        // The texts stay: they are still saved.
        hours->setEnabled(false);
        minutes->setEnabled(false);
    }
}

void wPrefs104::checkTimeRange(QLineEdit *field, int upperBound)
{
    const QString text = field->text();
    const double number = platform::leadingNumber(text);
    if (text.isEmpty() || number > upperBound || number < 0) {
        field->setText(u"00"_s);
        platform::ui().beep();
    }
}

// While typing, a time is checked once its second digit is in.
void wPrefs104::eHoursField_TextChange()
{
    QLineEdit *field = textField(u"eHoursField"_s);
    if (field->text().size() == 2)
        checkTimeRange(field, lastHour);
}

void wPrefs104::eMinutesField_TextChange()
{
    QLineEdit *field = textField(u"eMinutesField"_s);
    if (field->text().size() == 2)
        checkTimeRange(field, lastMinute);
}

// An hour of one digit stays one digit (the schedule takes it as it is); minutes get their
// leading zero.
void wPrefs104::eHoursField_LostFocus() { checkTimeRange(textField(u"eHoursField"_s), lastHour); }

void wPrefs104::eMinutesField_LostFocus()
{
    QLineEdit *field = textField(u"eMinutesField"_s);
    checkTimeRange(field, lastMinute);
    if (field->text().size() == 1)
        field->setText(u"0"_s + field->text());
}

// A fixed day keeps the icon on that day, so neither the login nor the daily update may run
// while it is on.
void wPrefs104::cSetDate_Action()
{
    QComboBox *days = popupMenu(u"pDatePopup"_s);
    if (value(u"cSetDate"_s)) {
        days->setEnabled(true);
        control(u"cAddToLoginItems"_s)->setEnabled(false);
        control(u"cOpenTarnivelAtSetTime"_s)->setEnabled(false);
        setValue(u"cAddToLoginItems"_s, false);
        setValue(u"cOpenTarnivelAtSetTime"_s, false);
        if (days->currentText().isEmpty())
            days->setCurrentIndex(0);
    } else {
        days->setEnabled(false);
        control(u"cAddToLoginItems"_s)->setEnabled(true);
        if (pCrontabavailable)
            control(u"cOpenTarnivelAtSetTime"_s)->setEnabled(true);
        days->setCurrentIndex(-1);
    }
    selectionschanged = true;
}

void wPrefs104::pDatePopup_Open()
{
    QComboBox *days = popupMenu(u"pDatePopup"_s);
    for (int day = 1; day <= daysInPopup; ++day)
        days->addItem(QString::number(day));
    // Adding rows chooses none: a day is chosen by loading the settings or by the user.
    days->setCurrentIndex(-1);
}
