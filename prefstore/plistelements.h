#pragma once

#include "taggedvalue.h"

#include <QString>

#include <QByteArray>

#include <optional>

// What the property-list reader makes of each element, shared by its two forms: the walk of a
// parsed document and the reader of text.
namespace XMLDictionary {

// The elements the reader knows. Names compare byte for byte, with regard to case.
enum class Element { Key, Dict, Array, String, Integer, Real, True, False, Date, Data, Null, File, Color, Unknown };

Element elementOf(const char *name);

// Whether the element's contents make its value (the others store a fixed value, or nothing).
bool readsContents(Element kind);

// The value of an element other than <dict> and <array>, from its contents as UTF-8 (empty for
// the elements that have no use for them); nullopt for the elements that store nothing.
std::optional<prefstore::TaggedValue> scalarValue(Element kind, const QByteArray &contents);

// The container a <dict> or <array> element under the key fills, already stored in the target
// (before it is filled: it is the same object either way). A dictionary the target already holds
// under the key is the one filled, so the two merge; an array always starts anew.
prefstore::TaggedValue storedContainer(Element kind, const std::optional<QString> &key,
                                       const prefstore::TaggedValue &target);

} // namespace XMLDictionary
