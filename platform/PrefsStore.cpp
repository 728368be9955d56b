/*
 * Holds the out-of-line destructor and the default Notice, which is empty.
 */
#include "platform/PrefsStore.h"

namespace platform {

PrefsStore::~PrefsStore() = default;

std::string PrefsStore::Notice() const {
    return {};
}

}  // namespace platform
