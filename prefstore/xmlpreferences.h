#pragma once

#include <QString>

// The preferences module: one settings file of the user's Preferences folder at a time, held as
// a dictionary of typed values. Bind it with InitPrefFile at the start of every load and save.
namespace XMLPreferences {

void InitPrefFile(const QString &name);
void WritePrefFile();

void SetPrefString(const QString &key, const QString &value);
void SetPrefInteger(const QString &key, qint32 value);
void SetPrefBoolean(const QString &key, bool value);

QString GetPrefString(const QString &key, const QString &defaultValue);
qint32 GetPrefInteger(const QString &key, qint32 defaultValue);
bool GetPrefBoolean(const QString &key, bool defaultValue);

// Drops the bound file and its dictionary (the release at the end of the process).
void Release();

} // namespace XMLPreferences
