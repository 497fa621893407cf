#pragma once
// A map that walks its entries in the order they were added. Inserting an existing key
// fails (Insert returns the existing entry untouched and TryInsert reports false);
// Assign replaces a value in place, keeping its position. A map keyed by text is also
// searched by a string_view, without building a key string.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

template <typename K, typename V>
class OrderedMap {
    // Ahead of the members that use them: clang looks a requires-clause's names up where
    // it stands.
    static constexpr bool TEXT_KEYS = std::is_same_v<K, std::string>;
    /// Text keys compare transparently, so a string_view finds them.
    using KeyLess = std::conditional_t<TEXT_KEYS, std::less<>, std::less<K>>;

public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key)
    {
        auto it = m_index.find(key);
        return it != m_index.end() ? &m_entries[it->second].second : nullptr;
    }
    const V* Find(const K& key) const
    {
        auto it = m_index.find(key);
        return it != m_index.end() ? &m_entries[it->second].second : nullptr;
    }
    template <typename Q>
        requires TEXT_KEYS && std::is_same_v<Q, std::string_view>
    V* Find(const Q& key)
    {
        auto it = m_index.find(key);
        return it != m_index.end() ? &m_entries[it->second].second : nullptr;
    }
    bool Contains(const K& key) const { return m_index.count(key) > 0; }

    /// Adds the entry when the key is new; false (and no change) when it exists.
    bool TryInsert(const K& key, V value)
    {
        if (Contains(key)) {
            return false;
        }
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
        return true;
    }
    /// Adds when new; returns the entry's value either way.
    V& Insert(const K& key, V value)
    {
        TryInsert(key, std::move(value));
        return *Find(key);
    }
    /// Replaces the value under `key` (keeping its position) or appends it.
    V& Assign(const K& key, V value)
    {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        return Insert(key, std::move(value));
    }
    /// The value under `key`; throws std::out_of_range when absent.
    const V& At(const K& key) const
    {
        const V* value = Find(key);
        if (value == nullptr) {
            throw std::out_of_range("OrderedMap: no such key");
        }
        return *value;
    }

    size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    void Clear()
    {
        m_entries.clear();
        m_index.clear();
    }
    /// The smallest key; precondition: not empty.
    const K& FirstKeyInKeyOrder() const { return m_index.begin()->first; }

    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    const Entry& EntryAt(size_t position) const { return m_entries[position]; }

private:
    std::vector<Entry> m_entries;
    std::map<K, size_t, KeyLess> m_index;
};
