#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <variant>

namespace prefstore {

class Dictionary;
class OrderedCollection;

// Dictionaries and collections are objects: a value refers to one, and two values may refer to
// the same one (or a dictionary may hold itself), as the property-list writer's visited list expects.
using DictionaryRef = std::shared_ptr<Dictionary>;
using CollectionRef = std::shared_ptr<OrderedCollection>;

struct Colour {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    bool operator==(const Colour &) const = default;
};

// A file named by its absolute path; it need not exist.
struct FileReference {
    QString path;
    bool operator==(const FileReference &) const = default;
};

// One value of a settings dictionary, tagged with its kind. The kinds are those a property
// list can hold plus the two that are only ever read (file reference, colour).
class TaggedValue {
public:
    // The order matches the alternatives of m_value.
    enum class Kind { None, Integer, Double, Date, Text, Boolean, Colour, FileReference, Dictionary, Collection, ByteBuffer };

    TaggedValue() = default;

    // Named makers rather than converting constructors: a string literal must never turn into a boolean.
    static TaggedValue integer(qint32 value) { return TaggedValue(Storage(std::in_place_index<1>, value)); }
    static TaggedValue real(double value) { return TaggedValue(Storage(std::in_place_index<2>, value)); }
    static TaggedValue date(const QDateTime &value) { return TaggedValue(Storage(std::in_place_index<3>, value)); }
    static TaggedValue text(const QString &value) { return TaggedValue(Storage(std::in_place_index<4>, value)); }
    static TaggedValue boolean(bool value) { return TaggedValue(Storage(std::in_place_index<5>, value)); }
    static TaggedValue colour(Colour value) { return TaggedValue(Storage(std::in_place_index<6>, value)); }
    static TaggedValue file(const FileReference &value) { return TaggedValue(Storage(std::in_place_index<7>, value)); }
    static TaggedValue dictionary(DictionaryRef value) { return TaggedValue(Storage(std::in_place_index<8>, std::move(value))); }
    static TaggedValue collection(CollectionRef value) { return TaggedValue(Storage(std::in_place_index<9>, std::move(value))); }
    static TaggedValue bytes(const QByteArray &value) { return TaggedValue(Storage(std::in_place_index<10>, value)); }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNone() const { return kind() == Kind::None; }

    // Each gives the held value, or an empty one of its type when the kind differs.
    qint32 toInteger() const { return get<1>(); }
    double toDouble() const { return get<2>(); }
    QDateTime toDate() const { return get<3>(); }
    QString toText() const { return get<4>(); }
    bool toBoolean() const { return get<5>(); }
    Colour toColour() const { return get<6>(); }
    FileReference toFileReference() const { return get<7>(); }
    DictionaryRef toDictionary() const { return get<8>(); }
    CollectionRef toCollection() const { return get<9>(); }
    QByteArray toByteBuffer() const { return get<10>(); }

    // The container itself, without taking a share in it (hot paths of the reader and writer).
    Dictionary *asDictionary() const
    {
        const auto *held = std::get_if<8>(&m_value);
        return held ? held->get() : nullptr;
    }
    OrderedCollection *asCollection() const
    {
        const auto *held = std::get_if<9>(&m_value);
        return held ? held->get() : nullptr;
    }

    // Containers compare by identity, everything else by value.
    bool operator==(const TaggedValue &other) const { return m_value == other.m_value; }

private:
    using Storage = std::variant<std::monostate, qint32, double, QDateTime, QString, bool, Colour,
                                 FileReference, DictionaryRef, CollectionRef, QByteArray>;

    explicit TaggedValue(Storage value) : m_value(std::move(value)) {}

    template<std::size_t I>
    std::variant_alternative_t<I, Storage> get() const
    {
        if (const auto *held = std::get_if<I>(&m_value))
            return *held;
        return {};
    }

    Storage m_value;
};

} // namespace prefstore
