#include "plisttextreader.h"

#include "plistelements.h"
#include "xmldictionary_p.h"

#include "platform/core/textnumber.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace XMLDictionary {

using prefstore::TaggedValue;

namespace {

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// A parser that refuses entity declarations and references to undeclared entities (which XML
// lets pass where an external DTD might declare them). The handler argument is the parser.
Parser strictParser(bool utf8)
{
    Parser parser(XML_ParserCreate(utf8 ? "UTF-8" : nullptr));
    if (!parser)
        return parser;
    XML_UseParserAsHandlerArg(parser.get());
    XML_SetEntityDeclHandler(parser.get(), [](void *self, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                                              const XML_Char *, const XML_Char *, const XML_Char *) {
        XML_StopParser(static_cast<XML_Parser>(self), XML_FALSE);
    });
    XML_SetSkippedEntityHandler(parser.get(), [](void *self, const XML_Char *, int) {
        XML_StopParser(static_cast<XML_Parser>(self), XML_FALSE);
    });
    return parser;
}

// Expat copies what it is given into a buffer of its own, so the text goes in small pieces.
bool parse(XML_Parser parser, const QByteArray &text)
{
    constexpr qsizetype piece = 64 * 1024;
    qsizetype offset = 0;
    do {
        const qsizetype length = std::min(piece, text.size() - offset);
        const bool last = offset + length == text.size();
        if (XML_Parse(parser, text.constData() + offset, int(length), last) != XML_STATUS_OK)
            return false;
        offset += length;
    } while (offset < text.size());
    return true;
}

qsizetype occurrences(const QByteArray &text, std::string_view part)
{
    qsizetype count = 0;
    const char *end = text.constData() + text.size();
    for (const char *at = text.constData();
         (at = static_cast<const char *>(memmem(at, size_t(end - at), part.data(), part.size()))); at += part.size())
        ++count;
    return count;
}

template<typename Handler>
Handler &handlerOf(void *parser)
{
    return *static_cast<Handler *>(XML_GetUserData(static_cast<XML_Parser>(parser)));
}

bool isContainer(const char *name)
{
    const Element kind = elementOf(name);
    return kind == Element::Dict || kind == Element::Array;
}

// The first reading: the containers the second reading descends into (the root's first element
// and, within it, <dict> and <array> inside <dict> and <array>) nest at most MaximumNesting deep.
class NestingCheck {
public:
    static bool passes(const QByteArray &text, bool utf8)
    {
        const Parser parser = strictParser(utf8);
        if (!parser)
            return false;
        NestingCheck check;
        XML_SetUserData(parser.get(), &check);
        XML_SetElementHandler(parser.get(), start, end);
        return parse(parser.get(), text) && !check.m_tooDeep;
    }

private:
    static void start(void *parser, const XML_Char *name, const XML_Char **)
    {
        NestingCheck &self = handlerOf<NestingCheck>(parser);
        int depth = 0; // 0: not a container the reader descends into
        if (self.m_open.size() == 1 && !self.m_rootHasElement)
            depth = 1;
        else if (!self.m_open.empty() && self.m_open.back() > 0 && isContainer(name))
            depth = self.m_open.back() + 1;
        if (self.m_open.size() == 1)
            self.m_rootHasElement = true;
        if (depth > MaximumNesting) {
            self.m_tooDeep = true;
            XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
        }
        self.m_open.push_back(depth);
    }
    static void end(void *parser, const XML_Char *) { handlerOf<NestingCheck>(parser).m_open.pop_back(); }

    std::vector<int> m_open;
    bool m_rootHasElement = false;
    bool m_tooDeep = false;
};

// The second reading: builds the values as the walk of a parsed document does (ParseXML), and
// gathers the contents of each value element as NodeContents gives them: its text as it
// stands, and anything nested in it written out as pugixml writes it.
class Builder {
public:
    explicit Builder(const prefstore::DictionaryRef &dictionary) : m_dictionary(dictionary) {}

    bool read(const QByteArray &text, bool utf8)
    {
        m_topEntries = occurrences(text, "\n\t<key>");
        const Parser parser = strictParser(utf8);
        if (!parser)
            return false;
        m_parser = parser.get();
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), start, end);
        XML_SetCharacterDataHandler(parser.get(), characters);
        XML_SetCommentHandler(parser.get(), comment);
        XML_SetProcessingInstructionHandler(parser.get(), instruction);
        XML_SetCdataSectionHandler(parser.get(), cdataStart, cdataEnd);
        return parse(parser.get(), text) && !m_refused && m_state == State::AfterTop;
    }

private:
    enum class State { BeforeRoot, BeforeTop, InTop, AfterTop };
    struct Frame {
        TaggedValue container;
        Key pendingKey;
    };

    static void start(void *parser, const XML_Char *name, const XML_Char **attributes)
    {
        Builder &self = handlerOf<Builder>(parser);
        if (self.m_skipping > 0) {
            ++self.m_skipping;
        } else if (self.m_contentsOf != Element::Unknown) {
            self.openTag(name, attributes);
        } else if (self.m_state == State::BeforeRoot) {
            self.m_state = State::BeforeTop;
            if (std::strcmp(name, "plist") != 0 || !versionAccepted(attributes))
                self.refuse();
        } else if (self.m_state == State::BeforeTop) {
            if (std::strcmp(name, "dict") != 0) {
                self.refuse();
                return;
            }
            self.m_state = State::InTop;
            self.m_dictionary->reserve(self.m_dictionary->count() + self.m_topEntries);
            self.m_frames.push_back({TaggedValue::dictionary(self.m_dictionary), std::nullopt});
        } else if (self.m_state == State::AfterTop) {
            self.m_skipping = 1; // children of the root after the first are not read
        } else {
            self.valueStart(elementOf(name));
        }
    }

    static void end(void *parser, const XML_Char *name)
    {
        Builder &self = handlerOf<Builder>(parser);
        if (self.m_skipping > 0) {
            --self.m_skipping;
        } else if (self.m_contentsOf != Element::Unknown) {
            if (self.m_nested > 0)
                self.closeTag(name);
            else
                self.valueEnd();
        } else if (self.m_state == State::InTop) {
            self.m_frames.pop_back();
            if (self.m_frames.empty())
                self.m_state = State::AfterTop;
        }
    }

    static void characters(void *parser, const XML_Char *text, int length)
    {
        Builder &self = handlerOf<Builder>(parser);
        if (self.m_skipping > 0 || self.m_contentsOf == Element::Unknown)
            return;
        self.finishOpenTag();
        if (self.m_nested == 0 || self.m_inCdata)
            self.m_contents.append(text, length);
        else
            appendEscaped(self.m_contents, text, length, false);
    }

    static void comment(void *parser, const XML_Char *text)
    {
        Builder &self = handlerOf<Builder>(parser);
        if (self.m_skipping > 0 || self.m_contentsOf == Element::Unknown)
            return;
        self.finishOpenTag();
        self.m_contents.append("<!--").append(text).append("-->");
    }

    static void instruction(void *parser, const XML_Char *target, const XML_Char *data)
    {
        Builder &self = handlerOf<Builder>(parser);
        if (self.m_skipping > 0 || self.m_contentsOf == Element::Unknown)
            return;
        self.finishOpenTag();
        self.m_contents.append("<?").append(target);
        if (*data)
            self.m_contents.append(' ').append(data);
        self.m_contents.append("?>");
    }

    static void cdataStart(void *parser)
    {
        Builder &self = handlerOf<Builder>(parser);
        if (self.m_skipping > 0 || self.m_contentsOf == Element::Unknown)
            return;
        self.finishOpenTag();
        self.m_contents.append("<![CDATA[");
        self.m_inCdata = true;
    }

    static void cdataEnd(void *parser)
    {
        Builder &self = handlerOf<Builder>(parser);
        if (self.m_skipping > 0 || self.m_contentsOf == Element::Unknown)
            return;
        self.m_contents.append("]]>");
        self.m_inCdata = false;
    }

    static bool versionAccepted(const XML_Char **attributes)
    {
        for (; *attributes; attributes += 2)
            if (std::strcmp(attributes[0], "version") == 0)
                return platform::leadingNumber(QString::fromUtf8(attributes[1])) <= 1.0;
        return true;
    }

    void refuse()
    {
        m_refused = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

    // A child element of the container in hand.
    void valueStart(Element kind)
    {
        Frame &frame = m_frames.back();
        if (!frame.pendingKey && kind == Element::Key) {
            m_contentsOf = Element::Key;
            return;
        }
        // After any value element the key is used up, whether or not something is stored.
        const Key key = std::exchange(frame.pendingKey, std::nullopt);
        const TaggedValue target = frame.container;
        if (kind == Element::Dict || kind == Element::Array) {
            m_frames.push_back({storedContainer(kind, key, target), std::nullopt}); // `frame` dangles now
            if (qsizetype(m_frames.size()) > MaximumNesting)
                refuse();
            return;
        }
        if (kind != Element::Key && readsContents(kind)) { // a second <key> stores nothing
            m_contentsOf = kind;
            m_valueKey = key;
            return;
        }
        if (const std::optional<TaggedValue> value = scalarValue(kind, {}))
            StoreValue(key, *value, target);
        m_skipping = 1; // what a <true/>, <null/> or unknown element holds is not read
    }

    void valueEnd()
    {
        const QByteArray contents = std::exchange(m_contents, {});
        const Element kind = std::exchange(m_contentsOf, Element::Unknown);
        if (kind == Element::Key) {
            m_frames.back().pendingKey = QString::fromUtf8(contents);
        } else if (const std::optional<TaggedValue> value = scalarValue(kind, contents)) {
            StoreValue(std::exchange(m_valueKey, std::nullopt), *value, m_frames.back().container);
        }
    }

    // Markup nested in a value element, written as pugixml writes it: an element without
    // children as "<name/>", attribute values in double quotes.
    void openTag(const XML_Char *name, const XML_Char **attributes)
    {
        finishOpenTag();
        m_contents.append('<').append(name);
        for (; *attributes; attributes += 2) {
            m_contents.append(' ').append(attributes[0]).append("=\"");
            appendEscaped(m_contents, attributes[1], int(std::strlen(attributes[1])), true);
            m_contents.append('"');
        }
        m_tagOpen = true;
        ++m_nested;
    }

    void closeTag(const XML_Char *name)
    {
        if (m_tagOpen)
            m_contents.append("/>");
        else
            m_contents.append("</").append(name).append('>');
        m_tagOpen = false;
        --m_nested;
    }

    void finishOpenTag()
    {
        if (m_tagOpen)
            m_contents.append('>');
        m_tagOpen = false;
    }

    // pugixml's escapes: in text "&", "<" and ">"; in an attribute "&", "<", the double quote
    // and every control character (as two or more decimal digits).
    static void appendEscaped(QByteArray &out, const char *text, int length, bool attribute)
    {
        for (const char *c = text, *end = text + length; c != end; ++c) {
            const uchar ch = uchar(*c);
            if (ch == '&')
                out.append("&amp;");
            else if (ch == '<')
                out.append("&lt;");
            else if (ch == '>' && !attribute)
                out.append("&gt;");
            else if (ch == '"' && attribute)
                out.append("&quot;");
            else if (ch < 32 && attribute)
                out.append("&#").append(char('0' + ch / 10)).append(char('0' + ch % 10)).append(';');
            else
                out.append(char(ch));
        }
    }

    prefstore::DictionaryRef m_dictionary;
    XML_Parser m_parser = nullptr;
    // Room is made for the top dictionary's entries at once, rather than growing it step by
    // step: counted, cheaply, as the lines that writers indent once and start with a key.
    qsizetype m_topEntries = 0;
    State m_state = State::BeforeRoot;
    bool m_refused = false;
    std::vector<Frame> m_frames;
    int m_skipping = 0; // depth inside a subtree that is not read

    // The value element whose contents are being gathered (Unknown: none).
    Element m_contentsOf = Element::Unknown;
    Key m_valueKey;
    QByteArray m_contents;
    int m_nested = 0; // elements open inside it
    bool m_tagOpen = false;
    bool m_inCdata = false;
};

} // namespace

bool readPlistText(const prefstore::DictionaryRef &dictionary, const QByteArray &text, bool utf8)
{
    if (!dictionary)
        return false;
    // Into an empty dictionary (every settings file's load) the text is read once, and a refusal
    // found on the way empties it again. Into one that holds entries, which a refusal must leave
    // as they were, it is read only once the whole text has passed.
    const bool empty = dictionary->count() == 0;
    if (!empty && !NestingCheck::passes(text, utf8))
        return false;
    if (Builder(dictionary).read(text, utf8))
        return true;
    if (empty)
        dictionary->clear();
    return false;
}

} // namespace XMLDictionary
