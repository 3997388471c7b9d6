/*
 * Turns one property-list element into a stored value, for both readers of property lists.
 * elementOf names the element. readsContents tells whether its text must be gathered. scalarValue
 * makes the value of a leaf element from that text, and storedContainer puts a new or reused
 * container in place before its children fill it. Plain numbers are read straight from the bytes,
 * and any other form falls back to the platform's number reading.
 */
#include "plistelements.h"

#include "valuetext.h"
#include "xmldictionary_p.h"

#include "platform/core/textnumber.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace XMLDictionary {

using prefstore::Dictionary;
using prefstore::FileReference;
using prefstore::OrderedCollection;
using prefstore::TaggedValue;

namespace {

// Numbers in the plain forms that writers use (123, -4, 2.5, .25, 1e+20) are read straight from
// the bytes; everything else goes to the platform's reading of the number at the start of a
// text, which gives the same result for these forms but costs far more.
qint32 integerFrom(const QByteArray &text)
{
    qint64 value = 0;
    const char *end = text.constData() + text.size();
    // Eighteen characters can't overflow qint64, so from_chars fails here only on text that isn't
    // a whole plain integer, such as "+5" or "12abc".
    if (!text.isEmpty() && text.size() <= 18) {
        const auto [stop, error] = std::from_chars(text.constData(), end, value);
        if (error == std::errc() && stop == end)
            return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }
    return platform::leadingInteger(QString::fromUtf8(text));
}

double realFrom(const QByteArray &text)
{
    const char *begin = text.constData();
    const char *end = begin + text.size();
    // A leading '+', space or letter skips the fast path, since from_chars rejects them.
    const bool plainStart = !text.isEmpty() && (std::isdigit(uchar(*begin)) || *begin == '-' || *begin == '.');
    double value = 0;
    if (plainStart) {
        const auto [stop, error] = std::from_chars(begin, end, value);
        // Overflow such as "1e400" fails here and goes to the fallback.
        if (error == std::errc() && stop == end && std::isfinite(value))
            return value;
    }
    return platform::leadingNumber(QString::fromUtf8(text));
}

TaggedValue fileReferenceFrom(const QByteArray &base64)
{
    const QString path = QString::fromUtf8(QByteArray::fromBase64(base64));
    // Only absolute paths become file references; a relative one yields a value-less TaggedValue,
    // which scalarValue still returns rather than nullopt.
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return TaggedValue::file(FileReference{path});
}

} // namespace

Element elementOf(const char *name)
{
    static const std::pair<const char *, Element> names[] = {
        {"key", Element::Key}, {"dict", Element::Dict}, {"array", Element::Array}, {"string", Element::String},
        {"integer", Element::Integer}, {"real", Element::Real}, {"true", Element::True}, {"false", Element::False},
        {"date", Element::Date}, {"data", Element::Data}, {"null", Element::Null}, {"file", Element::File},
        {"color", Element::Color},
    };
    for (const auto &[known, element] : names)
        if (known[0] == name[0] && !std::strcmp(known, name))
            return element;
    return Element::Unknown;
}

bool readsContents(Element kind)
{
    switch (kind) {
    case Element::Key: case Element::String: case Element::Integer: case Element::Real:
    case Element::Date: case Element::Data: case Element::File: case Element::Color:
        return true;
    default:
        return false;
    }
}

std::optional<TaggedValue> scalarValue(Element kind, const QByteArray &contents)
{
    switch (kind) {
    case Element::String: return TaggedValue::text(QString::fromUtf8(contents));
    case Element::Integer: return TaggedValue::integer(integerFrom(contents));
    case Element::Real: return TaggedValue::real(realFrom(contents));
    case Element::True: return TaggedValue::boolean(true);
    case Element::False: return TaggedValue::boolean(false);
    case Element::Date: return TaggedValue::date(prefstore::dateFromText(QString::fromUtf8(contents)));
    case Element::Data: return TaggedValue::bytes(QByteArray::fromBase64(contents));
    // An empty TaggedValue is still a value to store, unlike the nullopt that the default case
    // gives for Key, Dict, Array and Unknown.
    case Element::Null: return TaggedValue();
    case Element::File: return fileReferenceFrom(contents);
    case Element::Color: return TaggedValue::colour(prefstore::colourFromHexText(QString::fromUtf8(contents)));
    default: return std::nullopt;
    }
}

TaggedValue storedContainer(Element kind, const std::optional<QString> &key, const TaggedValue &target)
{
    TaggedValue nested;
    if (kind == Element::Dict) {
        // Reusing the dictionary already under the key makes a repeated <dict> merge into it.
        nested = StorageByKey(target, key);
        if (nested.kind() != TaggedValue::Kind::Dictionary)
            nested = TaggedValue::dictionary(Dictionary::create());
    } else {
        nested = TaggedValue::collection(OrderedCollection::create());
    }
    // The container is stored before it is filled and is returned as the same shared object, so
    // children added later appear in the target.
    StoreValue(key, nested, target);
    return nested;
}

} // namespace XMLDictionary
