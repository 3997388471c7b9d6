#include "loginitems.h"

#include "platform/core/textnumber.h"
#include "scriptwrappers/scriptwrappers.h"

namespace loginitems {

const QString productWord = QStringLiteral("Tarnivel");
const QString switcherName = QStringLiteral("Tarnivel Icon Switcher");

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

void addUnlessPresent(const QString &plainPath)
{
    if (sGetListOfLoginItems().contains(productWord))
        return;
    sAddToLoginItems({plainPath});
}

void removeProgramItems()
{
    removeItemsHolding(productWord);
    removeItemsHolding(switcherName);
}

} // namespace loginitems
