#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Zelk {

// An unordered pair: (a, b) equals (b, a), and the hash does not depend on the order.
template <class T = std::string> struct Pair {
    T a{};
    T b{};

    Pair() = default;
    Pair(T a_, T b_) : a(std::move(a_)), b(std::move(b_)) {}

    bool operator==(const Pair& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
    std::size_t Hash() const { return std::hash<T>()(a) + std::hash<T>()(b); }
};

} // namespace Zelk

template <class T> struct std::hash<Zelk::Pair<T>> {
    std::size_t operator()(const Zelk::Pair<T>& p) const noexcept { return p.Hash(); }
};
