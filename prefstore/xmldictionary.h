#pragma once

#include "containers.h"
#include "taggedvalue.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// Property-list documents: a dictionary of tagged values (with nested dictionaries, ordered
// collections and byte buffers) to an XML property list, as a document, as text or as a file,
// and back. The module keeps no state between calls.
namespace XMLDictionary {

using prefstore::CollectionRef;
using prefstore::DictionaryRef;
using prefstore::FileReference;
using prefstore::TaggedValue;

// Containers nested deeper than this are refused by the reader. Writing them back would need
// indentation that grows with the square of the depth (a file of a hundred thousand nested
// dictionaries would need gigabytes), and no settings file nests more than a few levels.
inline constexpr int MaximumNesting = 512;

// How a text becomes a document for LoadXML (document): whitespace-only text is kept (a
// <string> of blanks keeps its blanks), and so are comments and processing instructions, so
// that a node's contents show them as written. The text forms of LoadXML read the text straight
// into the dictionary, to the same result.
inline constexpr unsigned DocumentParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

pugi::xml_document ExportXML(const DictionaryRef &dictionary);
// The exported document as UTF-8 text, with the DOCTYPE line after the XML declaration.
QByteArray ExportXMLString(const DictionaryRef &dictionary);
// Replaces the file with the exported text. The new text is written beside the file and
// renamed over it, so a failed or interrupted write leaves the earlier file as it was.
bool SaveXML(const DictionaryRef &dictionary, const FileReference &file);

// A load adds the document's entries to the dictionary, replacing entries of the same key and
// keeping the others. False means the document was refused and the dictionary is unchanged.
bool LoadXML(const DictionaryRef &dictionary, QByteArray text); // bytes, encoding as the document declares
bool LoadXML(const DictionaryRef &dictionary, const QString &text);
bool LoadXML(const DictionaryRef &dictionary, const FileReference &file);
bool LoadXML(const DictionaryRef &dictionary, const pugi::xml_document &document);

} // namespace XMLDictionary
