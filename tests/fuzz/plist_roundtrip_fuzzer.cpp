// Any text the property-list reader accepts is written back as a document that it accepts
// again and that reads as the same values: after one save, a save and load changes nothing.
// The same text parsed into a document first reads as the same values too.
#include "prefstore/containers.h"
#include "prefstore/xmldictionary_p.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using prefstore::Dictionary;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto loaded = Dictionary::create();
    if (!XMLDictionary::LoadXML(loaded, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const QByteArray saved = XMLDictionary::ExportXMLString(loaded);

    const QByteArray text = XMLDictionary::withoutStrayCharacter(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    pugi::xml_document document;
    const auto fromDocument = Dictionary::create();
    if (!document.load_buffer(text.constData(), size_t(text.size()), XMLDictionary::DocumentParseOptions)
        || !XMLDictionary::LoadXML(fromDocument, document) || XMLDictionary::ExportXMLString(fromDocument) != saved) {
        std::fprintf(stderr, "the parsed document reads otherwise:\n%s\n---\n%s\n", saved.constData(),
                     XMLDictionary::ExportXMLString(fromDocument).constData());
        std::abort();
    }

    const auto reloaded = Dictionary::create();
    if (!XMLDictionary::LoadXML(reloaded, saved)) {
        std::fprintf(stderr, "a saved document was refused:\n%s\n", saved.constData());
        std::abort();
    }
    const QByteArray savedAgain = XMLDictionary::ExportXMLString(reloaded);
    if (savedAgain != saved) {
        std::fprintf(stderr, "a save and load changed the values:\n%s\n---\n%s\n", saved.constData(),
                     savedAgain.constData());
        std::abort();
    }
    return 0;
}
