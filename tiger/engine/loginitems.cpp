#include "loginitems.h"

#include "platform/core/textnumber.h"
#include "scriptwrappers/scriptwrappers.h"

namespace loginitems {

const QString productWord = QStringLiteral("Tarnivel");
const QString switcherName = QStringLiteral("Tarnivel Icon Switcher");

namespace {
void removeItemsNamed(const QString &word)
{
    if (!sGetListOfLoginItems().contains(word))
        return;
    const qint32 count = platform::leadingInteger(sGetNumberOfLoginItems());
    // From the last position down, so a deletion never moves an item still to be looked at.
    for (qint32 position = count; position >= 1; --position) {
        if (sGetLoginNumber({position}).contains(word))
            sDeleteLoginItem_Number_({position});
    }
}
} // namespace

void addUnlessPresent(const QString &plainPath)
{
    if (sGetListOfLoginItems().contains(productWord))
        return;
    sAddToLoginItems({plainPath});
}

void removeProgramItems()
{
    removeItemsNamed(productWord);
    removeItemsNamed(switcherName);
}

} // namespace loginitems
