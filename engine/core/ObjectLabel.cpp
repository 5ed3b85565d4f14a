#include "engine/core/ObjectLabel.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace orc {

ObjectLabel& ObjectLabel::assign(std::string text) {
    if (text == str()) return *this;
    std::string old = std::move(text);
    std::string::swap(old); // `old` now holds the previous text
    owner_.labelChanged(kind_, old);
    return *this;
}

} // namespace orc
