#include "ads/Ad.h"

namespace vellmoor {

// The native advert views come with the advert extension; until then a slot keeps only its marks.

void Ad::_start(const Node* /*anchor*/) {
    isStarted = true;
}

void Ad::_stop() {
    isStarted = false;
    isSuspended = false;
}

void Ad::_chudan() {
    if (isStarted) isSuspended = true;
}

void Ad::_onActive() {
    isSuspended = false;
}

} // namespace vellmoor
