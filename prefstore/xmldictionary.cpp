#include "xmldictionary.h"
#include "xmldictionary_p.h"

#include "plistelements.h"
#include "plisttextreader.h"
#include "valuetext.h"

#include "platform/core/textnumber.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace XMLDictionary {

using prefstore::Dictionary;
using prefstore::OrderedCollection;
using Kind = TaggedValue::Kind;

namespace {

constexpr char LineEnd = '\n';
constexpr int Base64LineLength = 45;
const char *const PublicIdentifier = "-//Apple Computer//DTD PLIST 1.0//EN";
const char *const SystemIdentifier = "http://www.apple.com/DTDs/PropertyList-1.0.dtd";

class ByteWriter : public pugi::xml_writer {
public:
    // With escapeCarriageReturns, every CR is written as the character reference "&#13;": a
    // raw CR would come back as LF from every XML reader, so "a\rb" would not survive a save
    // and load, and two keys differing only there would merge. The writer's own markup holds
    // no CR, so each one comes from a text.
    explicit ByteWriter(QByteArray &out, bool escapeCarriageReturns = false)
        : m_out(out), m_escapeCarriageReturns(escapeCarriageReturns)
    {
    }
    void write(const void *data, size_t size) override
    {
        const char *bytes = static_cast<const char *>(data);
        if (!m_escapeCarriageReturns) {
            append(bytes, size);
            return;
        }
        while (const void *cr = std::memchr(bytes, '\r', size)) {
            const size_t before = size_t(static_cast<const char *>(cr) - bytes);
            append(bytes, before);
            append("&#13;", 5);
            bytes += before + 1;
            size -= before + 1;
        }
        append(bytes, size);
    }

private:
    void append(const char *bytes, size_t size)
    {
        // Grown geometrically here: appending alone reallocates to the exact size each time.
        const qsizetype needed = m_out.size() + qsizetype(size);
        if (needed > m_out.capacity())
            m_out.reserve(qMax(needed, 2 * m_out.capacity()));
        m_out.append(bytes, qsizetype(size));
    }

    QByteArray &m_out;
    const bool m_escapeCarriageReturns;
};

bool named(pugi::xml_node node, const char *name) { return std::strcmp(node.name(), name) == 0; }

// Texts become UTF-8 in one buffer that every element of an export reuses, rather than in a
// new array each.
class Utf8Buffer {
public:
    std::string_view encode(const QString &text)
    {
        m_bytes.resize(text.size() * 3);
        const char *end = m_encoder.appendToBuffer(m_bytes.data(), text);
        return std::string_view(m_bytes.constData(), size_t(end - m_bytes.constData()));
    }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_bytes;
};

pugi::xml_node appendTextElement(pugi::xml_node parent, const char *name, std::string_view utf8)
{
    pugi::xml_node element = parent.append_child(name);
    element.append_child(pugi::node_pcdata).set_value(utf8.data(), utf8.size());
    return element;
}

const void *containerIdentity(const TaggedValue &value)
{
    if (const Dictionary *dictionary = value.asDictionary())
        return dictionary;
    return value.asCollection();
}

// The Base64 text of a byte buffer in lines of 45 characters, one text child per line, each at
// the depth of the <data> element itself.
void appendBase64Lines(pugi::xml_node data, const QByteArray &bytes, int depth)
{
    const QByteArray base64 = bytes.toBase64();
    for (qsizetype start = 0; start < base64.size(); start += Base64LineLength) {
        pugi::xml_node line = data.append_child(pugi::node_pcdata);
        const qsizetype length = qMin<qsizetype>(Base64LineLength, base64.size() - start);
        line.set_value(base64.constData() + start, size_t(length));
        IndentNode(line, depth, false);
    }
}

// The element of a value that is not a dictionary or collection.
pugi::xml_node appendScalarElement(pugi::xml_node parent, const TaggedValue &value, int depth, Utf8Buffer &utf8)
{
    switch (value.kind()) {
    case Kind::Integer: {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value.toInteger()).ptr;
        return appendTextElement(parent, "integer", std::string_view(digits, size_t(end - digits)));
    }
    case Kind::Double:
        return appendTextElement(parent, "real", utf8.encode(prefstore::realText(value.toDouble())));
    case Kind::Date:
        return appendTextElement(parent, "date", utf8.encode(prefstore::dateText(value.toDate())));
    case Kind::Text:
        return appendTextElement(parent, "string", utf8.encode(value.toText()));
    case Kind::ByteBuffer: {
        pugi::xml_node data = parent.append_child("data");
        appendBase64Lines(data, value.toByteBuffer(), depth);
        return data;
    }
    case Kind::Boolean:
        return parent.append_child(value.toBoolean() ? "true" : "false");
    default:
        // No value, a colour, a file reference: the format has no element for them.
        return parent.append_child("false");
    }
}

// The bytes of a node's contents. A lone text child is handed back without a copy, valid as
// long as the document lives.
QByteArray contentsUtf8(pugi::xml_node node)
{
    const pugi::xml_node first = node.first_child();
    if (!first)
        return {};
    if (first.type() == pugi::node_pcdata && !first.next_sibling())
        return QByteArray::fromRawData(first.value(), qsizetype(std::strlen(first.value())));
    QByteArray contents;
    ByteWriter writer(contents);
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata)
            contents.append(child.value());
        else
            child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    }
    return contents;
}

Element elementOf(pugi::xml_node node) { return XMLDictionary::elementOf(node.name()); }

std::optional<TaggedValue> readScalar(Element kind, pugi::xml_node element)
{
    return scalarValue(kind, readsContents(kind) ? contentsUtf8(element) : QByteArray());
}

// Makes room in a dictionary for the entries an element is about to add: about one for every
// two element children (a key and its value).
void reserveForEntries(const TaggedValue &container, pugi::xml_node element)
{
    Dictionary *dictionary = container.asDictionary();
    if (!dictionary)
        return;
    qsizetype elements = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        elements += child.type() == pugi::node_element;
    dictionary->reserve(dictionary->count() + elements / 2);
}

bool isContainerElement(pugi::xml_node node)
{
    if (node.type() != pugi::node_element)
        return false;
    const Element kind = elementOf(node);
    return kind == Element::Dict || kind == Element::Array;
}

// Looks only at the containers the reader descends into.
bool nestsDeeperThan(pugi::xml_node top, int limit)
{
    std::vector<std::pair<pugi::xml_node, int>> pending{{top, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > limit)
            return true;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (isContainerElement(child))
                pending.emplace_back(child, depth + 1);
    }
    return false;
}

pugi::xml_node firstElementChild(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

} // namespace

pugi::xml_document ExportXML(const DictionaryRef &dictionary)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node dict = plist.append_child("dict");
    if (dictionary)
        ParseStorage(TaggedValue::dictionary(dictionary), dict);
    IndentNode(plist, 0, true);
    IndentNode(dict, 0, true);
    document.append_child(pugi::node_pcdata).set_value("\n");
    return document;
}

QByteArray ExportXMLString(const DictionaryRef &dictionary)
{
    QByteArray text;
    ByteWriter writer(text, true);
    ExportXML(dictionary).save(writer, "", pugi::format_raw, pugi::encoding_utf8);

    const QByteArray doctype = QByteArray("<!DOCTYPE plist PUBLIC \"") + PublicIdentifier + "\" \""
                               + SystemIdentifier + "\">" + LineEnd;
    // After the first line (the XML declaration) and its line end.
    const qsizetype firstLineEnd = text.indexOf(LineEnd);
    text.insert(firstLineEnd < 0 ? 0 : firstLineEnd + 1, doctype);
    return text;
}

bool SaveXML(const DictionaryRef &dictionary, const FileReference &file)
{
    const QByteArray text = ExportXMLString(dictionary);
    // QSaveFile writes a temporary file in the same folder and renames it over the old one on
    // commit; it never falls back to writing the file in place. These file systems carry no
    // Mac type or creator code, so there is none to clear afterwards.
    QSaveFile out(file.path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A save smaller than the write buffer reaches the disk only at the flush, and commit
    // renames the file over the old one even when that flush fails (a full disk): the flush is
    // checked here, before anything is renamed.
    if (out.write(text) != text.size() || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool LoadXML(const DictionaryRef &dictionary, QByteArray text)
{
    return readPlistText(dictionary, withoutStrayCharacter(std::move(text)), false);
}

bool LoadXML(const DictionaryRef &dictionary, const QString &text)
{
    return readPlistText(dictionary, withoutStrayCharacter(text).toUtf8(), true);
}

bool LoadXML(const DictionaryRef &dictionary, const FileReference &file)
{
    // Only a regular file: reading a pipe or a device could wait or run on forever.
    if (!QFileInfo(file.path).isFile())
        return false;
    QFile in(file.path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    return LoadXML(dictionary, std::move(text));
}

bool LoadXML(const DictionaryRef &dictionary, const pugi::xml_document &document)
{
    if (!dictionary)
        return false;
    const pugi::xml_node root = document.document_element();
    if (!root || !named(root, "plist"))
        return false;
    const pugi::xml_node dict = firstElementChild(root);
    if (!dict || !named(dict, "dict"))
        return false;
    const QString version = QString::fromUtf8(root.attribute("version").value());
    if (platform::leadingNumber(version) > 1.0)
        return false;
    if (nestsDeeperThan(dict, MaximumNesting))
        return false;
    ParseXML(dict, TaggedValue::dictionary(dictionary));
    return true;
}

void IndentNode(pugi::xml_node node, int depth, bool close)
{
    // Shallow indents are cut from one prepared text; deeper ones are made as needed.
    static const std::string prepared = LineEnd + std::string(64, '\t');
    const std::string deeper = depth > 64 ? LineEnd + std::string(size_t(depth), '\t') : std::string();
    const char *indent = depth > 64 ? deeper.data() : prepared.data();
    const size_t length = 1 + size_t(depth);
    node.parent().insert_child_before(pugi::node_pcdata, node).set_value(indent, length);
    if (close)
        node.append_child(pugi::node_pcdata).set_value(indent, length);
}

QString NodeContents(pugi::xml_node node)
{
    return QString::fromUtf8(contentsUtf8(node));
}

void ParseStorage(const TaggedValue &container, pugi::xml_node element)
{
    VisitedList visited;
    ParseStorage(container, element, visited, 1);
}

// Written with a work list instead of recursion so that the depth of the data never becomes
// the depth of the call stack. The containers stay owned by the dictionary being exported,
// which nothing changes meanwhile, so the frames point at them.
void ParseStorage(const TaggedValue &container, pugi::xml_node element, VisitedList &visited, int depth)
{
    struct Frame {
        const TaggedValue *container;
        pugi::xml_node element;
        int depth;
        qsizetype next;
    };
    std::vector<Frame> frames;
    Utf8Buffer utf8;

    const auto enter = [&](const TaggedValue &nested, pugi::xml_node nestedElement, int nestedDepth) {
        const void *identity = containerIdentity(nested);
        if (identity && visited.contains(identity))
            return false;
        if (identity)
            visited.insert(identity);
        frames.push_back({&nested, nestedElement, nestedDepth, 0});
        return true;
    };

    enter(container, element, depth);
    while (!frames.empty()) {
        Frame &frame = frames.back();
        if (frame.next >= StorageCount(*frame.container)) {
            const Frame finished = frame;
            frames.pop_back();
            // A nested container is closed by the entry that holds it, one level up.
            if (!frames.empty())
                IndentNode(finished.element, finished.depth - 1, true);
            continue;
        }
        const qsizetype index = frame.next++;
        const int n = frame.depth;
        pugi::xml_node parent = frame.element;

        if (const QString *key = StorageKey(*frame.container, index)) {
            const pugi::xml_node keyElement = appendTextElement(parent, "key", utf8.encode(*key));
            IndentNode(keyElement, n, false);
        }
        const TaggedValue &value = StorageValue(*frame.container, index);
        if (value.kind() == Kind::Dictionary || value.kind() == Kind::Collection) {
            const pugi::xml_node nested = parent.append_child(value.kind() == Kind::Dictionary ? "dict" : "array");
            if (!enter(value, nested, n + 1))
                IndentNode(nested, n, true); // written before: stays empty
            continue; // `frame` may dangle from here on
        }
        const pugi::xml_node valueElement = appendScalarElement(parent, value, n, utf8);
        IndentNode(valueElement, n, value.kind() == Kind::ByteBuffer);
    }
}

void ParseXML(pugi::xml_node element, const TaggedValue &container)
{
    struct Frame {
        pugi::xml_node next;
        TaggedValue container;
        Key pendingKey;
    };
    std::vector<Frame> frames{{element.first_child(), container, std::nullopt}};
    reserveForEntries(container, element);

    while (!frames.empty()) {
        Frame &frame = frames.back();
        const pugi::xml_node child = frame.next;
        if (!child) {
            frames.pop_back();
            continue;
        }
        frame.next = child.next_sibling();
        if (child.type() != pugi::node_element)
            continue;
        const Element kind = elementOf(child);
        if (!frame.pendingKey && kind == Element::Key) {
            frame.pendingKey = NodeContents(child);
            continue;
        }
        // After any value element the key is used up, whether or not something was stored.
        const Key key = std::exchange(frame.pendingKey, std::nullopt);
        const TaggedValue target = frame.container;

        if (kind == Element::Dict || kind == Element::Array) {
            const TaggedValue nested = storedContainer(kind, key, target);
            reserveForEntries(nested, child);
            frames.push_back({child.first_child(), nested, std::nullopt}); // `frame` dangles now
            continue;
        }
        if (const std::optional<TaggedValue> value = readScalar(kind, child))
            StoreValue(key, *value, target);
    }
}

void StoreValue(const Key &key, const TaggedValue &value, const TaggedValue &container)
{
    if (Dictionary *dictionary = container.asDictionary()) {
        if (key)
            dictionary->setValue(*key, value);
    } else if (OrderedCollection *collection = container.asCollection()) {
        collection->append(value);
    }
}

qsizetype StorageCount(const TaggedValue &container)
{
    if (const Dictionary *dictionary = container.asDictionary())
        return dictionary->count();
    if (const OrderedCollection *collection = container.asCollection())
        return collection->count();
    return 0;
}

const QString *StorageKey(const TaggedValue &container, qsizetype index)
{
    if (const Dictionary *dictionary = container.asDictionary())
        return &dictionary->keyAt(index);
    return nullptr;
}

const TaggedValue &StorageValue(const TaggedValue &container, qsizetype index)
{
    static const TaggedValue none;
    if (const Dictionary *dictionary = container.asDictionary())
        return dictionary->valueAt(index);
    if (const OrderedCollection *collection = container.asCollection())
        return collection->at(index);
    return none;
}

TaggedValue StorageByKey(const TaggedValue &container, const Key &key)
{
    const Dictionary *dictionary = container.asDictionary();
    if (!dictionary || !key)
        return {};
    return dictionary->value(*key);
}

QByteArray withoutStrayCharacter(QByteArray text)
{
    // Searched from the end, where the end tag normally is.
    if (!text.endsWith(LineEnd) && !text.endsWith('>') && text.lastIndexOf("</plist>") >= 0)
        text.chop(1);
    return text;
}

QString withoutStrayCharacter(QString text)
{
    if (!text.endsWith(QLatin1Char(LineEnd)) && !text.endsWith(QLatin1Char('>')) && text.lastIndexOf(QLatin1String("</plist>")) >= 0)
        text.chop(1);
    return text;
}

} // namespace XMLDictionary
