#pragma once

#include <QByteArray>

namespace XMLDictionary {

// Whether the text is a well-formed XML 1.0 document, as a strict parser (expat) judges it:
// one root element, nothing but comments, processing instructions and whitespace around it, the
// declaration (if any) first, every entity reference defined, no attribute given twice.
//
// Beyond XML 1.0, two things are refused that no property list needs: entity declarations (their
// expansion can grow without bound) and references to entities other than the five predefined
// ones and character references (a property list's DTD defines none, and it is never fetched).
//
// utf8: the bytes are UTF-8 whatever the declaration says (a text converted from a string).
bool isWellFormed(const QByteArray &text, bool utf8);

} // namespace XMLDictionary
