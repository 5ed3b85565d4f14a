#pragma once
// An object's name or tag: a string that tells the object tree when it is given a new value, so
// that the tree's index of names and tags stays right without walking the world.
#include <string>

namespace orc {

class Object;

/// Reads as a std::string; assigning a new text goes through the tree's index when the object
/// is in the world. The string's own editing calls (append, +=, clear, ...) are closed off: a
/// label is changed only by assignment.
class ObjectLabel : public std::string {
public:
    enum class Kind : unsigned char { Name, Tag };
    ObjectLabel(Object& owner, Kind kind, std::string text)
        : std::string(std::move(text)), owner_(owner), kind_(kind) {}
    ObjectLabel(const ObjectLabel&) = delete;
    ObjectLabel(ObjectLabel&&) = delete;
    ~ObjectLabel() = default;

    ObjectLabel& operator=(const ObjectLabel& other) { return assign(std::string(other)); }
    ObjectLabel& operator=(ObjectLabel&& other) = delete;
    ObjectLabel& operator=(std::string text) { return assign(std::move(text)); }
    ObjectLabel& operator=(const char* text) { return assign(std::string(text)); }

    /// The text itself (for calls that want a std::string, not something derived from one).
    const std::string& str() const { return *this; }

    ObjectLabel& operator+=(const std::string&) = delete;
    ObjectLabel& operator+=(const char*) = delete;
    ObjectLabel& operator+=(char) = delete;
    void append(...) = delete;
    void clear() = delete;
    void push_back(char) = delete;
    void pop_back() = delete;
    void insert(...) = delete;
    void erase(...) = delete;
    void replace(...) = delete;
    void resize(...) = delete;
    void swap(std::string&) = delete;

private:
    ObjectLabel& assign(std::string text);

    Object& owner_;
    Kind kind_;
};

} // namespace orc
