#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// A settings file of the Preferences folder read and written from a table: one row per key, in
// the order the keys are loaded and set. Each window (and the icon switcher) keeps its own table
// of what each key is bound to; the walk over the preference store is this one routine.
namespace settingsfile {

enum class Kind { Integer, Boolean, Text };

struct Setting {
    QString key;
    Kind kind = Kind::Text;
    // The value when the file lacks the key (or holds it as another kind). Invalid: the bound
    // thing's current value, as `written` gives it.
    QVariant defaultValue;
    // Where a loaded value goes. Empty: the key is only written.
    std::function<void(const QVariant &)> apply;
    // The value a save sets. Empty: the key is only read, and a save leaves it as the file has it.
    std::function<QVariant()> written;
};

using Table = QList<Setting>;

// Binds the preference store to the file and applies every row's stored value (or its
// default), in the table's order.
void load(const QString &fileName, const Table &table);
// Binds the preference store to the file anew, runs `prepare` (which may tidy what the rows
// read), sets every written row in the table's order and writes the file; keys the table does
// not set stay as the file had them.
void save(const QString &fileName, const Table &table, const std::function<void()> &prepare = {});

// Rows bound to a plain variable that outlives the load or save.
Setting boundText(const QString &key, QString &variable, const QString &defaultValue);
Setting boundFlag(const QString &key, bool &variable, const QVariant &defaultValue);
Setting boundInteger(const QString &key, qint32 &variable, const QVariant &defaultValue);

} // namespace settingsfile
