#include "wellformedness.h"

#include <expat.h>

#include <algorithm>
#include <memory>

namespace XMLDictionary {

namespace {

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

void refuse(void *parser) { XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE); }

void refuseEntityDeclaration(void *parser, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                             const XML_Char *, const XML_Char *, const XML_Char *)
{
    refuse(parser);
}

// Called for a reference to an entity the parser has no declaration for, where XML 1.0 lets it
// pass because an external DTD might declare it.
void refuseSkippedEntity(void *parser, const XML_Char *, int) { refuse(parser); }

} // namespace

bool isWellFormed(const QByteArray &text, bool utf8)
{
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> owner(XML_ParserCreate(utf8 ? "UTF-8" : nullptr));
    XML_Parser parser = owner.get();
    if (!parser)
        return false;
    XML_UseParserAsHandlerArg(parser);
    XML_SetEntityDeclHandler(parser, refuseEntityDeclaration);
    XML_SetSkippedEntityHandler(parser, refuseSkippedEntity);

    // No handler for elements or text: the parser only checks. It copies what it is given into
    // a buffer of its own, so the text goes in small pieces rather than whole.
    constexpr qsizetype chunk = 64 * 1024;
    qsizetype offset = 0;
    do {
        const qsizetype length = std::min(chunk, text.size() - offset);
        const bool last = offset + length == text.size();
        if (XML_Parse(parser, text.constData() + offset, int(length), last) != XML_STATUS_OK)
            return false;
        offset += length;
    } while (offset < text.size());
    return true;
}

} // namespace XMLDictionary
