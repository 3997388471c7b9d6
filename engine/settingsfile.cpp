/*
 * Drives the XML preference store from a table of Setting rows. Load binds the store to a file and
 * hands each row's stored value, or its default, to apply. Save rebinds the store, runs prepare,
 * sets each written value by kind and writes the file.
 */
#include "settingsfile.h"

#include "prefstore/xmlpreferences.h"

namespace settingsfile {

namespace {
// An explicit default wins. With no default and no getter, the invalid QVariant is returned, which
// the typed reads turn into 0, false or the empty text.
QVariant defaultOf(const Setting &row)
{
    if (row.defaultValue.isValid() || !row.written)
        return row.defaultValue;
    return row.written();
}

QVariant stored(const Setting &row)
{
    using namespace XMLPreferences;
    const QVariant fallback = defaultOf(row);
    switch (row.kind) {
    case Kind::Integer:
        return GetPrefInteger(row.key, fallback.toInt());
    case Kind::Boolean:
        return GetPrefBoolean(row.key, fallback.toBool());
    // Text breaks out of the switch so that the string read after it serves it.
    case Kind::Text:
        break;
    }
    return GetPrefString(row.key, fallback.toString());
}

void set(const Setting &row, const QVariant &value)
{
    using namespace XMLPreferences;
    switch (row.kind) {
    case Kind::Integer:
        SetPrefInteger(row.key, value.toInt());
        return;
    case Kind::Boolean:
        SetPrefBoolean(row.key, value.toBool());
        return;
    case Kind::Text:
        SetPrefString(row.key, value.toString());
        return;
    }
}
} // namespace

void load(const QString &fileName, const Table &table)
{
    XMLPreferences::InitPrefFile(fileName);
    for (const Setting &row : table) {
        // Write-only rows are skipped without reading the store.
        if (row.apply)
            row.apply(stored(row));
    }
}

void save(const QString &fileName, const Table &table, const std::function<void()> &prepare)
{
    // InitPrefFile runs before prepare, so prepare works on this file's store, which the sets and
    // WritePrefFile then use.
    XMLPreferences::InitPrefFile(fileName);
    if (prepare)
        prepare();
    for (const Setting &row : table) {
        if (row.written)
            set(row, row.written());
    }
    XMLPreferences::WritePrefFile();
}

Setting boundText(const QString &key, QString &variable, const QString &defaultValue)
{
    // Both lambdas capture variable by reference; the Setting holds no copy of its value.
    return {key, Kind::Text, defaultValue, [&variable](const QVariant &v) { variable = v.toString(); },
            [&variable] { return QVariant(variable); }};
}

// The default is a QVariant so an invalid one can be passed; a load then leaves the variable at
// its current value when the key is missing.
Setting boundFlag(const QString &key, bool &variable, const QVariant &defaultValue)
{
    return {key, Kind::Boolean, defaultValue, [&variable](const QVariant &v) { variable = v.toBool(); },
            [&variable] { return QVariant(variable); }};
}

Setting boundInteger(const QString &key, qint32 &variable, const QVariant &defaultValue)
{
    return {key, Kind::Integer, defaultValue, [&variable](const QVariant &v) { variable = v.toInt(); },
            [&variable] { return QVariant(variable); }};
}

} // namespace settingsfile
