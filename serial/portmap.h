#pragma once
// A map from port number to an owned object that remembers the order in
// which ports were entered. It is walked in the server's fixed order: the
// ports 1 to 15 with the most recently entered first, then port 16.
// Replacing the object of a port keeps its place; removing it and entering
// it again makes it the most recent.
#include <algorithm>
#include <utility>
#include <vector>

template <class T>
class PortMap {
public:
    bool contains(int port) const { return indexOf(port) >= 0; }
    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }

    T* find(int port)
    {
        const int i = indexOf(port);
        return i < 0 ? nullptr : &m_entries[size_t(i)].second;
    }
    const T* find(int port) const { return const_cast<PortMap*>(this)->find(port); }

    void set(int port, T value)
    {
        if (T* slot = find(port))
            *slot = std::move(value);
        else
            m_entries.emplace_back(port, std::move(value));
    }

    // Takes the port's object out (a default object when there is none).
    T take(int port)
    {
        const int i = indexOf(port);
        if (i < 0)
            return T {};
        T value = std::move(m_entries[size_t(i)].second);
        m_entries.erase(m_entries.begin() + i);
        return value;
    }

    void clear() { m_entries.clear(); }

    // The ports in walking order.
    std::vector<int> ports() const
    {
        std::vector<int> order;
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            if (it->first != 16)
                order.push_back(it->first);
        if (contains(16))
            order.push_back(16);
        return order;
    }

private:
    int indexOf(int port) const
    {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [port](const auto& e) { return e.first == port; });
        return it == m_entries.end() ? -1 : int(it - m_entries.begin());
    }

    std::vector<std::pair<int, T>> m_entries; // oldest first
};
