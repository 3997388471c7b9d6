#pragma once

// The dictionary module's own steps, shared by its source and its tests only.

#include "xmldictionary.h"

#include <QSet>

#include <optional>

namespace XMLDictionary {

// A text key, or no key at all (which is not the same as the empty key).
using Key = std::optional<QString>;
// The containers one export has written, by identity: each is written at its first place only.
using VisitedList = QSet<const void *>;

void IndentNode(pugi::xml_node node, int depth, bool close);
QString NodeContents(pugi::xml_node node);
void ParseStorage(const TaggedValue &container, pugi::xml_node element);
void ParseStorage(const TaggedValue &container, pugi::xml_node element, VisitedList &visited, int depth);
void ParseXML(pugi::xml_node element, const TaggedValue &container);
void StoreValue(const Key &key, const TaggedValue &value, const TaggedValue &container);
qsizetype StorageCount(const TaggedValue &container);
// The dictionary's key at the index; none (null) for anything else.
const QString *StorageKey(const TaggedValue &container, qsizetype index);
const TaggedValue &StorageValue(const TaggedValue &container, qsizetype index);
TaggedValue StorageByKey(const TaggedValue &container, const Key &key);

// Drops one stray character after the end of the property list (a NUL or blank that some
// writers leave): when the text holds "</plist>" and does not end with a line end or ">".
QByteArray withoutStrayCharacter(QByteArray text);
QString withoutStrayCharacter(QString text);

} // namespace XMLDictionary
