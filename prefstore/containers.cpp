#include "containers.h"

namespace prefstore {

namespace {

bool isContainer(const TaggedValue &value)
{
    return value.kind() == TaggedValue::Kind::Dictionary || value.kind() == TaggedValue::Kind::Collection;
}

// A document may nest containers a hundred thousand deep; letting each destructor release its
// children would recurse that deep and overflow the stack. Instead the children of every
// container about to die are moved to a work list first, so each destructor finds no nested
// containers left and the depth of the call stack stays constant.
void releaseIteratively(std::vector<TaggedValue> &work)
{
    while (!work.empty()) {
        TaggedValue value = std::move(work.back());
        work.pop_back();
        if (const DictionaryRef dictionary = value.toDictionary()) {
            if (dictionary.use_count() == 2) // this copy and `value`: the last owner
                dictionary->takeContainers(work);
        } else if (const CollectionRef collection = value.toCollection()) {
            if (collection.use_count() == 2)
                collection->takeContainers(work);
        }
    }
}

} // namespace

Dictionary::~Dictionary()
{
    std::vector<TaggedValue> work;
    takeContainers(work);
    releaseIteratively(work);
}

qsizetype Dictionary::find(const QString &key) const
{
    if (m_entries.size() >= IndexFrom)
        return m_index.value(key, -1);
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).key == key)
            return i;
    return -1;
}

void Dictionary::rebuildIndex()
{
    m_index.clear();
    if (m_entries.size() < IndexFrom)
        return;
    m_index.reserve(qMax(m_entries.size(), m_entries.capacity())); // keeps what reserve() asked for
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries.at(i).key, i);
}

void Dictionary::reserve(qsizetype count)
{
    m_entries.reserve(count);
    if (count >= IndexFrom)
        m_index.reserve(count);
}

TaggedValue Dictionary::value(const QString &key) const
{
    const qsizetype position = find(key);
    return position < 0 ? TaggedValue() : m_entries.at(position).value;
}

void Dictionary::setValue(const QString &key, TaggedValue value)
{
    const qsizetype position = find(key);
    if (position >= 0) {
        // The old value is released outside the entry, so a deep one goes the iterative way.
        std::vector<TaggedValue> work{std::exchange(m_entries[position].value, std::move(value))};
        releaseIteratively(work);
        return;
    }
    m_entries.append({key, std::move(value)});
    if (m_entries.size() == IndexFrom)
        rebuildIndex();
    else if (m_entries.size() > IndexFrom)
        m_index.insert(key, m_entries.size() - 1);
}

bool Dictionary::remove(const QString &key)
{
    const qsizetype position = find(key);
    if (position < 0)
        return false;
    std::vector<TaggedValue> work{std::move(m_entries[position].value)};
    m_entries.removeAt(position);
    rebuildIndex();
    releaseIteratively(work);
    return true;
}

void Dictionary::clear()
{
    std::vector<TaggedValue> work;
    takeContainers(work);
    m_entries.clear();
    m_index.clear();
    releaseIteratively(work);
}

void Dictionary::takeContainers(std::vector<TaggedValue> &into)
{
    for (Entry &entry : m_entries)
        if (isContainer(entry.value))
            into.push_back(std::exchange(entry.value, TaggedValue()));
}

OrderedCollection::~OrderedCollection()
{
    std::vector<TaggedValue> work;
    takeContainers(work);
    releaseIteratively(work);
}

void OrderedCollection::clear()
{
    std::vector<TaggedValue> work;
    takeContainers(work);
    m_items.clear();
    releaseIteratively(work);
}

void OrderedCollection::takeContainers(std::vector<TaggedValue> &into)
{
    for (TaggedValue &item : m_items)
        if (isContainer(item))
            into.push_back(std::exchange(item, TaggedValue()));
}

} // namespace prefstore
