#pragma once

#include "prefstore/containers.h"
#include "prefstore/taggedvalue.h"

#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <utility>

namespace plisttest {

using prefstore::TaggedValue;

// Short ways to write the dictionaries and collections of a test.
prefstore::DictionaryRef dict(std::initializer_list<std::pair<QString, TaggedValue>> entries);
TaggedValue nested(std::initializer_list<std::pair<QString, TaggedValue>> entries);
TaggedValue array(std::initializer_list<TaggedValue> items);
inline TaggedValue text(const QString &value) { return TaggedValue::text(value); }
inline TaggedValue integer(qint32 value) { return TaggedValue::integer(value); }
inline TaggedValue boolean(bool value) { return TaggedValue::boolean(value); }
inline TaggedValue real(double value) { return TaggedValue::real(value); }

// A value as plain JSON, tagged by property-list element, e.g. {"integer": 5}; the same form
// plistlib_helper.py prints, so that two descriptions can be compared as a whole.
QJsonValue describe(const TaggedValue &value);
QJsonValue describe(const prefstore::DictionaryRef &dictionary);

// The XML declaration, DOCTYPE and plist start tag every export begins with.
extern const QByteArray DocumentHead;

} // namespace plisttest
