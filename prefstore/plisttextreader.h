#pragma once

#include "containers.h"

#include <QByteArray>

namespace XMLDictionary {

// Reads the text of a property list into the dictionary as LoadXML does with a parsed document,
// but straight from the text, without a document tree (a tree takes several times the text).
//
// The text is read twice by expat, a strict XML parser. The first reading refuses what XML 1.0
// refuses (a second root, text before the declaration, an undefined entity, a bare "&", an
// attribute given twice, "<" in an attribute), and beyond it, what no property list needs:
// entity declarations (their expansion can grow without bound), references to entities other
// than XML's five and character references (a property list's DTD defines none, and it is never
// fetched), and containers nested deeper than MaximumNesting. Only a text that passes is read
// into the dictionary, so a refused one leaves it as it was.
//
// utf8: the bytes are UTF-8 whatever the declaration says (a text converted from a string).
bool readPlistText(const prefstore::DictionaryRef &dictionary, const QByteArray &text, bool utf8);

} // namespace XMLDictionary
