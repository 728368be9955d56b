#include "platform/PrefsStore.h"

namespace platform {

PrefsStore::~PrefsStore() = default;

}  // namespace platform
