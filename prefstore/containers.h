#pragma once

#include "taggedvalue.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace prefstore {

// Text keys to tagged values, enumerated in the order the keys were first set. Keys compare
// byte for byte (with regard to case), so no key is lost on a round trip.
class Dictionary {
public:
    static DictionaryRef create() { return std::make_shared<Dictionary>(); }

    Dictionary() = default;
    ~Dictionary();
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    qsizetype count() const { return m_entries.size(); }
    const QString &keyAt(qsizetype index) const { return m_entries.at(index).key; }
    const TaggedValue &valueAt(qsizetype index) const { return m_entries.at(index).value; }

    bool hasKey(const QString &key) const { return find(key) >= 0; }
    // The value under the key; no value when the key is absent.
    TaggedValue value(const QString &key) const;
    void setValue(const QString &key, TaggedValue value);
    bool remove(const QString &key);
    void clear();
    // Room for this many entries in all, so that a large load does not grow step by step.
    void reserve(qsizetype count);

    // Moves the nested containers out, for the non-recursive tear-down.
    void takeContainers(std::vector<TaggedValue> &into);

private:
    struct Entry {
        QString key;
        TaggedValue value;
    };
    // Small dictionaries (most nested ones) are searched in order; a hash index, which costs
    // far more memory than a few entries, is only built for larger ones.
    static constexpr qsizetype IndexFrom = 9;

    qsizetype find(const QString &key) const;
    void rebuildIndex();

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

// Items in the order they were appended; counted from 0 here.
class OrderedCollection {
public:
    static CollectionRef create() { return std::make_shared<OrderedCollection>(); }

    OrderedCollection() = default;
    ~OrderedCollection();
    OrderedCollection(const OrderedCollection &) = delete;
    OrderedCollection &operator=(const OrderedCollection &) = delete;

    qsizetype count() const { return m_items.size(); }
    const TaggedValue &at(qsizetype index) const { return m_items.at(index); }
    void append(TaggedValue value) { m_items.append(std::move(value)); }
    void clear();

    void takeContainers(std::vector<TaggedValue> &into);

private:
    QList<TaggedValue> m_items;
};

} // namespace prefstore
