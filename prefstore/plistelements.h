#pragma once

#include "taggedvalue.h"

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

} // namespace XMLDictionary
