/*
 * Reads, adds and deletes the user's login items only through the numbered scripts, matching items
 * by a word in their names. Removal first checks the whole list's text for the word, then walks
 * the positions; adding shows a message and adds nothing when the path cannot name the bundle.
 */
#include "loginitems.h"

#include "platform/core/textnumber.h"
#include "platform/core/ui.h"
#include "scriptwrappers/scriptwrappers.h"

#include <QUtf8StringView>

namespace loginitems {

const QString productWord = QStringLiteral("Tarnivel");
const QString switcherName = QStringLiteral("Tarnivel Icon Switcher");
const QString unknownPlaceMessage =
    QStringLiteral("The icon switcher was not added to your login items: Tarnivel could not find where it is on "
                   "this computer.");
const QString unnameablePlaceMessage =
    QStringLiteral("The icon switcher was not added to your login items: the name of a folder that holds Tarnivel "
                   "is not UTF-8 text, and a login item can only name a program by text. Move Tarnivel into a "
                   "folder whose name is UTF-8 text, open it from there and close it again.");

// Returns true once the list's text holds the word, even if the walk then deletes nothing.
bool removeItemsHolding(const QString &word)
{
    if (!sGetListOfLoginItems().contains(word))
        return false;
    const qint32 count = platform::leadingInteger(sGetNumberOfLoginItems());
    // From the last position down, so a deletion never moves an item still to be looked at.
    for (qint32 position = count; position >= 1; --position) {
        if (sGetLoginNumber({position}).contains(word))
            sDeleteLoginItem_Number_({position});
    }
    return true;
}

void addUnlessPresent(const QByteArray &plainPath)
{
    // The switcher's own item holds the product word too, so it also counts as present.
    if (sGetListOfLoginItems().contains(productWord))
        return;
    if (!plainPath.startsWith('/')) {
        platform::ui().messageBox(unknownPlaceMessage);
        return;
    }
    // Checked after the absolute-path test, so a relative path gets the unknown-place message
    // whatever its bytes.
    if (!QUtf8StringView(plainPath).isValidUtf8()) {
        platform::ui().messageBox(unnameablePlaceMessage);
        return;
    }
    sAddToLoginItems({plainPath});
}

void removeProgramItems()
{
    // The switcher's name holds the product word, so this second call only finds items the first
    // walk left behind.
    removeItemsHolding(productWord);
    removeItemsHolding(switcherName);
}

} // namespace loginitems
