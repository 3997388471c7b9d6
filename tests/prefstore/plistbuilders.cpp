/*
 * Builds test dictionaries and collections from brace lists and turns any value into JSON tagged
 * by its property-list element name, so whole structures compare in one assertion. describe
 * recurses through dictionaries and collections, one call per nested value. DocumentHead holds the
 * fixed lead that exported documents are compared against.
 */
#include "plistbuilders.h"

#include "prefstore/valuetext.h"

#include <QJsonArray>
#include <QJsonObject>

namespace plisttest {

using Kind = TaggedValue::Kind;

// Ends with the plist start tag and a newline; documentWith in the export tests appends the top
// <dict> straight after it.
const QByteArray DocumentHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n";

prefstore::DictionaryRef dict(std::initializer_list<std::pair<QString, TaggedValue>> entries)
{
    auto dictionary = prefstore::Dictionary::create();
    // Entries are set in list order, and the export tests show that order is the one written out.
    for (const auto &[key, value] : entries)
        dictionary->setValue(key, value);
    return dictionary;
}

TaggedValue nested(std::initializer_list<std::pair<QString, TaggedValue>> entries)
{
    return TaggedValue::dictionary(dict(entries));
}

TaggedValue array(std::initializer_list<TaggedValue> items)
{
    auto collection = prefstore::OrderedCollection::create();
    for (const TaggedValue &item : items)
        collection->append(item);
    return TaggedValue::collection(collection);
}

QJsonValue describe(const prefstore::DictionaryRef &dictionary)
{
    QJsonObject entries;
    // QJsonObject keeps its keys sorted, so two descriptions compare equal whatever order their
    // entries were added in.
    for (qsizetype i = 0; i < dictionary->count(); ++i)
        entries.insert(dictionary->keyAt(i), describe(dictionary->valueAt(i)));
    return QJsonObject{{QStringLiteral("dict"), entries}};
}

QJsonValue describe(const TaggedValue &value)
{
    // Wraps a value as the single-member object {tag: inner}, e.g. {"integer": 5}.
    const auto tagged = [](const char *tag, const QJsonValue &inner) {
        return QJsonObject{{QLatin1String(tag), inner}};
    };
    switch (value.kind()) {
    case Kind::Integer: return tagged("integer", value.toInteger());
    case Kind::Double: return tagged("real", value.toDouble());
    // Dates are given as dateText, the text the exporter writes, so they compare as text.
    case Kind::Date: return tagged("date", prefstore::dateText(value.toDate()));
    case Kind::Text: return tagged("string", value.toText());
    case Kind::Boolean: return tagged("bool", value.toBoolean());
    // JSON has no byte type, so data is given as lower-case hex text.
    case Kind::ByteBuffer: return tagged("data", QString::fromLatin1(value.toByteBuffer().toHex()));
    case Kind::Dictionary: return describe(value.toDictionary());
    case Kind::Collection: {
        QJsonArray items;
        for (qsizetype i = 0; i < value.toCollection()->count(); ++i)
            items.append(describe(value.toCollection()->at(i)));
        return tagged("array", items);
    }
    // Colours and file references have no property-list element; they are described by their parts
    // here, while export writes them as false.
    case Kind::Colour: {
        const prefstore::Colour colour = value.toColour();
        return tagged("colour", QJsonArray{colour.red, colour.green, colour.blue});
    }
    case Kind::FileReference: return tagged("file", value.toFileReference().path);
    case Kind::None: break;
    }
    // None is described as {"none": null}.
    return tagged("none", QJsonValue());
}

} // namespace plisttest
